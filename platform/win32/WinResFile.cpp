/*
 * Parses compiled resource files into WinResourceEntry records, and turns the type and name
 * arguments of resource calls into the same WinResourceId form so that WinSameId can match them.
 * Reader walks little-endian words within a bounded byte range. WinReadResFile uses one Reader for
 * each header's two size fields and a second, bounded by the header size, for the rest. Text ids
 * are upper-cased in the ASCII range on both sides, so matching ignores ASCII case.
 */
#include "WinResFile.h"

#include <cctype>
#include <cstdlib>

namespace standin {

namespace {

class Reader {
public:
    Reader(const std::vector<uint8_t>& bytes, size_t begin, size_t end)
        : m_bytes(bytes), m_pos(begin), m_end(end) {}

    bool Word(WORD* value) {
        // Fails without moving when fewer than two bytes remain before the end bound.
        if (m_pos + 2 > m_end)
            return false;
        *value = static_cast<WORD>(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
        m_pos += 2;
        return true;
    }

    bool Dword(DWORD* value) {
        WORD low = 0, high = 0;
        if (!Word(&low) || !Word(&high))
            return false;
        *value = low | (static_cast<DWORD>(high) << 16);
        return true;
    }

    bool Id(WinResourceId* id) {
        WORD first = 0;
        if (!Word(&first))
            return false;
        // 0xFFFF marks a numeric id whose number is the next word. Otherwise the words up to a
        // zero word form the text.
        if (first == 0xFFFF) {
            id->isNumber = true;
            return Word(&id->number);
        }
        id->isNumber = false;
        for (WORD unit = first; unit != 0;) {
            id->text += static_cast<char16_t>(unit < 0x80 ? std::toupper(unit) : unit);
            if (!Word(&unit))
                return false;
        }
        return true;
    }

    // Rounds the position up to a multiple of 4 counted from origin; for example, origin 100 and
    // position 118 give 120. Fails if the result passes the end bound.
    bool AlignTo4(size_t origin) {
        m_pos = origin + (m_pos - origin + 3) / 4 * 4;
        return m_pos <= m_end;
    }

    size_t Position() const { return m_pos; }

private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_pos;
    size_t m_end;
};

} // namespace

bool WinReadResFile(const std::vector<uint8_t>& bytes, std::vector<WinResourceEntry>* entries) {
    size_t at = 0;
    while (at < bytes.size()) {
        Reader header(bytes, at, bytes.size());
        DWORD dataSize = 0, headerSize = 0;
        // A header shorter than 16 bytes, or one running past the file, stops parsing with false
        // and leaves any entries already added in place.
        if (!header.Dword(&dataSize) || !header.Dword(&headerSize) || headerSize < 16 ||
            at + headerSize > bytes.size())
            return false;
        Reader fields(bytes, at + 8, at + headerSize);
        WinResourceEntry entry;
        DWORD dataVersion = 0;
        WORD memoryFlags = 0;
        if (!fields.Id(&entry.type) || !fields.Id(&entry.name) || !fields.AlignTo4(at) ||
            !fields.Dword(&dataVersion) || !fields.Word(&memoryFlags) ||
            !fields.Word(&entry.language))
            return false;
        const size_t dataStart = at + headerSize;
        if (dataSize > bytes.size() - dataStart)
            return false;
        entry.data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(dataStart),
                          bytes.begin() + static_cast<std::ptrdiff_t>(dataStart + dataSize));
        // Entries whose type is the number 0 are parsed but not kept.
        if (!(entry.type.isNumber && entry.type.number == 0))
            entries->push_back(std::move(entry));
        // The next header starts where the data ends, rounded up to a multiple of 4 bytes from the
        // file start.
        at = (dataStart + dataSize + 3) / 4 * 4;
    }
    return true;
}

WinResourceId WinResourceIdOf(LPCSTR nameOrNumber) {
    WinResourceId id;
    if (IS_INTRESOURCE(nameOrNumber)) {
        id.number = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(nameOrNumber));
        return id;
    }
    // A leading "#" gives a decimal number, so "#12" becomes number 12; text that does not parse
    // as digits gives 0.
    if (nameOrNumber[0] == '#') {
        id.number = static_cast<WORD>(std::strtoul(nameOrNumber + 1, nullptr, 10));
        return id;
    }
    id.isNumber = false;
    for (const char* c = nameOrNumber; *c; ++c) {
        unsigned char byte = static_cast<unsigned char>(*c);
        id.text += static_cast<char16_t>(byte < 0x80 ? std::toupper(byte) : byte);
    }
    return id;
}

bool WinSameId(const WinResourceId& a, const WinResourceId& b) {
    if (a.isNumber != b.isNumber)
        return false;
    return a.isNumber ? a.number == b.number : a.text == b.text;
}

} // namespace standin
