// The calls that the stand-in viewer received through its tables, in order.
#pragma once

#include "HostTables.h"

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

struct HostCall {
    std::string table;
    HostSelector selector;
    // Every argument as words: integers sign-extended, pointers as addresses, a Cos object as
    // its two words, a rectangle as its four fields in field order.
    std::vector<uint64_t> words;
    // The text of the first text argument, if any.
    std::string text;
};

class HostCallRecorder {
public:
    void Record(HostCall call) { m_calls.push_back(std::move(call)); }
    const std::vector<HostCall>& Calls() const { return m_calls; }
    void Clear() { m_calls.clear(); }

private:
    std::vector<HostCall> m_calls;
};

} // namespace standin
