/*
 * Parses a viewer script, one command a line, into ScriptCommand values tagged with their line
 * numbers. ParseViewerScript cuts the text into lines, skipping a leading byte-order mark, blank
 * lines and lines whose first non-blank is '#'. SplitWords then breaks each remaining line into
 * words, and a single Parser turns those words into a ScriptAction. The Parser carries state from
 * line to line: documents opened and still open, whether the geometry dialog shows coordinates,
 * whether quit was seen, and whether an "expect alert" still waits for its action. Any rejection
 * throws LineError, which ParseViewerScript rethrows as a ViewerScriptError naming the source and
 * line.
 */
#include "ViewerScript.h"

#include "HostPageViewsGeometry.h"
#include "HostTables.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace standin {
namespace {

// The largest magnitude Number accepts, and the ceiling that DigitsValue saturates at for it.
constexpr long kLargestNumber = 1000000;
// QuoteScriptWord shows at most this many bytes of a word, then adds "..." after the closing
// quote.
constexpr size_t kLongestQuote = 80;

// A table of the words that one argument accepts, with what each stands for.
template <typename Value>
struct Choice {
    const char* word;
    Value value;
};

// Pick matches words and ListWords names them in array order, so error messages list them in this
// order.
const Choice<ScriptLayout> kLayouts[] = {{"single", ScriptLayout::kSinglePage},
                                         {"continuous", ScriptLayout::kContinuous},
                                         {"facing", ScriptLayout::kFacing}};
const Choice<ScriptBox> kBoxes[] = {{"media", ScriptBox::kMedia},
                                    {"crop", ScriptBox::kCrop},
                                    {"trim", ScriptBox::kTrim},
                                    {"art", ScriptBox::kArt},
                                    {"bleed", ScriptBox::kBleed}};
// The int values are what PickCommand and ApplyCommand carry.
const Choice<int> kUnits[] = {{"points", 0}, {"inches", 1}, {"centimeters", 2}, {"millimeters", 3}};
const Choice<int> kFieldLayouts[] = {{"offsets", 0}, {"coordinates", 1}};
const Choice<int> kRegions[] = {{"this", 0}, {"all", 1}, {"even", 2}, {"odd", 3}};
// Both field tables use the values 1 to 4. Which table a "type" line reads depends on the geometry
// dialog's field layout, as last set by "geometry fields".
const Choice<int> kOffsetFields[] = {{"width", 1}, {"height", 2}, {"x-offset", 3}, {"y-offset", 4}};
const Choice<int> kCoordinateFields[] = {{"right", 1}, {"top", 2}, {"left", 3}, {"bottom", 4}};
const Choice<ScriptHandle> kHandles[] = {{"left", ScriptHandle::kLeft},
                                         {"right", ScriptHandle::kRight},
                                         {"top", ScriptHandle::kTop},
                                         {"bottom", ScriptHandle::kBottom},
                                         {"top-left", ScriptHandle::kTopLeft},
                                         {"top-right", ScriptHandle::kTopRight},
                                         {"bottom-left", ScriptHandle::kBottomLeft},
                                         {"bottom-right", ScriptHandle::kBottomRight},
                                         {"inside", ScriptHandle::kInside}};

// Used only in the unknown-command message; ParseLine does not read it, so a new command has to be
// named here as well.
const char kCommandList[] = "open, close, front, layout, page, zoom, button, menu, geometry, trim,"
                            " drag, save, picture, print, fail, expect, quit";
const char kPrintList[] = "boxes, tool or drawing";

// Carries a rejection up from any depth of parsing to ParseViewerScript, which adds the source and
// line number.
struct LineError {
    std::string message;
};

[[noreturn]] void Reject(const std::string& message) {
    throw LineError{message};
}

// Words separated by blanks; a word in double quotes may hold blanks or be empty. No word holds
// a control byte: a file name or a text with one would be cut or misread later.
std::vector<std::string> SplitWords(const std::string& line) {
    // The whole line is checked before splitting, so a control byte is refused even inside quotes.
    // Tab passes here as a separator, and 0x7F counts as a control byte.
    for (const char c : line) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte == 0x7F) {
            Reject("a control byte (" + QuoteScriptWord(std::string(1, c)) +
                   ") may not stand in a script word");
        }
    }
    std::vector<std::string> words;
    size_t at = 0;
    while (at < line.size()) {
        const char c = line[at];
        if (c == ' ' || c == '\t') {
            ++at;
        } else if (c == '"') {
            // A quote inside an unquoted word, as in ab"c, never reaches this branch and stays an
            // ordinary byte of that word.
            const size_t close = line.find('"', at + 1);
            if (close == std::string::npos) {
                Reject("a quoted word has no closing quote");
            }
            words.push_back(line.substr(at + 1, close - at - 1));
            // A tab passes the first check as a blank, but inside quotes it would become part of a
            // word, so it is refused here.
            if (words.back().find('\t') != std::string::npos) {
                Reject("a control byte (" + QuoteScriptWord("\t") +
                       ") may not stand in a script word");
            }
            at = close + 1;
            // A closing quote must end the line or be followed by a blank, so "a"b is refused
            // rather than read as two words.
            if (at < line.size() && line[at] != ' ' && line[at] != '\t') {
                Reject("a quoted word must be followed by a blank");
            }
        } else {
            const size_t end = line.find_first_of(" \t", at);
            // substr with npos takes the rest of the line.
            words.push_back(line.substr(at, end == std::string::npos ? end : end - at));
            at = end == std::string::npos ? line.size() : end;
        }
    }
    return words;
}

