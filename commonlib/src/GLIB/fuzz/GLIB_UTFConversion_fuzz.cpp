// Converts arbitrary text both ways into buffers of a size taken from the data, and checks that
// the result always ends within the buffer and that well-formed text comes back unchanged.
#include "GLIB_TextUtils.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The UTF-8 text of the data up to its first zero byte.
void FromUtf8(const std::string& text, int room) {
    std::vector<wchar_t> small(static_cast<size_t>(room));
    const int cut = GLIB_UTF8ToUTF16(text.c_str(), small.data(), room);
    Check(room == 0 || (cut < room && small[static_cast<size_t>(cut)] == 0));

    std::vector<wchar_t> wide(text.size() + 1);
    const int count = GLIB_UTF8ToUTF16(text.c_str(), wide.data(), static_cast<int>(wide.size()));
    if (count == 0) {
        return;
    }
    std::vector<char> back(text.size() + 1);
    Check(GLIB_UTF16ToUTF8(wide.data(), back.data(), static_cast<int>(back.size())) ==
          static_cast<int>(text.size()));
    Check(text == back.data());
}

// The data's pairs of bytes as UTF-16 units (with an occasional unit beyond 16 bits).
void FromUtf16(const uint8_t* data, size_t size, int room) {
    std::vector<wchar_t> units;
    for (size_t i = 0; i + 1 < size; i += 2) {
        uint32_t unit = (uint32_t(data[i]) << 8) | data[i + 1];
        if (unit == 0xFFFF) {
            unit = 0x110000;
        }
        if (unit == 0) {
            break;
        }
        units.push_back(static_cast<wchar_t>(unit));
    }
    units.push_back(0);

    std::vector<char> small(static_cast<size_t>(room));
    const int cut = GLIB_UTF16ToUTF8(units.data(), small.data(), room);
    Check(room == 0 || (cut < room && small[static_cast<size_t>(cut)] == 0));

    std::vector<char> narrow(4 * units.size());
    const int count =
        GLIB_UTF16ToUTF8(units.data(), narrow.data(), static_cast<int>(narrow.size()));
    if (count == 0) {
        return;
    }
    std::vector<wchar_t> back(units.size());
    Check(GLIB_UTF8ToUTF16(narrow.data(), back.data(), static_cast<int>(back.size())) ==
          static_cast<int>(units.size() - 1));
    Check(std::wstring(units.data()) == back.data());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const int room = data[0] % 64;
    ++data;
    --size;
    FromUtf8(std::string(reinterpret_cast<const char*>(data), size).c_str(), room);
    FromUtf16(data, size, room);
    return 0;
}
