// The stand-in's cursors: the host's standard cursors, one record per number, and the cursors
// that were set, in order. A cursor the plug-in loads itself is kept as the pointer it handed.
#pragma once

#include "AcroViewTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct AVCursor {
    int32_t standardNumber;
};

namespace standin {

class HostCursors {
public:
    // The same record for every request of the number.
    AVCursor* Standard(int32_t number);
    // False for a cursor that is not one of the host's standard ones.
    bool IsStandard(const AVCursor* cursor, int32_t* number) const;

    void Set(AVCursor* cursor) { m_set.push_back(cursor); }
    // Null before the first Set.
    AVCursor* Current() const { return m_set.empty() ? nullptr : m_set.back(); }
    const std::vector<AVCursor*>& SetCursors() const { return m_set; }

private:
    std::map<int32_t, std::unique_ptr<AVCursor>> m_standard;
    std::vector<AVCursor*> m_set;
};

} // namespace standin
