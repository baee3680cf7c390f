/*
 * Turns Cos text into tokens one character at a time with a state machine. `SetData` hands in a
 * chunk, and `NextToken` feeds its bytes to the handler for the current state until one finishes a
 * token or the chunk runs out. State and partial token text carry over between chunks, so a token
 * may span several of them. A null or empty chunk marks the end of input, and `EndOfData` is then
 * fed once to close or reject the open token. Handlers build `m_tokenText` (the raw bytes) and
 * `m_decodedText` (with escapes resolved). An error message goes to `m_message`, and the error
 * state persists until `Reset`.
 */
#include "QUIV_CosLexer.h"

#include "GLIB_LogMessage.h"
#include "PDFL_ASCalls.h"

#include <cstdio>
#include <cstring>

namespace {

bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}

bool IsHexDigit(int c) {
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Space is excluded, so a space ends a symbol, a name or an unquoted file name.
bool IsPrintable(int c) {
    return c >= '!' && c <= '~';
}

// Setting bit 0x20 lowercases a letter: 'C' becomes 'c', giving 12. Callers check `IsHexDigit`
// before calling, or stop at the first digit whose value is not below the base.
int HexDigitValue(int c) {
    if (IsDigit(c)) {
        return c - '0';
    }
    return (c | 0x20) - 'a' + 10;
}

// The largest magnitude of a 32-bit integer, reached by the negative end.
constexpr int64_t kIntegerMagnitudeLimit = 2147483648LL;

const char* const kUnterminatedHexString = "Hexadecimal string is missing trailing '>'";
const char* const kUnterminatedString = "String is missing trailing ')'";

} // namespace

QUIV_CosLexer::QUIV_CosLexer()
    : m_lastToken(TokenMoreData), m_escapeDigits{0, 0, 0, 0},
      m_parenthesisDepth(0), m_printableBuffer{0} {
    Reset();
}

// With no chunk held, the next `NextToken` feeds `EndOfData` from the start state and returns
// `TokenEndOfData`. `m_parenthesisDepth` and `m_escapeDigits` are not cleared here, because each
// is set on entering its state.
void QUIV_CosLexer::Reset() {
    m_traceStates = false;
    m_traceTokens = false;
    m_state = StateStart;
    m_tokenText.clear();
    m_decodedText.clear();
    m_booleanValue = false;
    m_integerValue = 0;
    m_fixedValue = 0;
    m_chunkStart = nullptr;
    m_readPosition = nullptr;
    m_chunkLength = 0;
    m_remaining = 0;
}

// The state is left alone so that a token can continue from the previous chunk.
void QUIV_CosLexer::SetData(const char* data, uint32_t length) {
    if (!data || length == 0) {
        m_chunkStart = nullptr;
        m_readPosition = nullptr;
        m_chunkLength = 0;
        m_remaining = 0;
        return;
    }
    m_chunkStart = data;
    m_readPosition = data;
    m_chunkLength = length;
    m_remaining = length;
}

// Returns `TokenMoreData` when the chunk ran out mid-token while more data may follow; the caller
// should then call `SetData` again.
QUIV_CosLexer::Token QUIV_CosLexer::NextToken() {
    Token token = TokenMoreData;
    while (m_remaining > 0 && token == TokenMoreData) {
        token = ProcessChar(static_cast<unsigned char>(*m_readPosition));
    }
    // A null `m_chunkStart` means the caller has signalled the end of input, so `EndOfData` is fed
    // once.
    if (token == TokenMoreData && !m_chunkStart) {
        token = ProcessChar(EndOfData);
        // If `EndOfData` left the machine outside the start state, the token was cut off. An
        // earlier, more specific error message is kept instead of being replaced.
        if (m_state != StateStart) {
            if (token != TokenError) {
                m_message.str("Unexpected end of data");
            }
            SetState(StateError);
            token = TokenError;
        }
    }
    if (m_traceTokens && token != TokenMoreData) {
        GLIB_OStringStream entry;
        entry << "QUIV_CosLexer: Returning token " << GetTokenEnumStr(token);
        if (token != TokenEndOfData) {
            entry << ": " << m_tokenText;
        }
        GLIB_LogMessage::Log(GLIB_INFO, entry.str().c_str(), __FILE__, __LINE__);
    }
    m_lastToken = token;
    return token;
}

