/*
 * Tests QUIV_CosLexer, a character-driven tokenizer for PDF object syntax plus @ file references.
 * Input is handed in chunk by chunk with SetData; NextToken answers TokenMoreData when a chunk
 * runs out, and SetData(nullptr, 0) marks the end of input, after which the lexer finishes the
 * pending token and reports TokenEndOfData. The Tokenize helpers drive this loop at any chunk size
 * and record each token with its decoded text. Other tests check number values, error messages and
 * the error state kept until Reset, character classes, and state and token tracing through the
 * GLIB_LogMessage handler.
 */
#include "QUIV_CosLexer.h"
#include "QUIV_HostFixture.h"

#include "GLIB_LogMessage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Lexer = QUIV_CosLexer;

// Two tokens match only if both the kind and the decoded text match, so whole token sequences can
// be compared with EXPECT_EQ.
struct Lexed {
    Lexer::Token token;
    std::string decoded;
    bool operator==(const Lexed& other) const {
        return token == other.token && decoded == other.decoded;
    }
};

// Makes gtest failure messages show the token's name and text.
std::ostream& operator<<(std::ostream& stream, const Lexed& lexed) {
    return stream << Lexer::GetTokenEnumStr(lexed.token) << " \"" << lexed.decoded << "\"";
}

// Only these tokens have GetDecodedText read; all others are recorded with empty text, which is
// why an integer is expected with "".
bool HasDecodedText(Lexer::Token token) {
    switch (token) {
    case Lexer::TokenName:
    case Lexer::TokenString:
    case Lexer::TokenFileRef:
    case Lexer::TokenComment:
    case Lexer::TokenSymbol:
    case Lexer::TokenNull:
    case Lexer::TokenBoolean:
    case Lexer::TokenStreamBegin:
    case Lexer::TokenStreamEnd:
        return true;
    default:
        return false;
    }
}

// Feeds the bytes in chunks of the given size, each in a buffer of its exact size, then the end
// of the input; collects the tokens up to the end of data or the first error.
std::vector<Lexed> Tokenize(Lexer& lexer, const std::string& input, size_t chunkSize) {
    std::vector<Lexed> tokens;
    size_t offset = 0;
    std::vector<char> chunk;
    // Each call copies the next min(chunkSize, remaining) bytes into the one reused vector, so the
    // lexer may not keep pointers into an earlier chunk. Once nothing remains it passes nullptr
    // with length 0, the end-of-input signal. Input "12 " at size 2 is sent as "12", then " ",
    // then the end signal.
    auto feed = [&] {
        const size_t length = std::min(chunkSize, input.size() - offset);
        chunk.assign(input.begin() + offset, input.begin() + offset + length);
        offset += length;
        lexer.SetData(length ? chunk.data() : nullptr, static_cast<uint32_t>(length));
    };
    feed();
    for (;;) {
        const Lexer::Token token = lexer.NextToken();
        if (token == Lexer::TokenMoreData) {
            feed();
            continue;
        }
        tokens.push_back({token, HasDecodedText(token) ? lexer.GetDecodedText() : ""});
        // Reading stops at the first error or at the end of data; other tokens are collected and
        // the loop continues.
        if (token == Lexer::TokenEndOfData || token == Lexer::TokenError) {
            return tokens;
        }
    }
}

std::vector<Lexed> Tokenize(const std::string& input) {
    Lexer lexer;
    // With a chunk size of zero the first call would send the end signal before any byte; for
    // empty input, size 1 still gives a zero-length first chunk, which is the end signal itself.
    return Tokenize(lexer, input, input.size() ? input.size() : 1);
}

class CosLexerTest : public QUIV_HostFixture {};

struct TokenCase {
    const char* name;
    std::string input;
    std::vector<Lexed> expected;
};

const Lexed kEnd{Lexer::TokenEndOfData, ""};