template <typename Value, size_t N>
std::string ListWords(const Choice<Value> (&choices)[N]) {
    std::string list;
    for (size_t i = 0; i < N; ++i) {
        if (i > 0) {
            // {single, continuous, facing} gives "single, continuous or facing".
            list += i + 1 == N ? " or " : ", ";
        }
        list += choices[i].word;
    }
    return list;
}

template <typename Value, size_t N>
Value Pick(const std::string& what, const std::string& word, const Choice<Value> (&choices)[N]) {
    // The match is exact and case-sensitive; on no match, the message lists every accepted word.
    for (const Choice<Value>& choice : choices) {
        if (word == choice.word) {
            return choice.value;
        }
    }
    Reject(what + " is " + ListWords(choices) + ", not " + QuoteScriptWord(word));
}

// The value of the word's digits from `from` on (decimal, or hexadecimal for base 16), held at
// `ceiling` + 1 once it passes the ceiling, so that leading zeros cost nothing; -1 when the word
// holds no digit there or anything else.
long long DigitsValue(const std::string& word, size_t from, int base, long long ceiling) {
    // An empty tail, as with "-" alone, is no number.
    if (word.size() <= from) {
        return -1;
    }
    long long value = 0;
    for (size_t at = from; at < word.size(); ++at) {
        const char c = word[at];
        const int digit = c >= '0' && c <= '9'                 ? c - '0'
                          : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                               : -1;
        if (digit < 0) {
            return -1;
        }
        // Saturating at ceiling + 1 keeps the product from overflowing however long the word is,
        // while still failing the caller's range check. With ceiling 1000000,
        // "0000000000000000000005" gives 5 and "99999999999999999999" gives 1000001.
        value = std::min(value * base + digit, ceiling + 1);
    }
    return value;
}