// Each handler decides whether to consume `c`. A handler that only changes state without calling
// `Advance` makes the loop in `NextToken` feed the same byte to the new state.
QUIV_CosLexer::Token QUIV_CosLexer::ProcessChar(int c) {
    switch (m_state) {
    case StateStart:
        return ProcessStart(c);
    case StateComment:
        return ProcessComment(c);
    case StateAngleLeft:
        return ProcessAngleLeft(c);
    case StateAngleRight:
        return ProcessAngleRight(c);
    case StateHexString1:
        return ProcessHexString1(c);
    case StateHexString2:
        return ProcessHexString2(c);
    case StateName:
        return ProcessName(c);
    case StateNameEscape1:
        return ProcessNameEscape1(c);
    case StateNameEscape2:
        return ProcessNameEscape2(c);
    case StateNumberInteger:
        return ProcessNumberInteger(c);
    case StateNumberFixed:
        return ProcessNumberFixed(c);
    case StateString:
        return ProcessString(c);
    case StateStringEscape1:
        return ProcessStringEscape1(c);
    case StateStringEscape2:
        return ProcessStringEscape2(c);
    case StateStringEscape3:
        return ProcessStringEscape3(c);
    case StateStringEscapeCRLF:
        return ProcessStringEscapeCRLF(c);
    case StateFileName:
        return ProcessFileName(c);
    case StateFileNameQuote:
        return ProcessFileNameQuote(c);
    case StateSymbol:
        return ProcessSymbol(c);
    // The error state consumes nothing and returns `TokenError` on every call until `Reset`.
    case StateError:
        return TokenError;
    }
    return Error("Internal Error: Invalid state");
}

void QUIV_CosLexer::SetState(State state) {
    if (m_traceStates) {
        GLIB_OStringStream entry;
        entry << "QUIV_CosLexer: Changing state from " << GetStateEnumStr(m_state) << " to "
              << GetStateEnumStr(state);
        GLIB_LogMessage::Log(GLIB_INFO, entry.str().c_str(), __FILE__, __LINE__);
    }
    m_state = state;
}

QUIV_CosLexer::Token QUIV_CosLexer::ProcessStart(int c) {
    if (c == EndOfData) {
        return TokenEndOfData;
    }
    if (IsWhiteSpace(c)) {
        Advance();
        return TokenMoreData;
    }
    // The first byte starts the raw token text for every kind except white space.
    m_tokenText.assign(1, static_cast<char>(c));
    switch (c) {
    case '%':
        Advance();
        m_decodedText = "%";
        SetState(StateComment);
        return TokenMoreData;
    case '(':
        Advance();
        m_decodedText.clear();
        m_parenthesisDepth = 1;
        SetState(StateString);
        return TokenMoreData;
    case '/':
        Advance();
        m_decodedText.clear();
        SetState(StateName);
        return TokenMoreData;
    case '<':
        Advance();
        SetState(StateAngleLeft);
        return TokenMoreData;
    case '>':
        Advance();
        SetState(StateAngleRight);
        return TokenMoreData;
    case '@':
        Advance();
        m_decodedText.clear();
        SetState(StateFileName);
        return TokenMoreData;
    case '[':
        Advance();
        return TokenArrayBegin;
    case ']':
        Advance();
        return TokenArrayEnd;
    default:
        break;
    }
    // A leading '.' is not caught here: ".5" goes to `StateSymbol` as a printable byte and is
    // returned as a symbol.
    if (c == '-' || IsDigit(c)) {
        Advance();
        m_integerValue = 0;
        SetState(StateNumberInteger);
        return TokenMoreData;
    }
    if (IsPrintable(c)) {
        m_decodedText.assign(1, static_cast<char>(c));
        Advance();
        SetState(StateSymbol);
        return TokenMoreData;
    }
    return UnexpectedChar(c);
}

