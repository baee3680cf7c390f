// Streaming tokenizer of PDF object syntax. Input arrives in chunks through SetData; a token may
// span chunks. SetData of nothing signals the end of the input.
#pragma once

#include "GLIB_String.h"

#include <cstdint>

class QUIV_CosLexer {
public:
    enum State {
        StateAngleLeft = 0,
        StateAngleRight,
        StateComment,
        StateError,
        StateFileName,
        StateFileNameQuote,
        StateHexString1,
        StateHexString2,
        StateName,
        StateNameEscape1,
        StateNameEscape2,
        StateNumberFixed,
        StateNumberInteger,
        StateStart,
        StateString,
        StateStringEscape1,
        StateStringEscape2,
        StateStringEscape3,
        StateStringEscapeCRLF,
        StateSymbol
    };

    enum Token {
        TokenMoreData = 0,
        TokenEndOfData,
        TokenError,
        TokenNull,
        TokenBoolean,
        TokenInteger,
        TokenFixed,
        TokenName,
        TokenString,
        TokenArrayBegin,
        TokenArrayEnd,
        TokenDictBegin,
        TokenDictEnd,
        TokenStreamBegin,
        TokenStreamEnd,
        TokenFileRef,
        TokenSymbol,
        TokenComment
    };

    // The character code of the end of the input.
    static constexpr int EndOfData = -1;

    QUIV_CosLexer();
    QUIV_CosLexer(const QUIV_CosLexer&) = delete;
    QUIV_CosLexer& operator=(const QUIV_CosLexer&) = delete;

    void Reset();
    void SetData(const char* data, uint32_t length);
    Token NextToken();
    Token ProcessChar(int c);
    void SetState(State state);

    void SetTraceStates(bool on) { m_traceStates = on; }
    void SetTraceTokens(bool on) { m_traceTokens = on; }

    State GetState() const { return m_state; }
    Token GetLastToken() const { return m_lastToken; }
    const GLIB_String& GetTokenText() const { return m_tokenText; }
    const GLIB_String& GetDecodedText() const { return m_decodedText; }
    bool GetBooleanValue() const { return m_booleanValue; }
    int32_t GetIntegerValue() const { return m_integerValue; }
    int32_t GetFixedValue() const { return m_fixedValue; }
    GLIB_String GetErrorText() const { return m_message.str(); }

    static bool IsWhiteSpace(int c);
    static bool IsTerminatingChar(int c);
    const char* PrintableChar(int c);
    static const char* GetStateEnumStr(State state);
    static const char* GetTokenEnumStr(Token token);

private:
    Token ProcessStart(int c);
    Token ProcessComment(int c);
    Token ProcessAngleLeft(int c);
    Token ProcessAngleRight(int c);
    Token ProcessHexString1(int c);
    Token ProcessHexString2(int c);
    Token ProcessName(int c);
    Token ProcessNameEscape1(int c);
    Token ProcessNameEscape2(int c);
    Token ProcessNumberInteger(int c);
    Token ProcessNumberFixed(int c);
    Token ProcessString(int c);
    Token ProcessStringEscape1(int c);
    Token ProcessStringEscape2(int c);
    Token ProcessStringEscape3(int c);
    Token ProcessStringEscapeCRLF(int c);
    Token ProcessFileName(int c);
    Token ProcessFileNameQuote(int c);
    Token ProcessSymbol(int c);

    // Moves past the current character; never beyond the chunk.
    void Advance();
    // Appends c to the token text and moves past it.
    void Take(int c);
    // Takes c and appends it to the decoded text too; the token goes on.
    Token TakeDecoded(int c);
    // The token is complete: the next character starts a new one.
    Token EndToken(Token token);
    void AddDecoded(int byte);
    void StartEscape(int c);
    // Adds the byte of the two hexadecimal digits: the one StartEscape kept, then this one.
    void EndHexEscape(int secondDigit);
    // Adds the byte of the escape digits read so far, in that base, up to the first digit
    // that is not of the base.
    void AddEscapeByte(int base);

    Token Error(const char* text);
    // "Unexpected character encountered", in the context when one is given, then c.
    Token UnexpectedChar(int c, const char* context = nullptr);

    bool m_traceStates;
    bool m_traceTokens;
    const char* m_chunkStart;
    const char* m_readPosition;
    uint32_t m_chunkLength;
    uint32_t m_remaining;
    Token m_lastToken;
    State m_state;
    GLIB_String m_tokenText;
    bool m_booleanValue;
    int32_t m_fixedValue;
    int32_t m_integerValue;
    GLIB_String m_decodedText;
    char m_escapeDigits[4];
    int32_t m_parenthesisDepth;
    GLIB_OStringStream m_message;
    char m_printableBuffer[16];
};