// A whole number from `lowest` to the script's largest number.
long Number(const std::string& what, const std::string& word, long lowest) {
    // A leading minus is taken only when negatives are allowed; otherwise '-' reaches DigitsValue
    // as a non-digit and the word is refused. "-0" gives 0.
    const bool negative = lowest < 0 && !word.empty() && word[0] == '-';
    const long long magnitude = DigitsValue(word, negative ? 1 : 0, 10, kLargestNumber);
    const long long value = negative ? -magnitude : magnitude;
    // magnitude -1 means the word is no number. A saturated 1000001 fails the upper bound, or the
    // lower one as -1000001.
    if (magnitude < 0 || value > kLargestNumber || value < lowest) {
        Reject(what + " must be a whole number from " + std::to_string(lowest) + " to " +
               std::to_string(kLargestNumber) + ", not " + QuoteScriptWord(word));
    }
    return static_cast<long>(value);
}

// A zoom factor: digits with at most one decimal point, within the page view's zoom range, judged
// by its value however many digits it has.
double ZoomFactor(const std::string& word) {
    // Only digits and a single decimal point are allowed, so signs, exponents and words such as
    // "inf" are refused before strtod sees them. ".5" and "5." pass.
    const bool plain = !word.empty() &&
                       word.find_first_not_of("0123456789.") == std::string::npos &&
                       word.find('.') == word.rfind('.') && word != ".";
    const double factor = plain ? std::strtod(word.c_str(), nullptr) : 0;
    // A refused word reaches this test as factor 0 and must fail the range check like any
    // out-of-range value.
    if (!(factor >= kSmallestZoom && factor <= kLargestZoom)) {
        Reject("the zoom is fit or a factor from 1/65536 to below 32768, not " +
               QuoteScriptWord(word));
    }
    return factor;
}

// The host table of that name.
int HostTable(const std::string& word) {
    // Tries indexes 0 to 31. Indexes without a name are skipped, and the named ones make up the
    // list in the error message.
    constexpr int kTableIndexes = 32;
    std::string names;
    for (int index = 0; index < kTableIndexes; ++index) {
        const char* name = HostTableName(index);
        if (!name) {
            continue;
        }
        if (word == name) {
            return index;
        }
        names += std::string(names.empty() ? "" : ", ") + name;
    }
    Reject("the host table is one of " + names + ", not " + QuoteScriptWord(word));
}

// A host error: a positive 32-bit number, in decimal or in hexadecimal after "0x".
int32_t HostErrorNumber(const std::string& word) {
    // "0x" alone is not read as hexadecimal, so it fails as a decimal word; an uppercase "0X"
    // prefix is not recognised.
    const bool hex = word.size() > 2 && word.compare(0, 2, "0x") == 0;
    const long long value = DigitsValue(word, hex ? 2 : 0, hex ? 16 : 10, INT32_MAX);
    // 0 is refused, and so is any value past INT32_MAX, which DigitsValue reports as INT32_MAX +
    // 1.
    if (value < 1 || value > INT32_MAX) {
        Reject("the host error must be a number from 1 to 0x7fffffff, not " +
               QuoteScriptWord(word));
    }
    return static_cast<int32_t>(value);
}

// One Parser reads a whole script in order. Its document counts start from the documents already
// open when the script begins.
class Parser {
public:
    explicit Parser(int documentsOpen) : m_documents(documentsOpen), m_open(documentsOpen) {}

    // True when the last line read was "expect alert"; ends that expectation.
    bool TakeAlertExpected() {
        // ParseViewerScript calls this after every action other than "expect alert", so the flag
        // lasts exactly one line. It calls it once more at the end to catch a trailing "expect
        // alert".
        const bool expected = m_alertExpected;
        m_alertExpected = false;
        return expected;
    }