// The ending newline or carriage return is consumed but not kept in the token.
QUIV_CosLexer::Token QUIV_CosLexer::ProcessComment(int c) {
    Advance();
    if (c == '\n' || c == '\r' || c == EndOfData) {
        return EndToken(TokenComment);
    }
    m_tokenText.push_back(static_cast<char>(c));
    AddDecoded(c);
    return TokenMoreData;
}

// A single '<' starts a hex string. The byte after it is not consumed, so it is read again as the
// string's first content byte.
QUIV_CosLexer::Token QUIV_CosLexer::ProcessAngleLeft(int c) {
    if (c == '<') {
        Take(c);
        return EndToken(TokenDictBegin);
    }
    m_decodedText.clear();
    SetState(StateHexString1);
    return TokenMoreData;
}

QUIV_CosLexer::Token QUIV_CosLexer::ProcessAngleRight(int c) {
    if (c == '>') {
        Take(c);
        return EndToken(TokenDictEnd);
    }
    return Error("Unexpected '>'");
}

// Digits are read in pairs split across two states. In "<414>" the pairs are 41 and 4, and the
// lone 4 is padded with '0' at the '>', giving bytes 0x41 and 0x40.
QUIV_CosLexer::Token QUIV_CosLexer::ProcessHexString1(int c) {
    if (c == EndOfData) {
        return Error(kUnterminatedHexString);
    }
    if (IsHexDigit(c)) {
        Take(c);
        StartEscape(c);
        SetState(StateHexString2);
        return TokenMoreData;
    }
    if (IsWhiteSpace(c)) {
        Take(c);
        return TokenMoreData;
    }
    if (c == '>') {
        Take(c);
        return EndToken(TokenString);
    }
    return UnexpectedChar(c, "hexadecimal string");
}

QUIV_CosLexer::Token QUIV_CosLexer::ProcessHexString2(int c) {
    if (c == EndOfData) {
        return Error(kUnterminatedHexString);
    }
    if (IsHexDigit(c)) {
        Take(c);
        EndHexEscape(c);
        SetState(StateHexString1);
        return TokenMoreData;
    }
    if (IsWhiteSpace(c)) {
        Take(c);
        return TokenMoreData;
    }
    if (c == '>') {
        Take(c);
        EndHexEscape('0');
        return EndToken(TokenString);
    }
    return UnexpectedChar(c, "hexadecimal string");
}

// A decoded name stops growing at 127 bytes; any further byte is rejected. "#xy" adds the byte
// with hex value xy.
QUIV_CosLexer::Token QUIV_CosLexer::ProcessName(int c) {
    if (c == '#') {
        Take(c);
        SetState(StateNameEscape1);
        return TokenMoreData;
    }
    if (IsTerminatingChar(c)) {
        return EndToken(TokenName);
    }
    if (IsPrintable(c) && m_decodedText.size() < 127) {
        return TakeDecoded(c);
    }
    return UnexpectedChar(c, "name");
}

QUIV_CosLexer::Token QUIV_CosLexer::ProcessNameEscape1(int c) {
    if (IsHexDigit(c)) {
        Take(c);
        StartEscape(c);
        SetState(StateNameEscape2);
        return TokenMoreData;
    }
    return UnexpectedChar(c, "name");
}

QUIV_CosLexer::Token QUIV_CosLexer::ProcessNameEscape2(int c) {
    if (IsHexDigit(c)) {
        Take(c);
        EndHexEscape(c);
        SetState(StateName);
        return TokenMoreData;
    }
    return UnexpectedChar(c, "name");
}