// Worked cases: #42 and #6a are hex pairs giving 'B' and 'j'; in <414> the lone last digit is
// taken as the high nibble, so 0x40 is '@'; octal escapes take at most three digits, so \0053 is
// byte 5 followed by '3'; a backslash before LF, CRLF or CR drops the line break; a comment keeps
// its '%' and stops before the line break.
TEST_F(CosLexerTest, TokensAndDecodedTexts) {
    using L = Lexer;
    const TokenCase cases[] = {
        {"name", "/Name", {{L::TokenName, "Name"}, kEnd}},
        {"name escapes", "/A#42#6a", {{L::TokenName, "ABj"}, kEnd}},
        {"name ends at delimiter", "/a/b", {{L::TokenName, "a"}, {L::TokenName, "b"}, kEnd}},
        {"string escapes", "(a\\nb)", {{L::TokenString, "a\nb"}, kEnd}},
        {"letter escapes", "(\\b\\f\\r\\t\\q\\\\\\))", {{L::TokenString, "\b\f\r\tq\\)"}, kEnd}},
        {"nested parentheses", "(x(y)z)", {{L::TokenString, "x(y)z"}, kEnd}},
        {"octal escapes",
         "(\\101\\8\\18\\0053\\7a)",
         {{L::TokenString, std::string("A\0\1\0053\7a", 7)}, kEnd}},
        {"line continuation", "(a\\\nb\\\r\nc\\\rd)", {{L::TokenString, "abcd"}, kEnd}},
        {"hexadecimal string", "<48 65\n6C6c6F>", {{L::TokenString, "Hello"}, kEnd}},
        {"odd hexadecimal digit", "<414>", {{L::TokenString, "A@"}, kEnd}},
        {"empty hexadecimal string", "<>", {{L::TokenString, ""}, kEnd}},
        {"delimiters",
         "[<<>>]",
         {{L::TokenArrayBegin, ""},
          {L::TokenDictBegin, ""},
          {L::TokenDictEnd, ""},
          {L::TokenArrayEnd, ""},
          kEnd}},
        {"keywords",
         "null true false stream endstream obj",
         {{L::TokenNull, "null"},
          {L::TokenBoolean, "true"},
          {L::TokenBoolean, "false"},
          {L::TokenStreamBegin, "stream"},
          {L::TokenStreamEnd, "endstream"},
          {L::TokenSymbol, "obj"},
          kEnd}},
        {"comment", "%note\r\n7", {{L::TokenComment, "%note"}, {L::TokenInteger, ""}, kEnd}},
        {"comment at end", "%note", {{L::TokenComment, "%note"}, kEnd}},
        {"file names",
         "@a.pdf @\"b c\"d",
         {{L::TokenFileRef, "a.pdf"}, {L::TokenFileRef, "b cd"}, kEnd}},
        {"white space only", " \t\r\n\f", {kEnd}},
        {"nul is white space", std::string("\0/a", 3), {{L::TokenName, "a"}, kEnd}},
    };
    for (const TokenCase& c : cases) {
        EXPECT_EQ(Tokenize(c.input), c.expected) << c.name;
    }
}

// A number can always continue, so the first chunk ends in TokenMoreData and only the end signal
// completes it. Fixed values are 16.16: 0.5 is 0x8000 and -1.25 is -(0x10000 + 0x4000) = -0x14000.
// GetTokenText returns the raw characters.
TEST_F(CosLexerTest, NumberValues) {
    struct NumberCase {
        const char* input;
        Lexer::Token token;
        int32_t value;
    };
    const NumberCase cases[] = {
        {"12", Lexer::TokenInteger, 12},
        {"-3", Lexer::TokenInteger, -3},
        {"007", Lexer::TokenInteger, 7},
        {"2147483647", Lexer::TokenInteger, INT32_MAX},
        {"-2147483648", Lexer::TokenInteger, INT32_MIN},
        {"0.5", Lexer::TokenFixed, 0x8000},
        {"-1.25", Lexer::TokenFixed, -0x14000},
        {"5.", Lexer::TokenFixed, 5 << 16},
        {"-.5", Lexer::TokenFixed, -0x8000},
    };
    for (const NumberCase& c : cases) {
        Lexer lexer;
        lexer.SetData(c.input, static_cast<uint32_t>(std::strlen(c.input)));
        ASSERT_EQ(lexer.NextToken(), Lexer::TokenMoreData) << c.input;
        lexer.SetData(nullptr, 0);
        EXPECT_EQ(lexer.NextToken(), c.token) << c.input;
        EXPECT_EQ(lexer.GetTokenText(), c.input);
        const int32_t value =
            c.token == Lexer::TokenInteger ? lexer.GetIntegerValue() : lexer.GetFixedValue();
        EXPECT_EQ(value, c.value) << c.input;
        EXPECT_EQ(lexer.NextToken(), Lexer::TokenEndOfData) << c.input;
    }
}