    // words is never empty here: blank and comment lines are skipped, and any other line yields at
    // least one word or is refused.
    ScriptAction ParseLine(const std::vector<std::string>& words) {
        const std::string& command = words[0];
        // Every line after quit is refused, whatever its command.
        if (m_quitSeen) {
            Reject("nothing may follow \"quit\"");
        }
        if (command == "open") {
            Expect(words, 2, "\"open\" takes the PDF file's path");
            // m_documents only grows, so document numbers count closed documents too; m_open is
            // what NeedDocument checks.
            ++m_documents;
            ++m_open;
            return OpenCommand{words[1]};
        }
        if (command == "close") {
            Expect(words, 1, "\"close\" takes nothing; it closes the front document");
            NeedDocument(command);
            // NeedDocument above keeps m_open from going below zero.
            --m_open;
            return CloseDocumentCommand{};
        }
        if (command == "picture") {
            Expect(words, 2, "\"picture\" takes the path of the PNG file to write");
            NeedDocument(command);
            return PictureCommand{words[1]};
        }
        if (command == "front") {
            Expect(words, 2, "\"front\" takes the number of an open document");
            // Script numbers are 1-based and command numbers 0-based, so "front 2" gives
            // FrontCommand{1}. Any number up to the count ever opened is accepted.
            const long document = Number("the document number", words[1], 1);
            if (document > m_documents) {
                Reject("document " + words[1] + " is not open here (" +
                       std::to_string(m_documents) + " opened)");
            }
            return FrontCommand{static_cast<int>(document - 1)};
        }
        if (command == "layout") {
            Expect(words, 2, "\"layout\" takes one of " + ListWords(kLayouts));
            NeedDocument(command);
            return LayoutCommand{Pick("the layout", words[1], kLayouts)};
        }
        if (command == "page") {
            Expect(words, 2, "\"page\" takes a page number");
            NeedDocument(command);
            // "page 1" becomes index 0; no upper page bound is checked here.
            return PageCommand{static_cast<int>(Number("the page", words[1], 1) - 1)};
        }
        if (command == "zoom") {
            Expect(words, 2, "\"zoom\" takes a factor or fit");
            NeedDocument(command);
            if (words[1] == "fit") {
                return ZoomCommand{true, 0};
            }
            return ZoomCommand{false, ZoomFactor(words[1])};
        }
        // button and menu need no open document.
        if (command == "button" || command == "menu") {
            Expect(words, 2,
                   "\"" + command + "\" takes the host name of the " +
                       (command == "button" ? "tool button" : "menu item"));
            if (command == "button") {
                return ButtonCommand{words[1]};
            }
            return MenuCommand{words[1]};
        }
        if (command == "geometry" || command == "trim") {
            return ParseDialogLine(
                command == "geometry" ? ScriptDialog::kGeometry : ScriptDialog::kTrim, words);
        }
        if (command == "drag") {
            Expect(words, 5,
                   "\"drag\" takes a box, where to grab it and the move right and down"
                   " in device units, e.g. \"drag trim left 10 0\"");
            NeedDocument(command);
            // Both moves may be negative, from -1000000 to 1000000.
            return DragCommand{
                Pick("the box", words[1], kBoxes), Pick("the grip", words[2], kHandles),
                static_cast<int>(Number("the move right", words[3], -kLargestNumber)),
                static_cast<int>(Number("the move down", words[4], -kLargestNumber))};
        }
        if (command == "save") {
            Expect(words, 2, "\"save\" takes the path to write the front document to");
            NeedDocument(command);
            return SaveCommand{words[1]};
        }
        if (command == "print") {
            Expect(words, 2, std::string("\"print\" takes ") + kPrintList);
            // "print tool" and "print drawing" need no open document; only "print boxes" does.
            if (words[1] == "tool") {
                return PrintToolCommand{};
            }
            if (words[1] == "drawing") {
                return PrintDrawingCommand{};
            }
            if (words[1] != "boxes") {
                Reject(std::string("\"print\" takes ") + kPrintList + ", not " +
                       QuoteScriptWord(words[1]));
            }
            NeedDocument(command);
            return PrintBoxesCommand{};
        }
        if (command == "fail") {
            Expect(words, 4,
                   "\"fail\" takes a host table, a selector and the host error that the"
                   " selector's next call raises, e.g. \"fail AcroView 170 0x40020007\"");
            // The selector is 0 or more. fail needs no open document.
            return FailCommand{HostTable(words[1]),
                               static_cast<int>(Number("the selector", words[2], 0)),
                               HostErrorNumber(words[3])};
        }
        if (command == "quit") {
            Expect(words, 1, "\"quit\" takes nothing");
            // quit may not be the action that an "expect alert" waits for.
            NoAlertExpected(command);
            m_quitSeen = true;
            return QuitCommand{};
        }
        if (command == "expect") {
            Expect(words, 2, "\"expect\" takes \"alert\": the next action shows an alert");
            if (words[1] != "alert") {
                Reject("\"expect\" takes \"alert\", not " + QuoteScriptWord(words[1]));
            }
            // Two "expect alert" lines in a row are refused.
            NoAlertExpected(command);
            m_alertExpected = true;
            return ExpectAlertCommand{};
        }
        Reject("unknown command " + QuoteScriptWord(command) + "; the commands are " +
               kCommandList);
    }

private:
    // Neither dialog command checks for an open document. words[0] is "geometry" or "trim", and
    // the verb decides how many further words are needed.
    ScriptAction ParseDialogLine(ScriptDialog dialog, const std::vector<std::string>& words) {
        const std::string name = words[0];
        const bool geometry = dialog == ScriptDialog::kGeometry;
        // The trim dialog has no box list and no field layout list.
        const char* const actions = geometry ? "box, unit, fields, type, apply, close or print"
                                             : "unit, type, apply, close or print";
        if (words.size() < 2) {
            Reject("\"" + name + "\" takes what to do in its dialog: " + actions);
        }
        const std::string& verb = words[1];
        const std::string command = name + " " + verb;
        if (verb == "box" || verb == "fields") {
            if (!geometry) {
                Reject("the trim dialog has no " +
                       std::string(verb == "box" ? "box list" : "field layout list"));
            }
            if (verb == "box") {
                Expect(words, 3, "\"" + command + "\" takes one of " + ListWords(kBoxes));
                return PickCommand{dialog, ScriptList::kBox,
                                   static_cast<int>(Pick("the box", words[2], kBoxes))};
            }
            Expect(words, 3, "\"" + command + "\" takes one of " + ListWords(kFieldLayouts));
            // Kept across lines: later "geometry type" lines read their field from the coordinate
            // names while this is set, and from the offset names otherwise. The trim dialog always
            // uses the offset names.
            m_geometryCoordinates = Pick("the field layout", words[2], kFieldLayouts) == 1;
            return PickCommand{dialog, ScriptList::kFieldLayout, m_geometryCoordinates ? 1 : 0};
        }
        if (verb == "unit") {
            Expect(words, 3, "\"" + command + "\" takes one of " + ListWords(kUnits));
            return PickCommand{dialog, ScriptList::kUnit, Pick("the unit", words[2], kUnits)};
        }
        if (verb == "type") {
            Expect(words, 4,
                   "\"" + command +
                       "\" takes a field and the text to type (in"
                       " quotes when it holds blanks or is empty)");
            const bool coordinates = geometry && m_geometryCoordinates;
            const int field = coordinates ? Pick("while the dialog shows coordinates, the field",
                                                 words[2], kCoordinateFields)
                                          : Pick("while the dialog shows offsets, the field",
                                                 words[2], kOffsetFields);
            return TypeCommand{dialog, field, words[3]};
        }
        if (verb == "apply") {
            Expect(words, 3, "\"" + command + "\" takes the pages: " + ListWords(kRegions));
            return ApplyCommand{dialog, Pick("the pages", words[2], kRegions)};
        }
        if (verb == "close" || verb == "print") {
            // Exactly the command and the verb, nothing after them.
            Expect(words, 2, "\"" + command + "\" takes nothing");
            if (verb == "close") {
                return CloseCommand{dialog};
            }
            return PrintDialogCommand{dialog};
        }
        Reject("unknown dialog action " + QuoteScriptWord(verb) + "; \"" + name + "\" takes " +
               actions);
    }