// The terminator is not consumed, so it begins the next token.
QUIV_CosLexer::Token QUIV_CosLexer::ProcessNumberInteger(int c) {
    if (IsTerminatingChar(c)) {
        const bool negative = m_tokenText[0] == '-';
        const size_t firstDigit = negative ? 1 : 0;
        if (m_tokenText.size() == firstDigit) {
            // A sign alone is no number.
            return UnexpectedChar(c, "integer number");
        }
        // The value is rebuilt from the saved digit text in 64 bits. Checking after every digit
        // stops the loop before the product can overflow on long runs of digits.
        int64_t magnitude = 0;
        for (size_t i = firstDigit; i < m_tokenText.size(); ++i) {
            magnitude = magnitude * 10 + (m_tokenText[i] - '0');
            // The negative end allows one more: "-2147483648" is accepted, and "2147483648" fails.
            if (magnitude > kIntegerMagnitudeLimit ||
                (!negative && magnitude == kIntegerMagnitudeLimit)) {
                return Error("Integer number out of range");
            }
        }
        m_integerValue = static_cast<int32_t>(negative ? -magnitude : magnitude);
        return EndToken(TokenInteger);
    }
    if (IsDigit(c)) {
        Take(c);
        return TokenMoreData;
    }
    if (c == '.') {
        Take(c);
        SetState(StateNumberFixed);
        return TokenMoreData;
    }
    return UnexpectedChar(c, "integer number");
}

// "3." and "-.5" are accepted; "-." has no digit and is rejected.
QUIV_CosLexer::Token QUIV_CosLexer::ProcessNumberFixed(int c) {
    if (IsTerminatingChar(c)) {
        if (m_tokenText.find_first_of("0123456789") == GLIB_String::npos) {
            // A sign and a point without a digit are no number.
            return UnexpectedChar(c, "fixed number");
        }
        m_fixedValue = PDFL_ASCStringToFixed(m_tokenText.c_str());
        return EndToken(TokenFixed);
    }
    if (IsDigit(c)) {
        Take(c);
        return TokenMoreData;
    }
    return UnexpectedChar(c, "fixed number");
}

// Nested parentheses must balance. "(a(b)c)" decodes to "a(b)c", and only the ')' that brings the
// depth back to 0 ends the string without being decoded.
QUIV_CosLexer::Token QUIV_CosLexer::ProcessString(int c) {
    Advance();
    if (c == EndOfData) {
        return Error(kUnterminatedString);
    }
    m_tokenText.push_back(static_cast<char>(c));
    if (c == '(') {
        ++m_parenthesisDepth;
    } else if (c == ')') {
        if (--m_parenthesisDepth == 0) {
            return EndToken(TokenString);
        }
    } else if (c == '\\') {
        SetState(StateStringEscape1);
        return TokenMoreData;
    }
    AddDecoded(c);
    return TokenMoreData;
}

// An unknown escape keeps its byte: "\q" decodes to 'q'. A backslash before a newline drops both.
QUIV_CosLexer::Token QUIV_CosLexer::ProcessStringEscape1(int c) {
    if (c == EndOfData) {
        return Error(kUnterminatedString);
    }
    Take(c);
    if (IsDigit(c)) {
        StartEscape(c);
        SetState(StateStringEscape2);
        return TokenMoreData;
    }
    if (c == '\r') {
        SetState(StateStringEscapeCRLF);
        return TokenMoreData;
    }
    switch (c) {
    case '\n':
        break;
    case 'b':
        AddDecoded('\b');
        break;
    case 'f':
        AddDecoded('\f');
        break;
    case 'n':
        AddDecoded('\n');
        break;
    case 'r':
        AddDecoded('\r');
        break;
    case 't':
        AddDecoded('\t');
        break;
    default:
        AddDecoded(c);
        break;
    }
    SetState(StateString);
    return TokenMoreData;
}

// An octal escape takes at most three digits. A non-digit here is not consumed, so it is read
// again as plain string content: "\5x" gives byte 5 and then 'x'.
QUIV_CosLexer::Token QUIV_CosLexer::ProcessStringEscape2(int c) {
    if (c == EndOfData) {
        return Error(kUnterminatedString);
    }
    if (IsDigit(c)) {
        Take(c);
        m_escapeDigits[1] = static_cast<char>(c);
        SetState(StateStringEscape3);
        return TokenMoreData;
    }
    AddEscapeByte(8);
    SetState(StateString);
    return TokenMoreData;
}