TEST_F(CosLexerTest, BooleanValue) {
    Lexer lexer;
    // The trailing blank ends "false", so both keywords come out without an end signal.
    lexer.SetData("true false ", 11);
    ASSERT_EQ(lexer.NextToken(), Lexer::TokenBoolean);
    EXPECT_TRUE(lexer.GetBooleanValue());
    ASSERT_EQ(lexer.NextToken(), Lexer::TokenBoolean);
    EXPECT_FALSE(lexer.GetBooleanValue());
}

TEST_F(CosLexerTest, ErrorsNameTheirCause) {
    struct ErrorCase {
        std::string input;
        const char* message;
    };
    // Characters in messages are printed by PrintableChar, so the end of input appears as
    // 'EndOfData' and 0x80 as '\200'. -2147483648 lexes (see NumberValues) but one below it does
    // not; a lone "<" at the end is a general end-of-data error, while "<4" is a hex string
    // missing its '>'.
    const ErrorCase cases[] = {
        {"1.2.3", "Unexpected character encountered in fixed number: '.'"},
        {"12abc", "Unexpected character encountered in integer number: 'a'"},
        {"-", "Unexpected character encountered in integer number: 'EndOfData'"},
        {"- 1", "Unexpected character encountered in integer number: ' '"},
        {"-.", "Unexpected character encountered in fixed number: 'EndOfData'"},
        {"2147483648", "Integer number out of range"},
        {"-2147483649", "Integer number out of range"},
        {"123456789012345678901234567890", "Integer number out of range"},
        {"/a\x80", "Unexpected character encountered in name: '\\200'"},
        {"/#4g", "Unexpected character encountered in name: 'g'"},
        {"/#4", "Unexpected character encountered in name: 'EndOfData'"},
        {"<4G>", "Unexpected character encountered in hexadecimal string: 'G'"},
        {"<41", "Hexadecimal string is missing trailing '>'"},
        {"<4", "Hexadecimal string is missing trailing '>'"},
        {"<", "Unexpected end of data"},
        {"(abc", "String is missing trailing ')'"},
        {"(abc\\", "String is missing trailing ')'"},
        {"(\\1", "String is missing trailing ')'"},
        {"(\\12", "String is missing trailing ')'"},
        {"(\\\r", "String is missing trailing ')'"},
        {">a", "Unexpected '>'"},
        {"@\"ab", "Filename is missing closing quote"},
        {"@a\x7f", "Unexpected character encountered in filename: '\\177'"},
        {"@\"\t\"", "Unexpected character encountered in filename: '\\t'"},
        {"\x01", "Unexpected character encountered: '\\001'"},
        {"ab\xff", "Unexpected character encountered: '\\377'"},
    };
    for (const ErrorCase& c : cases) {
        Lexer lexer;
        const std::vector<Lexed> tokens = Tokenize(lexer, c.input, c.input.size());
        EXPECT_EQ(tokens.back().token, Lexer::TokenError) << c.input;
        EXPECT_EQ(lexer.GetErrorText(), c.message) << c.input;
        EXPECT_EQ(lexer.GetState(), Lexer::StateError) << c.input;
    }
}

