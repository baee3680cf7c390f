/*
 * Folds a wide text by looking each code unit up in the sorted case-folding table and writing
 * either the unit's replacement or the unit itself into a FoldBuffer. A run of units that have no
 * entry is copied with a single Append. The result is cut at the first zero character.
 */
#include "iGLIB_CaseFolder.h"

#include "GLIB_New.h"
#include "iGLIB_CaseFoldingTable.h"

#include <algorithm>

const iGLIB_CaseFolder iGLIB_CaseFolderInstance;

namespace {

const size_t kGrowth = 1024;

// The first entry of the unit, null when it has none.
const iGLIB_CaseFoldingEntry* FindEntry(wchar_t unit) {
    const iGLIB_CaseFoldingEntry* end = iGLIB_CaseFoldingTable + iGLIB_CaseFoldingTableSize;
    // lower_bound gives the first of equal codes, so a unit with two entries gets the full
    // folding, which the table lists first.
    const iGLIB_CaseFoldingEntry* found = std::lower_bound(
        iGLIB_CaseFoldingTable, end, unit, [](const iGLIB_CaseFoldingEntry& entry, wchar_t code) {
            return static_cast<wchar_t>(entry.code) < code;
        });
    return found != end && static_cast<wchar_t>(found->code) == unit ? found : nullptr;
}

// The growing output: 1024 characters on the stack, then heap blocks 1024 characters larger
// each time.
class FoldBuffer {
public:
    FoldBuffer() = default;
    ~FoldBuffer() {
        if (m_units != m_local) {
            ::operator delete(m_units);
        }
    }
    FoldBuffer(const FoldBuffer&) = delete;
    FoldBuffer& operator=(const FoldBuffer&) = delete;

    template <typename Unit>
    void Append(const Unit* units, size_t count) {
        // The buffer grows by 1024 units until the text fits: appending 3000 units to an empty
        // buffer grows it to 2048 and then to 3072.
        while (m_length + count > m_capacity) {
            Grow();
        }
        // Unit may be the table's uint16_t, and std::copy widens each value to wchar_t.
        std::copy(units, units + count, m_units + m_length);
        m_length += count;
    }

    GLIB_WString Text() const {
        const wchar_t* end = std::find(m_units, m_units + m_length, L'\0');
        return GLIB_WString(m_units, static_cast<size_t>(end - m_units));
    }

private:
    void Grow() {
        const size_t capacity = m_capacity + kGrowth;
        wchar_t* units = static_cast<wchar_t*>(
            ::operator new(capacity * sizeof(wchar_t), 215, "iGLIB_CaseFolder"));
        std::copy(m_units, m_units + m_length, units);
        // The stack array is never freed; only an earlier heap block is released.
        if (m_units != m_local) {
            ::operator delete(m_units);
        }
        m_units = units;
        m_capacity = capacity;
    }

    wchar_t m_local[kGrowth];
    wchar_t* m_units = m_local;
    size_t m_capacity = kGrowth;
    size_t m_length = 0;
};

} // namespace

GLIB_WString iGLIB_CaseFolder::Fold(const GLIB_WString& text) const {
    FoldBuffer output;
    size_t position = 0;
    while (position < text.size()) {
        if (const iGLIB_CaseFoldingEntry* entry = FindEntry(text[position])) {
            output.Append(entry->replacement, entry->length);
            ++position;
            continue;
        }
        size_t end = position + 1;
        while (end < text.size() && FindEntry(text[end]) == nullptr) {
            ++end;
        }
        output.Append(text.data() + position, end - position);
        position = end;
    }
    return output.Text();
}