// After the third digit the escape ends, whatever follows: "\1234" gives byte 83 and then '4'.
QUIV_CosLexer::Token QUIV_CosLexer::ProcessStringEscape3(int c) {
    if (c == EndOfData) {
        return Error(kUnterminatedString);
    }
    if (IsDigit(c)) {
        Take(c);
        m_escapeDigits[2] = static_cast<char>(c);
    }
    AddEscapeByte(8);
    SetState(StateString);
    return TokenMoreData;
}

// A backslash before CR or CRLF continues the line without adding a byte; a lone CR leaves the
// next byte unconsumed.
QUIV_CosLexer::Token QUIV_CosLexer::ProcessStringEscapeCRLF(int c) {
    if (c == EndOfData) {
        return Error(kUnterminatedString);
    }
    if (c == '\n') {
        Take(c);
    }
    SetState(StateString);
    return TokenMoreData;
}

// Only white space or `EndOfData` ends a file name, not the other delimiters. Quote marks toggle a
// mode that allows spaces; the quotes go into the token text but not the decoded text.
QUIV_CosLexer::Token QUIV_CosLexer::ProcessFileName(int c) {
    if (IsWhiteSpace(c)) {
        return EndToken(TokenFileRef);
    }
    if (c == '"') {
        Take(c);
        SetState(StateFileNameQuote);
        return TokenMoreData;
    }
    if (IsPrintable(c)) {
        return TakeDecoded(c);
    }
    return UnexpectedChar(c, "filename");
}

QUIV_CosLexer::Token QUIV_CosLexer::ProcessFileNameQuote(int c) {
    if (c == EndOfData) {
        return Error("Filename is missing closing quote");
    }
    if (c == '"') {
        Take(c);
        SetState(StateFileName);
        return TokenMoreData;
    }
    if (IsPrintable(c) || c == ' ') {
        return TakeDecoded(c);
    }
    return UnexpectedChar(c, "filename");
}

// The keywords are compared on the raw token text. The terminator stays unconsumed for the next
// token.
QUIV_CosLexer::Token QUIV_CosLexer::ProcessSymbol(int c) {
    if (IsTerminatingChar(c)) {
        SetState(StateStart);
        if (m_tokenText == "null") {
            return TokenNull;
        }
        if (m_tokenText == "true" || m_tokenText == "false") {
            m_booleanValue = m_tokenText == "true";
            return TokenBoolean;
        }
        if (m_tokenText == "stream") {
            return TokenStreamBegin;
        }
        if (m_tokenText == "endstream") {
            return TokenStreamEnd;
        }
        return TokenSymbol;
    }
    if (IsPrintable(c)) {
        return TakeDecoded(c);
    }
    return UnexpectedChar(c);
}

// `EndOfData` is fed with nothing left to read, so the guard keeps `Advance` from moving past the
// chunk.
void QUIV_CosLexer::Advance() {
    if (m_remaining > 0) {
        ++m_readPosition;
        --m_remaining;
    }
}

void QUIV_CosLexer::Take(int c) {
    m_tokenText.push_back(static_cast<char>(c));
    Advance();
}

QUIV_CosLexer::Token QUIV_CosLexer::TakeDecoded(int c) {
    Take(c);
    AddDecoded(c);
    return TokenMoreData;
}

QUIV_CosLexer::Token QUIV_CosLexer::EndToken(Token token) {
    SetState(StateStart);
    return token;
}

void QUIV_CosLexer::AddDecoded(int byte) {
    m_decodedText.push_back(static_cast<char>(byte));
}

void QUIV_CosLexer::StartEscape(int c) {
    m_escapeDigits[0] = static_cast<char>(c);
    m_escapeDigits[1] = 0;
    m_escapeDigits[2] = 0;
    m_escapeDigits[3] = 0;
}

void QUIV_CosLexer::EndHexEscape(int secondDigit) {
    m_escapeDigits[1] = static_cast<char>(secondDigit);
    AddEscapeByte(16);
}