// The second NextToken still fails although " 12 " remains, so errors are sticky; after Reset the
// message is still readable, and new input lexes again.
TEST_F(CosLexerTest, ErrorStateHoldsUntilReset) {
    Lexer lexer;
    lexer.SetData(">x 12 ", 6);
    EXPECT_EQ(lexer.NextToken(), Lexer::TokenError);
    EXPECT_EQ(lexer.NextToken(), Lexer::TokenError);
    lexer.Reset();
    EXPECT_EQ(lexer.GetErrorText(), "Unexpected '>'");
    lexer.SetData("12 ", 3);
    EXPECT_EQ(lexer.NextToken(), Lexer::TokenInteger);
}

// 127 name characters are accepted, and the 128th is reported as an unexpected character; a chunk
// size of 200 puts the whole input in one chunk.
TEST_F(CosLexerTest, NameLengthLimit) {
    const std::string longest = "/" + std::string(127, 'n');
    EXPECT_EQ(Tokenize(longest),
              (std::vector<Lexed>{{Lexer::TokenName, std::string(127, 'n')}, kEnd}));

    Lexer lexer;
    const std::vector<Lexed> tokens = Tokenize(lexer, longest + "n", 200);
    EXPECT_EQ(tokens.back().token, Lexer::TokenError);
    EXPECT_EQ(lexer.GetErrorText(), "Unexpected character encountered in name: 'n'");
}

// Every chunk size from 1 up to one less than the input length must give the same 11 tokens as a
// single chunk, so each token kind has to carry its partial state across SetData calls.
TEST_F(CosLexerTest, TokensSpanChunks) {
    const std::string input = "[/Na#6De (s\\(t\\101) <4142> 12 -0.75 %c\n@\"f g\" true]";
    const std::vector<Lexed> whole = Tokenize(input);
    ASSERT_EQ(whole.size(), 11u);
    for (size_t chunkSize = 1; chunkSize < input.size(); ++chunkSize) {
        Lexer lexer;
        EXPECT_EQ(Tokenize(lexer, input, chunkSize), whole) << "chunks of " << chunkSize;
    }
}

TEST_F(CosLexerTest, NeverReadsPastTheEndOfTheInput) {
    // Each chunk lies in a buffer of its exact size; after the last token the lexer must answer
    // the end of data again and again without touching memory beyond the chunk.
    for (const char* text : {"%comment", "(open", "12", "/name", "@file", "sym", "<41"}) {
        Lexer lexer;
        const std::vector<char> chunk(text, text + std::strlen(text));
        lexer.SetData(chunk.data(), static_cast<uint32_t>(chunk.size()));
        ASSERT_EQ(lexer.NextToken(), Lexer::TokenMoreData) << text;
        lexer.SetData(nullptr, 0);
        const Lexer::Token last = lexer.NextToken();
        ASSERT_NE(last, Lexer::TokenMoreData) << text;
        // Inputs that fail at the end, such as "(open" and "<41", must keep answering TokenError;
        // all others keep answering TokenEndOfData.
        const Lexer::Token after =
            last == Lexer::TokenError ? Lexer::TokenError : Lexer::TokenEndOfData;
        for (int again = 0; again < 3; ++again) {
            EXPECT_EQ(lexer.NextToken(), after) << text;
        }
    }
}

TEST_F(CosLexerTest, EndOfDataWithoutChunkDoesNotMoveTheReadPosition) {
    Lexer lexer;
    lexer.SetData("%c", 2);
    ASSERT_EQ(lexer.NextToken(), Lexer::TokenMoreData);
    // Fed directly, the end of data finishes the comment; the input stays used up.
    EXPECT_EQ(lexer.ProcessChar(Lexer::EndOfData), Lexer::TokenComment);
    // No end signal was given through SetData, so NextToken asks for more data again.
    EXPECT_EQ(lexer.NextToken(), Lexer::TokenMoreData);
}