    static void Expect(const std::vector<std::string>& words, size_t count,
                       const std::string& usage) {
        // The count must be exact, and the usage text is the whole rejection message.
        if (words.size() != count) {
            Reject(usage);
        }
    }

    void NoAlertExpected(const std::string& command) const {
        if (m_alertExpected) {
            Reject("\"expect alert\" must be followed by an action, not \"" + command + "\"");
        }
    }

    void NeedDocument(const std::string& command) const {
        if (m_open == 0) {
            Reject("\"" + command + "\" needs an open document; none is open here");
        }
    }

    int m_documents; // opened, closed ones included
    int m_open;
    // Starts false, so until a "geometry fields" line the geometry dialog is taken to show
    // offsets.
    bool m_geometryCoordinates = false;
    bool m_quitSeen = false;
    bool m_alertExpected = false;
};

} // namespace

// Builds "source:line: message", or "source: message" when line is 0 or less.
ViewerScriptError::ViewerScriptError(const std::string& source, int line,
                                     const std::string& message)
    : std::runtime_error(source + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " +
                         message),
      m_line(line) {}

std::vector<ScriptCommand> ParseViewerScript(const std::string& text, const std::string& source,
                                             int documentsOpen) {
    std::vector<ScriptCommand> commands;
    Parser parser(documentsOpen);
    int lineNumber = 0;
    // Some editors start a UTF-8 file with a byte-order mark.
    static const char kByteOrderMark[] = "\xEF\xBB\xBF";
    // compare on text shorter than the mark simply fails to match, so short texts start at 0.
    size_t at = text.compare(0, 3, kByteOrderMark) == 0 ? 3 : 0;
    while (at < text.size()) {
        ++lineNumber;
        size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(at, end - at);
        // After the last line, at may pass text.size(), which ends the loop.
        at = end + 1;
        // Drops one trailing carriage return, so CRLF files parse like LF files.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const size_t first = line.find_first_not_of(" \t");
        // Blank and comment lines still count toward lineNumber, so later errors name the right
        // line.
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        try {
            std::vector<std::string> words = SplitWords(line);
            ScriptAction action = parser.ParseLine(words);
            // Clears a pending expectation once an action has followed it; the "expect alert" line
            // itself leaves the expectation set for the next line.
            if (!std::holds_alternative<ExpectAlertCommand>(action)) {
                parser.TakeAlertExpected();
            }
            commands.push_back(ScriptCommand{lineNumber, std::move(action)});
        } catch (const LineError& error) {
            throw ViewerScriptError(source, lineNumber, error.message);
        }
    }
    // A script ending on "expect alert" is refused at that line. commands is not empty here, since
    // that line was itself pushed.
    if (parser.TakeAlertExpected()) {
        throw ViewerScriptError(source, commands.back().line,
                                "\"expect alert\" must be followed by an action");
    }
    return commands;
}

std::string QuoteScriptWord(const std::string& word) {
    static const char kHex[] = "0123456789abcdef";
    std::string quoted = "\"";
    // Quote and backslash get a backslash, control bytes become \x and two lowercase hex digits (a
    // tab shows as \x09), and bytes from 0x80 up pass unchanged. Only the first 80 bytes are
    // shown.
    for (size_t i = 0; i < word.size() && i < kLongestQuote; ++i) {
        const unsigned char c = static_cast<unsigned char>(word[i]);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            quoted += "\\x";
            quoted += kHex[c >> 4];
            quoted += kHex[c & 0xF];
        } else {
            quoted += static_cast<char>(c);
        }
    }
    quoted += word.size() > kLongestQuote ? "\"..." : "\"";
    return quoted;
}

const char* ScriptDialogName(ScriptDialog dialog) {
    // Any dialog other than kGeometry is named trim.
    return dialog == ScriptDialog::kGeometry ? "geometry" : "trim";
}

} // namespace standin
