// Copy and deep comparison descend one level of the C++ stack per directly nested array, dictionary
// or stream; indirect ones wait in a queue and start again at the top. A guard counts the levels
// under way; past the limit it refuses with a coded exception rather than run out of stack.
#pragma once

#include <cstdint>

// The code of an object nested deeper than the limit.
const uint32_t GLOB_ErrNestedTooDeep = 1151040;

class iGLOB_Nesting {
public:
    static constexpr int kLimit = 1000;

    // One level more; throws GLOB_ErrNestedTooDeep past the limit.
    iGLOB_Nesting(const char* file, int line);
    ~iGLOB_Nesting() { --s_depth; }
    iGLOB_Nesting(const iGLOB_Nesting&) = delete;
    iGLOB_Nesting& operator=(const iGLOB_Nesting&) = delete;

private:
    static thread_local int s_depth; // each thread its own count
};
