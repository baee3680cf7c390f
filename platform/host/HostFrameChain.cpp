/*
 * Frames live in a vector whose back is the innermost frame, so popping and searching work from
 * the end.
 */
#include "HostFrameChain.h"

#include <cstddef>

namespace standin {

bool HostFrameChain::Pop() {
    if (m_frames.empty()) {
        return false;
    }
    m_frames.pop_back();
    return true;
}

int HostFrameChain::PopThrough(const void* record) {
    // The search runs outward from the innermost frame, so the nearest match wins. For example,
    // with four frames and the match at index 1 the result is 2 above, and resize(1) leaves one
    // frame.
    for (std::size_t index = m_frames.size(); index-- > 0;) {
        if (m_frames[index].record == record) {
            const int above = static_cast<int>(m_frames.size() - index - 1);
            m_frames.resize(index);
            return above;
        }
    }
    return -1;
}

bool HostFrameChain::Innermost(HostFrame* frame) const {
    if (m_frames.empty()) {
        return false;
    }
    *frame = m_frames.back();
    return true;
}

} // namespace standin
