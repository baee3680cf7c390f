/*
 * Turns the resource source text into a list of Resource records. A Lexer walks the text once and
 * hands out one token at a time, counting newlines so that every error can name a line. A Parser
 * keeps one token of lookahead in m_token and reads resource by resource, appending each
 * statement's bytes to that resource's data in source order. Picture files named by image
 * statements are read through ResArt once per file name and kept for the rest of the parse. Every
 * failure, including one from the picture reader, reaches the caller as a SourceError carrying the
 * current line.
 */
#include "MacRezSource.h"

#include "ResArt.h"

#include <cctype>
#include <map>

namespace macrez {

namespace {

// End is also the default kind, so a Token that Next returns untouched means the input is
// exhausted.
enum class TokenKind { Word, Number, Text, CharConstant, Punct, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    // Set for Number and CharConstant tokens; a CharConstant also keeps its four characters in
    // text.
    int64_t number = 0;
    int line = 0;
};

class Lexer {
public:
    explicit Lexer(const std::string& source) : m_source(source) {}

    // The first character picks the kind: a letter or underscore starts a Word, a digit or minus
    // sign a Number, a double or single quote a Text or CharConstant. Anything else becomes a
    // one-character Punct, so "(" and "," arrive as separate tokens.
    Token Next() {
        SkipSpaceAndComments();
        Token token;
        token.line = m_line;
        if (m_pos >= m_source.size())
            return token;
        char c = m_source[m_pos];
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            token.kind = TokenKind::Word;
            while (m_pos < m_source.size() &&
                   (std::isalnum(static_cast<unsigned char>(m_source[m_pos])) ||
                    m_source[m_pos] == '_'))
                token.text += m_source[m_pos++];
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') {
            token.kind = TokenKind::Number;
            token.number = ReadNumber();
        } else if (c == '"') {
            token.kind = TokenKind::Text;
            token.text = ReadQuoted('"');
        } else if (c == '\'') {
            token.kind = TokenKind::CharConstant;
            std::string chars = ReadQuoted('\'');
            if (chars.size() != 4)
                Fail("a character constant needs 4 characters: '" + chars + "'");
            // Packs the four bytes big-endian with the first character highest, so 'STR ' becomes
            // 0x53545220; TypeToString reverses this.
            for (char ch : chars)
                token.number = (token.number << 8) | static_cast<uint8_t>(ch);
            token.text = chars;
        } else {
            token.kind = TokenKind::Punct;
            token.text = std::string(1, c);
            ++m_pos;
        }
        return token;
    }

    // Reports the lexer's current line, which is the line of the most recently read token, because
    // whitespace after a token is skipped only when the next token is requested.
    [[noreturn]] void Fail(const std::string& what) const {
        throw SourceError("line " + std::to_string(m_line) + ": " + what);
    }

private:
    // Only line comments exist; a lone '/' is not consumed here and comes out as a Punct token.
    void SkipSpaceAndComments() {
        while (m_pos < m_source.size()) {
            char c = m_source[m_pos];
            if (c == '\n') {
                ++m_line;
                ++m_pos;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++m_pos;
            } else if (m_source.compare(m_pos, 2, "//") == 0) {
                while (m_pos < m_source.size() && m_source[m_pos] != '\n')
                    ++m_pos;
            } else {
                break;
            }
        }
    }

    // A leading minus is part of the number, so "-3" is one token, and "0x" or "0X" switches to
    // base 16. Digits are read while they fit the base, so in base 10 a hex letter ends the number
    // and is left for the next token. The magnitude is capped at 0xFFFFFFFF before the sign is
    // applied, so the parser can check ranges on a plain int64_t.
    int64_t ReadNumber() {
        size_t start = m_pos;
        bool negative = m_source[m_pos] == '-';
        if (negative)
            ++m_pos;
        int base = 10;
        if (m_source.compare(m_pos, 2, "0x") == 0 || m_source.compare(m_pos, 2, "0X") == 0) {
            base = 16;
            m_pos += 2;
        }
        int64_t value = 0;
        size_t digits = 0;
        while (m_pos < m_source.size() &&
               std::isxdigit(static_cast<unsigned char>(m_source[m_pos]))) {
            char c = m_source[m_pos];
            int digit = std::isdigit(static_cast<unsigned char>(c))
                            ? c - '0'
                            : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
            if (digit >= base)
                break;
            value = value * base + digit;
            if (value > 0xFFFFFFFFLL)
                Fail("number too large: " + m_source.substr(start, m_pos - start + 1));
            ++digits;
            ++m_pos;
        }
        // Catches a bare "-" or "0x" with no digits after it.
        if (digits == 0)
            Fail("malformed number");
        return negative ? -value : value;
    }