// Tab, newline, form feed and CR print as C escapes, printable ASCII as itself, other bytes as
// three octal digits (127 gives \177), and -1 as "EndOfData".
TEST_F(CosLexerTest, PrintableChar) {
    Lexer lexer;
    const std::pair<int, const char*> cases[] = {
        {'\t', "\\t"}, {'\n', "\\n"}, {'\f', "\\f"},  {'\r', "\\r"},  {' ', " "},        {'a', "a"},
        {'~', "~"},    {0, "\\000"},  {127, "\\177"}, {255, "\\377"}, {-1, "EndOfData"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(lexer.PrintableChar(c.first), c.second) << c.first;
    }
}

// -1, the end of input, counts as white space and therefore also as terminating. The c > 0 guard
// is needed because strchr finds the string's own terminator when asked for 0, which would wrongly
// make NUL a delimiter.
TEST_F(CosLexerTest, CharacterClasses) {
    for (int c = -1; c < 256; ++c) {
        const bool white = c == -1 || c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32;
        const bool terminating = white || (c > 0 && std::strchr("%()/<>[]{}", c));
        EXPECT_EQ(Lexer::IsWhiteSpace(c), white) << c;
        EXPECT_EQ(Lexer::IsTerminatingChar(c), terminating) << c;
    }
}

// Lines collected by CaptureLog across calls; each test that reads them clears them first.
std::vector<std::string> gLogged;

// Wide characters are narrowed by truncation, which keeps ASCII text intact, and each line is
// prefixed with the severity's integer value.
void CaptureLog(GLIB_SEVERITY severity, const wchar_t* message, const char*, int) {
    std::string narrow;
    for (const wchar_t* c = message; *c; ++c) {
        narrow.push_back(static_cast<char>(*c));
    }
    gLogged.push_back(std::to_string(severity) + " " + narrow);
}

// Only the integer's state changes and tokens appear, and the name lexed after Reset leaves no
// lines, so Reset turns both trace switches off. The integer is returned after the state goes back
// to StateStart, when the blank ends it.
TEST_F(CosLexerTest, TracesLogStatesAndTokens) {
    gLogged.clear();
    const GLIB_LogHandlerPtr previous = GLIB_LogMessage::SetHandler(&CaptureLog);
    Lexer lexer;
    lexer.SetTraceStates(true);
    lexer.SetTraceTokens(true);
    lexer.SetData("12 ", 3);
    lexer.NextToken();
    lexer.SetData(nullptr, 0);
    lexer.NextToken();
    lexer.Reset();
    lexer.SetData("/x ", 3);
    lexer.NextToken();
    // The previous handler is restored before checking, so a failed expectation does not leave log
    // output going into gLogged.
    GLIB_LogMessage::SetHandler(previous);

    const std::vector<std::string> expected = {
        "6 QUIV_CosLexer: Changing state from StateStart to StateNumberInteger",
        "6 QUIV_CosLexer: Changing state from StateNumberInteger to StateStart",
        "6 QUIV_CosLexer: Returning token TokenInteger: 12",
        "6 QUIV_CosLexer: Returning token TokenEndOfData",
    };
    EXPECT_EQ(gLogged, expected);
}

// The names are the enumerators' own identifiers, used in trace lines and failure messages.
TEST_F(CosLexerTest, EnumNames) {
    EXPECT_STREQ(Lexer::GetStateEnumStr(Lexer::StateAngleLeft), "StateAngleLeft");
    EXPECT_STREQ(Lexer::GetStateEnumStr(Lexer::StateStringEscapeCRLF), "StateStringEscapeCRLF");
    EXPECT_STREQ(Lexer::GetStateEnumStr(Lexer::StateSymbol), "StateSymbol");
    EXPECT_STREQ(Lexer::GetTokenEnumStr(Lexer::TokenMoreData), "TokenMoreData");
    EXPECT_STREQ(Lexer::GetTokenEnumStr(Lexer::TokenFileRef), "TokenFileRef");
    EXPECT_STREQ(Lexer::GetTokenEnumStr(Lexer::TokenComment), "TokenComment");
}

} // namespace
