#include "QUIV_StrToFixed.h"

#include "QUIV_CosLexer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The next token; when the text runs out inside it, the end of the input is signalled so that
// the token is finished or refused.
QUIV_CosLexer::Token NextCompleteToken(QUIV_CosLexer& lexer) {
    QUIV_CosLexer::Token token = lexer.NextToken();
    if (token == QUIV_CosLexer::TokenMoreData) {
        lexer.SetData(nullptr, 0);
        token = lexer.NextToken();
    }
    return token;
}

// Whether the number written in text lies within -32768 to 32768; the host writes the largest
// 16.16 value as 32768 when it rounds to the decimals shown.
bool FitsFixedRange(const GLIB_String& text) {
    size_t position = !text.empty() && text[0] == '-' ? 1 : 0;
    int32_t whole = 0;
    for (; position < text.size() && text[position] != '.'; ++position) {
        whole = whole * 10 + (text[position] - '0');
        if (whole > 32768) {
            return false;
        }
    }
    const bool hasFraction = text.find_first_of("123456789", position) != GLIB_String::npos;
    return whole < 32768 || !hasFraction;
}

// Whether text is a whole number, with white space around it, too large for the lexer's integers.
bool IsWholeNumberText(const char* text) {
    const char* const kWhiteSpace = " \t\n\f\r";
    const char* at = text + std::strspn(text, kWhiteSpace);
    at += *at == '-' ? 1 : 0;
    const size_t digits = std::strspn(at, "0123456789");
    at += digits;
    return digits > 0 && at[std::strspn(at, kWhiteSpace)] == '\0';
}

// Scales exactly, without rounding; 32768 saturates to the largest value.
int32_t WholeNumberToFixed(int32_t whole) {
    return static_cast<int32_t>(std::min<int64_t>(whole * int64_t{65536}, INT32_MAX));
}

} // namespace

QUIV_NumberReading QUIV_ReadNumber(const char* text, int32_t* out) {
    static QUIV_CosLexer lexer;
    if (!text || !out) {
        return QUIV_NotANumber;
    }
    lexer.Reset();
    lexer.SetData(text, static_cast<uint32_t>(std::strlen(text)));
    const QUIV_CosLexer::Token number = NextCompleteToken(lexer);
    if (number == QUIV_CosLexer::TokenError && IsWholeNumberText(text)) {
        return QUIV_NumberOutOfRange;
    }
    if (number != QUIV_CosLexer::TokenInteger && number != QUIV_CosLexer::TokenFixed) {
        return QUIV_NotANumber;
    }
    const GLIB_String numberText = lexer.GetTokenText();
    const int32_t value = number == QUIV_CosLexer::TokenInteger
                              ? WholeNumberToFixed(lexer.GetIntegerValue())
                              : lexer.GetFixedValue();
    if (NextCompleteToken(lexer) != QUIV_CosLexer::TokenEndOfData) {
        return QUIV_NotANumber;
    }
    if (!FitsFixedRange(numberText)) {
        return QUIV_NumberOutOfRange;
    }
    *out = value;
    return QUIV_NumberRead;
}

bool QUIV_StrToFixed(const char* text, int32_t* out) {
    return QUIV_ReadNumber(text, out) == QUIV_NumberRead;
}