    // A text ends at its matching quote and may not span a line. The result holds raw bytes, and
    // \xHH is the only way to get a byte above 0x7F: "\x8A" gives 0x8A.
    std::string ReadQuoted(char quote) {
        ++m_pos;
        std::string out;
        while (true) {
            if (m_pos >= m_source.size() || m_source[m_pos] == '\n')
                Fail("text without its closing quote");
            char c = m_source[m_pos++];
            if (c == quote)
                return out;
            if (static_cast<unsigned char>(c) >= 0x80)
                Fail("bytes above 0x7F must be written as \\xHH");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_pos >= m_source.size())
                Fail("text ends in a backslash");
            char e = m_source[m_pos++];
            switch (e) {
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case '\\':
                out += '\\';
                break;
            case '"':
                out += '"';
                break;
            case '\'':
                out += '\'';
                break;
            case 'x': {
                std::string hex = m_source.substr(m_pos, 2);
                if (hex.size() != 2 || !std::isxdigit(static_cast<unsigned char>(hex[0])) ||
                    !std::isxdigit(static_cast<unsigned char>(hex[1])))
                    Fail("\\x needs two hexadecimal digits");
                out += static_cast<char>(std::stoi(hex, nullptr, 16));
                m_pos += 2;
                break;
            }
            default:
                Fail(std::string("unknown escape \\") + e);
            }
        }
    }

    const std::string& m_source;
    size_t m_pos = 0;
    int m_line = 1;
};

// Each Expect, Accept and Expect* call checks m_token and then advances, so m_token always holds
// the next unread token.
class Parser {
public:
    Parser(const std::string& text, const std::string& baseDir)
        : m_lexer(text), m_baseDir(baseDir) {
        // Primes the lookahead so that the first check in ParseAll sees a real token.
        Advance();
    }

    std::vector<Resource> ParseAll() {
        std::vector<Resource> resources;
        while (m_token.kind != TokenKind::End)
            resources.push_back(ParseResource());
        return resources;
    }

private:
    void Advance() { m_token = m_lexer.Next(); }

    void Expect(const std::string& punct) {
        if (m_token.kind != TokenKind::Punct || m_token.text != punct)
            m_lexer.Fail("expected '" + punct + "'");
        Advance();
    }

    // Consumes the token and returns true only on a match; otherwise m_token is left for the
    // caller.
    bool Accept(const std::string& punct) {
        if (m_token.kind == TokenKind::Punct && m_token.text == punct) {
            Advance();
            return true;
        }
        return false;
    }

    // Character constants count as numbers here, which is what lets "int32 'ICN#'" store four
    // characters.
    int64_t ExpectNumber(int64_t low, int64_t high) {
        if (m_token.kind != TokenKind::Number && m_token.kind != TokenKind::CharConstant)
            m_lexer.Fail("expected a number");
        int64_t value = m_token.number;
        if (value < low || value > high)
            m_lexer.Fail("number out of range: " + std::to_string(value));
        Advance();
        return value;
    }

    std::string ExpectText() {
        if (m_token.kind != TokenKind::Text)
            m_lexer.Fail("expected a quoted text");
        std::string text = m_token.text;
        Advance();
        return text;
    }

    std::string ExpectWord() {
        if (m_token.kind != TokenKind::Word)
            m_lexer.Fail("expected a word");
        std::string word = m_token.text;
        Advance();
        return word;
    }

    // After the id, a comma followed by a quoted text gives the name, optionally followed by a
    // comma and the attributes. A comma followed by a number gives the attributes directly.
    // Without these, hasName stays false and attributes stays 0.
    Resource ParseResource() {
        if (m_token.kind != TokenKind::Word || m_token.text != "resource")
            m_lexer.Fail("expected 'resource'");
        Advance();
        if (m_token.kind != TokenKind::CharConstant)
            m_lexer.Fail("expected the resource type as 'TYPE'");
        Resource resource;
        resource.type = static_cast<uint32_t>(m_token.number);
        Advance();
        Expect("(");
        // The range is that of int16_t, so an id of 40000 is refused rather than wrapped.
        resource.id = static_cast<int16_t>(ExpectNumber(-32768, 32767));
        if (Accept(",")) {
            if (m_token.kind == TokenKind::Text) {
                resource.hasName = true;
                resource.name = ExpectText();
                if (resource.name.size() > 255)
                    m_lexer.Fail("resource name longer than 255 bytes");
                if (Accept(","))
                    resource.attributes = static_cast<uint8_t>(ExpectNumber(0, 255));
            } else {
                resource.attributes = static_cast<uint8_t>(ExpectNumber(0, 255));
            }
        }
        Expect(")");
        Expect("{");
        while (!Accept("}"))
            ParseStatement(resource.data);
        return resource;
    }

