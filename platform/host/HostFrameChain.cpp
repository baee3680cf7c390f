#include "HostFrameChain.h"

namespace standin {

bool HostFrameChain::Pop() {
    if (m_frames.empty()) {
        return false;
    }
    m_frames.pop_back();
    return true;
}

int HostFrameChain::PopThrough(const void* record) {
    int above = 0;
    while (!m_frames.empty()) {
        const bool found = m_frames.back().record == record;
        m_frames.pop_back();
        if (found) {
            return above;
        }
        ++above;
    }
    return above;
}

bool HostFrameChain::Innermost(HostFrame* frame) const {
    if (m_frames.empty()) {
        return false;
    }
    *frame = m_frames.back();
    return true;
}

} // namespace standin
