/*
 * Keeps one lazily created record per standard-cursor number, whose address stays stable for later
 * requests, and maps a record's address back to its number.
 */
#include "HostCursors.h"

namespace standin {

AVCursor* HostCursors::Standard(int32_t number) {
    std::unique_ptr<AVCursor>& cursor = m_standard[number];
    if (!cursor) {
        cursor = std::make_unique<AVCursor>(AVCursor{number});
    }
    return cursor.get();
}

bool HostCursors::IsStandard(const AVCursor* cursor, int32_t* number) const {
    for (const auto& entry : m_standard) {
        if (entry.second.get() == cursor) {
            *number = entry.first;
            return true;
        }
    }
    return false;
}

} // namespace standin