    // A statement is a keyword, its operands and a closing ';'. Running out of tokens before '}'
    // is reported here, since ExpectWord would only complain about a missing word.
    void ParseStatement(std::vector<uint8_t>& data) {
        if (m_token.kind == TokenKind::End)
            m_lexer.Fail("resource without its closing '}'");
        std::string keyword = ExpectWord();
        if (keyword == "int8" || keyword == "int16" || keyword == "int32") {
            int bytes = keyword == "int8" ? 1 : keyword == "int16" ? 2 : 4;
            // Each width accepts both its signed and its unsigned range: int8 takes -128 to 255
            // and int16 -32768 to 65535. Negative values go out in two's complement by shifting
            // the 64-bit pattern, so int16 -3 becomes 0xFF 0xFD.
            int64_t low = -(int64_t(1) << (8 * bytes - 1));
            int64_t high = (int64_t(1) << (8 * bytes)) - 1;
            do {
                uint64_t value = static_cast<uint64_t>(ExpectNumber(low, high));
                for (int i = bytes - 1; i >= 0; --i)
                    data.push_back(static_cast<uint8_t>(value >> (8 * i)));
            } while (Accept(","));
        } else if (keyword == "pstring") {
            std::string text = ExpectText();
            if (text.size() > 255)
                m_lexer.Fail("pstring longer than 255 bytes");
            data.push_back(static_cast<uint8_t>(text.size()));
            data.insert(data.end(), text.begin(), text.end());
        } else if (keyword == "string") {
            std::string text = ExpectText();
            data.insert(data.end(), text.begin(), text.end());
        } else if (keyword == "align") {
            // Pads with zero bytes up to a multiple of the step, counted from the start of this
            // resource's data. After one byte, "align 2" adds one zero; nothing is added when the
            // size already fits.
            size_t step = static_cast<size_t>(ExpectNumber(1, 4096));
            while (data.size() % step != 0)
                data.push_back(0);
        } else if (keyword == "image") {
            ParseImage(data);
        } else {
            m_lexer.Fail("unknown statement '" + keyword + "'");
        }
        Expect(";");
    }

    // The picture is scaled before it is packed, so scale 2 on a 3-pixel-wide picture gives rows
    // of 6 pixels, still padded to 2 bytes.
    void ParseImage(std::vector<uint8_t>& data) {
        std::string file = ExpectText();
        std::string name = ExpectWord();
        std::string plane = ExpectWord();
        if (plane != "bits" && plane != "mask")
            m_lexer.Fail("expected 'bits' or 'mask'");
        int scale = 1;
        if (m_token.kind == TokenKind::Word && m_token.text == "scale") {
            Advance();
            scale = static_cast<int>(ExpectNumber(1, 8));
        }
        const std::map<std::string, resart::Image>& art = Art(file);
        auto found = art.find(name);
        if (found == art.end())
            m_lexer.Fail("no picture " + name + " in " + file);
        std::vector<uint8_t> bits = resart::PackBits(found->second.Scaled(scale), plane == "mask");
        data.insert(data.end(), bits.begin(), bits.end());
    }

    // The cache key is the file text as written in the source, so image statements naming the same
    // file share one read. Relative names are joined to baseDir, while empty or absolute ones are
    // used unchanged. An ArtError becomes a SourceError for the line being parsed.
    const std::map<std::string, resart::Image>& Art(const std::string& file) {
        auto cached = m_art.find(file);
        if (cached != m_art.end())
            return cached->second;
        std::string path = (file.empty() || file[0] == '/') ? file : m_baseDir + "/" + file;
        try {
            return m_art.emplace(file, resart::ReadArtFile(path)).first->second;
        } catch (const resart::ArtError& e) {
            m_lexer.Fail(path + ": " + e.what());
        }
    }

    Lexer m_lexer;
    std::string m_baseDir;
    Token m_token;
    std::map<std::string, std::map<std::string, resart::Image>> m_art;
};

} // namespace

// The Parser and its art cache live only for this call.
std::vector<Resource> ParseSource(const std::string& text, const std::string& baseDir) {
    return Parser(text, baseDir).ParseAll();
}

// Writes the four bytes of the type highest first, so 0x53545220 gives "STR ".
std::string TypeToString(uint32_t type) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((type >> shift) & 0xFF);
    return out;
}

} // namespace macrez
