/*
 * Turns the warnings that libqpdf collected for a document into a count of distinct repairs, and
 * spots an object lost through a damaged header. Take describes each warning by place and reason
 * and counts it only if no earlier call counted it. It records where each "expected n n obj"
 * warning placed an object's header. When a later warning says that object was not found after the
 * cross-reference table was rebuilt, it checks the input bytes at that offset. DescribeRepairs
 * joins the counts of two Take calls into one sentence.
 */
#include "RepairLog.h"

#include <qpdf/QPDFExc.hh>

#include <cctype>
#include <cstdio>
#include <cstring>

namespace standin {
namespace {

// The whole detail of a warning whose object, parsed by ObjectNamed, names the object whose header
// was missing at the warning's file position.
constexpr const char kHeaderExpected[] = "expected n n obj";
// Matched against the end of a detail whose start names the object, as in "object 4 0 not found in
// file after regenerating cross reference table".
constexpr const char kNotFoundAgain[] =
    " not found in file after regenerating cross reference table";
// Enough for an object's number and generation behind some blanks.
constexpr size_t kHeaderBytes = 64;

// Gives "object 4 0, offset 408: reason". The offset is added only when positive, and the detail
// stands alone when there is neither an object nor an offset.
std::string Described(const QPDFExc& warning) {
    std::string place = warning.getObject();
    if (warning.getFilePosition() > 0) {
        place += (place.empty() ? "" : ", ") + std::string("offset ") +
                 std::to_string(warning.getFilePosition());
    }
    return place.empty() ? warning.getMessageDetail() : place + ": " + warning.getMessageDetail();
}

// The object's number and generation from "object N G" at the start of the text.
bool ObjectNamed(const std::string& text, std::pair<int, int>* object) {
    int consumed = 0;
    // Both numbers must convert; text after the generation is allowed, so "object 4 0 (stream)"
    // still names 4 0.
    return std::sscanf(text.c_str(), "object %d %d%n", &object->first, &object->second,
                       &consumed) == 2 &&
           consumed > 0;
}

// The object that libqpdf did not find again once it rebuilt the cross-reference table.
bool ObjectNotFoundAgain(const std::string& detail, std::pair<int, int>* object) {
    // The detail must be longer than the suffix so that something is left to name the object, and
    // that remaining start must parse as "object N G".
    const size_t tail = std::strlen(kNotFoundAgain);
    return detail.size() > tail &&
           detail.compare(detail.size() - tail, tail, kNotFoundAgain) == 0 &&
           ObjectNamed(detail.substr(0, detail.size() - tail), object);
}

// PDF's white-space characters, NUL included.
bool IsPdfBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\0';
}

// Whether the bytes start, after blanks, with the object's number and generation as its header
// does ("4 0 obj"), whatever follows them.
bool StartsWithHeaderOf(const std::string& bytes, const std::pair<int, int>& object) {
    size_t at = 0;
    auto skipBlanks = [&] {
        const size_t from = at;
        while (at < bytes.size() && IsPdfBlank(bytes[at])) {
            ++at;
        }
        return at > from;
    };
    auto number = [&](int expected) {
        const size_t from = at;
        while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at]))) {
            ++at;
        }
        // The digits are compared as text with to_string, so a leading zero fails: "04 0 obj" does
        // not match object 4 0.
        return at > from && bytes.substr(from, at - from) == std::to_string(expected);
    };
    // Leading blanks are optional, but at least one blank must separate the number from the
    // generation; whatever follows, such as a damaged "ob", still matches.
    skipBlanks();
    return number(object.first) && skipBlanks() && number(object.second) &&
           (at == bytes.size() || !std::isdigit(static_cast<unsigned char>(bytes[at])));
}

} // namespace

RepairLog::Repairs RepairLog::Take(QPDF& pdf, const DocumentInput& input) {
    Repairs repairs;
    for (const QPDFExc& warning : pdf.getWarnings()) {
        const std::string described = Described(warning);
        // insert().second is false for a place and reason counted before, in this call or an
        // earlier one, so a repeat is not counted again; the first newly counted warning becomes
        // repairs.first.
        if (m_counted.insert(described).second && ++repairs.count == 1) {
            repairs.first = described;
        }
        std::pair<int, int> object;
        // A header warning only stores its offset, the latest one per object, and is never itself
        // a loss.
        if (warning.getMessageDetail() == kHeaderExpected &&
            ObjectNamed(warning.getObject(), &object)) {
            m_headerExpectedAt[object] = warning.getFilePosition();
            continue;
        }
        // Once an object is found lost, later ones are not examined, so m_lostObject keeps the
        // first.
        if (!m_lostObject.empty() || !ObjectNotFoundAgain(warning.getMessageDetail(), &object)) {
            continue;
        }
        const auto expected = m_headerExpectedAt.find(object);
        // The object counts as lost only when a header warning gave an offset and the bytes there
        // still start with its number and generation: for object 4 0 expected at 408, bytes "4 0
        // obk" qualify and "5 0 obj" do not.
        if (expected != m_headerExpectedAt.end() &&
            StartsWithHeaderOf(input.BytesAt(expected->second, kHeaderBytes), object)) {
            m_lostObject = "object " + std::to_string(object.first) + " " +
                           std::to_string(object.second) + ", offset " +
                           std::to_string(expected->second) + ": its header cannot be parsed";
        }
    }
    return repairs;
}

// For 1 repair at the open and 2 after, this gives "3 repairs that libqpdf made (1 at the open, 2
// to objects read after it)". The first repair is taken from atOpen whenever atOpen counted any.
std::string DescribeRepairs(const RepairLog::Repairs& atOpen, const RepairLog::Repairs& sinceOpen) {
    const int count = atOpen.count + sinceOpen.count;
    if (count == 0) {
        return "";
    }
    std::string made = "made to objects read after the open";
    if (sinceOpen.count == 0) {
        made = "made at the open";
    } else if (atOpen.count > 0) {
        made = "made (" + std::to_string(atOpen.count) + " at the open, " +
               std::to_string(sinceOpen.count) + " to objects read after it)";
    }
    return std::to_string(count) + (count == 1 ? " repair" : " repairs") + " that libqpdf " + made +
           "; the first: " + (atOpen.count > 0 ? atOpen : sinceOpen).first;
}

} // namespace standin
