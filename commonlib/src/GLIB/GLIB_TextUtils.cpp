/*
 * Provides character-level helpers for narrow and wide text: emptiness checks, heap duplication,
 * ASCII-only comparison, in-place and copying case mapping, case-folded ordering, trimming,
 * splitting and a test for non-ASCII units. Copying case maps go through MapCharacters, which
 * works in a stack array for short texts and an iGLIB_TextBuffer otherwise, then applies the
 * global locale's ctype facet. Folded comparison folds both sides with the shared
 * iGLIB_CaseFolderInstance and orders the results code unit by code unit.
 */
#include "GLIB_TextUtils.h"

#include "iGLIB_CaseFolder.h"
#include "iGLIB_StringLines.h"
#include "iGLIB_TextBuffer.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <locale>
#include <optional>

namespace {

// Texts up to this length are mapped in a buffer on the stack.
const size_t kShortText = 15;

template <typename Char>
std::basic_string<Char> MapCharacters(const std::basic_string<Char>& text, int line, bool toUpper) {
    const size_t length = text.size();
    Char local[kShortText];
    std::optional<iGLIB_TextBuffer<Char>> block;
    Char* characters = local;
    // A text of exactly 15 characters still fits in local; at 16 or more the buffer is sized to
    // the length. No terminator is needed because the result is built from a pointer and a length.
    if (length > kShortText) {
        block.emplace(length, line, kGLIB_StringUtilsFile);
        characters = block->Get();
    }
    std::copy(text.begin(), text.end(), characters);
    // std::locale() is a copy of the global locale, so the mapping follows whichever global locale
    // is set at the time of the call.
    const std::ctype<Char>& facet = std::use_facet<std::ctype<Char>>(std::locale());
    if (toUpper) {
        facet.toupper(characters, characters + length);
    } else {
        facet.tolower(characters, characters + length);
    }
    // Passing the length explicitly keeps embedded zero characters through the mapping.
    return std::basic_string<Char>(characters, length);
}

int Compare(const GLIB_WString& left, const GLIB_WString& right) {
    const size_t common = std::min(left.size(), right.size());
    for (size_t i = 0; i < common; ++i) {
        // Differences are decided on raw wchar_t values, not by any locale collation.
        if (left[i] != right[i]) {
            return left[i] < right[i] ? -1 : 1;
        }
    }
    if (left.size() == right.size()) {
        return 0;
    }
    // When one text is a prefix of the other, the shorter one sorts first, so "ab" comes before
    // "abc".
    return left.size() < right.size() ? -1 : 1;
}

template <typename String, typename IsTrimmed>
String TrimText(const String& text, IsTrimmed isTrimmed) {
    size_t begin = 0;
    size_t end = text.size();
    // Trimming runs from the front, then from the back. A text made only of trimmable characters
    // ends with begin equal to end and gives an empty string.
    while (begin < end && isTrimmed(text[begin])) {
        ++begin;
    }
    while (end > begin && isTrimmed(text[end - 1])) {
        --end;
    }
    return String(text.substr(begin, end - begin));
}

template <typename String>
std::vector<String> Split(const String& text, typename String::value_type delimiter) {
    std::vector<String> parts;
    if (text.empty()) {
        return parts;
    }
    size_t start = 0;
    while (true) {
        const size_t found = text.find(delimiter, start);
        if (found == String::npos) {
            parts.push_back(String(text.substr(start)));
            return parts;
        }
        // A leading delimiter gives an empty first part, and adjacent delimiters give an empty
        // part between them, so "a,,b" gives "a", "" and "b".
        parts.push_back(String(text.substr(start, found - start)));
        start = found + 1;
        // A delimiter at the very end adds a trailing empty part, so "a," gives "a" and "".
        if (start >= text.size()) {
            parts.push_back(String());
            return parts;
        }
    }
}

} // namespace

bool GLIB_IsEmpty(const char* text) {
    return text == nullptr || text[0] == 0;
}

bool GLIB_IsEmpty(const wchar_t* text) {
    return text == nullptr || text[0] == 0;
}

char* GLIB_StrDup(const char* text) {
    if (text == nullptr) {
        return nullptr;
    }
    const size_t size = std::strlen(text) + 1;
    // malloc is used so that the caller can free the copy with free.
    char* copy = static_cast<char*>(std::malloc(size));
    if (copy != nullptr) {
        std::memcpy(copy, text, size);
    }
    return copy;
}