// The value is built from the digits up to the first zero byte or the first digit not valid in the
// base. Only the low byte is kept: "\777" is 511, stored as 255.
void QUIV_CosLexer::AddEscapeByte(int base) {
    int value = 0;
    for (const char* digit = m_escapeDigits; *digit && HexDigitValue(*digit) < base; ++digit) {
        value = value * base + HexDigitValue(*digit);
    }
    AddDecoded(value & 0xFF);
}

// The message is kept in `m_message`, and the error state makes every later call return
// `TokenError`.
QUIV_CosLexer::Token QUIV_CosLexer::Error(const char* text) {
    m_message.str(text);
    SetState(StateError);
    return TokenError;
}

QUIV_CosLexer::Token QUIV_CosLexer::UnexpectedChar(int c, const char* context) {
    GLIB_String message("Unexpected character encountered");
    if (context) {
        message += " in ";
        message += context;
    }
    message += ": '";
    message += PrintableChar(c);
    message += "'";
    return Error(message.c_str());
}

// `EndOfData` counts as white space. Names, numbers, symbols and file names therefore end cleanly
// at the end of input, while strings report that they are unterminated.
bool QUIV_CosLexer::IsWhiteSpace(int c) {
    switch (c) {
    case 0:
    case '\t':
    case '\n':
    case '\f':
    case '\r':
    case ' ':
    case EndOfData:
        return true;
    default:
        return false;
    }
}

// The `c > 0` guard matters because `strchr` matches the string's own terminating zero when
// searching for 0.
bool QUIV_CosLexer::IsTerminatingChar(int c) {
    return IsWhiteSpace(c) || (c > 0 && std::strchr("%()/<>[]{}", c) != nullptr);
}

// Returns text held in `m_printableBuffer` for other bytes, so the result is valid only until the
// next call. A non-printable byte is shown in octal: 0x80 becomes "\200".
const char* QUIV_CosLexer::PrintableChar(int c) {
    switch (c) {
    case '\t':
        return "\\t";
    case '\n':
        return "\\n";
    case '\f':
        return "\\f";
    case '\r':
        return "\\r";
    case EndOfData:
        return "EndOfData";
    default:
        break;
    }
    if (IsPrintable(c) || c == ' ') {
        m_printableBuffer[0] = static_cast<char>(c);
        m_printableBuffer[1] = 0;
    } else {
        std::snprintf(m_printableBuffer, sizeof m_printableBuffer, "\\%03o", c & 0xFF);
    }
    return m_printableBuffer;
}

// Indexes outside the table's range give "StateUnknown".
const char* QUIV_CosLexer::GetStateEnumStr(State state) {
    static const char* const names[] = {
        "StateAngleLeft",     "StateAngleRight",    "StateComment",          "StateError",
        "StateFileName",      "StateFileNameQuote", "StateHexString1",       "StateHexString2",
        "StateName",          "StateNameEscape1",   "StateNameEscape2",      "StateNumberFixed",
        "StateNumberInteger", "StateStart",         "StateString",           "StateStringEscape1",
        "StateStringEscape2", "StateStringEscape3", "StateStringEscapeCRLF", "StateSymbol"};
    const int index = static_cast<int>(state);
    return index >= 0 && index <= StateSymbol ? names[index] : "StateUnknown";
}

// Indexes outside the table's range give "TokenUnknown".
const char* QUIV_CosLexer::GetTokenEnumStr(Token token) {
    static const char* const names[] = {
        "TokenMoreData", "TokenEndOfData", "TokenError",   "TokenNull",        "TokenBoolean",
        "TokenInteger",  "TokenFixed",     "TokenName",    "TokenString",      "TokenArrayBegin",
        "TokenArrayEnd", "TokenDictBegin", "TokenDictEnd", "TokenStreamBegin", "TokenStreamEnd",
        "TokenFileRef",  "TokenSymbol",    "TokenComment"};
    const int index = static_cast<int>(token);
    return index >= 0 && index <= TokenComment ? names[index] : "TokenUnknown";
}
