// The chain of host exception frames, innermost last, and the code of the host error that is
// being handled.
#pragma once

#include "HostFrames.h"

#include <cstdint>
#include <vector>

namespace standin {

struct HostFrame {
    void* record;
    HostFrameRestoreProc restore;
};

class HostFrameChain {
public:
    void Push(HostFrame frame) { m_frames.push_back(frame); }
    // False when the chain is empty.
    bool Pop();
    // Pops every frame down to and including the one with this record; the number of frames
    // that lay above it. When no frame has this record the chain is left as it is: -1.
    int PopThrough(const void* record);
    // False when the chain is empty.
    bool Innermost(HostFrame* frame) const;
    int Depth() const { return static_cast<int>(m_frames.size()); }

    int32_t CurrentError() const { return m_currentError; }
    void SetCurrentError(int32_t error) { m_currentError = error; }

private:
    std::vector<HostFrame> m_frames;
    int32_t m_currentError = 0;
};

} // namespace standin