int GLIB_StrICmp(const char* left, const char* right) {
    const auto mapped = [](char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Only ASCII A-Z is mapped; every other byte, including those above 127, compares by its
        // unsigned value.
        return u >= 'A' && u <= 'Z' ? u - 'A' + 'a' : u;
    };
    size_t i = 0;
    // The loop stops at the end of left or at the first difference. A shorter right shows up as
    // its terminator differing from left's character, so right needs no separate end check.
    while (left[i] != 0 && mapped(left[i]) == mapped(right[i])) {
        ++i;
    }
    // Comparing "Abc" with "abd" stops at index 2 and gives 'c' - 'd', which is -1.
    return mapped(left[i]) - mapped(right[i]);
}

int GLIB_StrICmp(const GLIB_String& left, const GLIB_String& right) {
    return GLIB_StrICmp(left.c_str(), right.c_str());
}

void GLIB_StrToUpper(char* text) {
    // A null text is accepted and left alone, because the condition tests c before reading from
    // it.
    for (char* c = text; c != nullptr && *c != 0; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        // The byte goes in as unsigned char because the ctype functions take only unsigned char
        // values or EOF.
        if (std::islower(u)) {
            *c = static_cast<char>(std::toupper(u));
        }
    }
}

void GLIB_StrToLower(char* text) {
    for (char* c = text; c != nullptr && *c != 0; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        if (std::isupper(u)) {
            *c = static_cast<char>(std::tolower(u));
        }
    }
}

void GLIB_StrToUpper(wchar_t* text) {
    for (wchar_t* c = text; c != nullptr && *c != 0; ++c) {
        if (std::iswlower(static_cast<wint_t>(*c))) {
            *c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(*c)));
        }
    }
}

void GLIB_StrToLower(wchar_t* text) {
    for (wchar_t* c = text; c != nullptr && *c != 0; ++c) {
        if (std::iswupper(static_cast<wint_t>(*c))) {
            *c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(*c)));
        }
    }
}

char* GLIB_StrReverse(char* text) {
    // text must not be null. Only the characters before the terminator are reversed, and the
    // terminator stays where it is.
    std::reverse(text, text + std::strlen(text));
    return text;
}

GLIB_String GLIB_ToUpper(const GLIB_String& text) {
    return MapCharacters<char>(text, 1051, true);
}

GLIB_String GLIB_ToLower(const GLIB_String& text) {
    return MapCharacters<char>(text, 1095, false);
}

GLIB_WString GLIB_ToUpper(const GLIB_WString& text) {
    return MapCharacters<wchar_t>(text, 1137, true);
}

GLIB_WString GLIB_ToLower(const GLIB_WString& text) {
    return MapCharacters<wchar_t>(text, 1181, false);
}

GLIB_WString GLIB_FoldCase(const GLIB_WString& text) {
    return iGLIB_CaseFolderInstance.Fold(text);
}

int GLIB_CompareFolded(const GLIB_WString& left, const GLIB_WString& right) {
    return Compare(GLIB_FoldCase(left), GLIB_FoldCase(right));
}

int GLIB_CompareFolded(const wchar_t* left, const wchar_t* right) {
    // Null texts compare as empty ones, so null against L"" gives 0.
    return GLIB_CompareFolded(GLIB_WString(left != nullptr ? left : L""),
                              GLIB_WString(right != nullptr ? right : L""));
}

GLIB_String GLIB_Trim(const GLIB_String& text) {
    return TrimText(text, [](char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Control characters are trimmed as well, so "\x01 ab\r" becomes "ab".
        return std::isspace(u) || std::iscntrl(u);
    });
}

GLIB_WString GLIB_Trim(const GLIB_WString& text) {
    return TrimText(text, [](wchar_t c) {
        const wint_t w = static_cast<wint_t>(c);
        return std::iswspace(w) || std::iswcntrl(w);
    });
}

std::vector<GLIB_String> GLIB_SplitString(const GLIB_String& text, char delimiter) {
    return Split(text, delimiter);
}

GLIB_WStringVector GLIB_SplitString(const GLIB_WString& text, wchar_t delimiter) {
    return Split(text, delimiter);
}

bool GLIB_ContainsNonASCII(const GLIB_WString& text) {
    // Units are compared as numbers, so every unit above 0x7F, surrogates included, counts as
    // non-ASCII.
    return std::any_of(text.begin(), text.end(), [](wchar_t c) { return c > 0x7F; });
}
