/*
 * Tests GLIB_Exception's printing, detail parameters, code changes and copies, then the derived,
 * bad-alloc and fatal exception types. Narrow and Wide print through the stream operators. Widened
 * turns an ASCII expectation into its wide form, so each print case is checked in both widths from
 * one text. Tests that install a formatter put the previous one back at the end.
 */
#include "GLIB_BadAllocException.h"
#include "GLIB_DerivedException.h"
#include "GLIB_DetailMessageFormatter.h"
#include "GLIB_Exception.h"
#include "GLIB_FatalException.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Narrow(const GLIB_Exception& exception) {
    std::ostringstream stream;
    stream << exception;
    return stream.str();
}

std::wstring Wide(const GLIB_Exception& exception) {
    std::wostringstream stream;
    stream << exception;
    return stream.str();
}

// Each byte becomes one wide character, which only matches for ASCII text; every expected string
// here is ASCII.
std::wstring Widened(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

// Gives an exception with message, file and line whose only parameter sits at a chosen index.
GLIB_Exception WithParameter(unsigned int index, const char* text) {
    GLIB_Exception exception(1125005, "Incomplete UNC PathName", "GLIB_WinUtil", 40);
    exception.setDetailParameter(index, text);
    return exception;
}

struct PrintCase {
    const char* what;
    GLIB_Exception exception;
    const char* expected;
};

TEST(ExceptionPrint, WritesEachPresentPartInOrderInBothWidths) {
    // In these cases a part is left out when its message or file is empty or null, or when the
    // line is 0 or negative. The code always leads, and the parameters show up only inside the
    // localized message.
    const PrintCase cases[] = {
        {"default", GLIB_Exception(), "code = 0; localized Message = '( code = 0 )'"},
        {"all parts", GLIB_Exception(1158002, "M", "F", 549),
         "code = 1158002; developer-speak message = 'M'; source file = F; line number = 549; "
         "localized Message = '( code = 1158002 )'"},
        {"no message, no file, line 0", GLIB_Exception(1130012, "", "", 0),
         "code = 1130012; localized Message = '( code = 1130012 )'"},
        {"negative line", GLIB_Exception(1130012, static_cast<const char*>(nullptr), nullptr, -4),
         "code = 1130012; localized Message = '( code = 1130012 )'"},
        {"highest code", GLIB_Exception(4294967295u, L"w", "f.cpp", 1),
         "code = 4294967295; developer-speak message = 'w'; source file = f.cpp; "
         "line number = 1; localized Message = '( code = 4294967295 )'"},
        {"parameter 3 alone", WithParameter(3, "x"),
         "code = 1125005; developer-speak message = 'Incomplete UNC PathName'; source file = "
         "GLIB_WinUtil; line number = 40; localized Message = '( code = 1125005; param[3] = 'x' "
         ")'"},
    };
    for (const PrintCase& each : cases) {
        SCOPED_TRACE(each.what);
        EXPECT_EQ(Narrow(each.exception), each.expected);
        EXPECT_EQ(Wide(each.exception), Widened(each.expected));
    }
}

TEST(ExceptionPrint, NarrowFormShowsQuestionMarksForCharactersTheEncodingLacks) {
    // The test expects 0x4E2D to have no form in the narrow encoding, so the narrow message shows
    // a question mark there while the wide print keeps the character.
    const wchar_t message[] = {L'a', 0x4E2D, L'b', 0};
    GLIB_Exception exception(1125003, message, "F", 1);
    EXPECT_NE(Narrow(exception).find("developer-speak message = 'a?b'"), std::string::npos);
    EXPECT_EQ(exception.NMessage(), "a?b");
    EXPECT_NE(Wide(exception).find(message), std::wstring::npos);
}

GLIB_WString TaggedFormatter(uint32_t code, const GLIB_WStringVector& params) {
    return L"tag " + std::to_wstring(code) + L"/" + std::to_wstring(params.size());
}

GLIB_WString SilentFormatter(uint32_t, const GLIB_WStringVector&) {
    return GLIB_WString();
}

TEST(ExceptionPrint, LocalizedPartComesFromTheInstalledFormatterAndIsLeftOutWhenEmpty) {
    GLIB_Exception exception(1151008, "missing", "GLOB", 3);
    // Setting index 1 makes two parameters, so TaggedFormatter reports 1151008/2.
    exception.setDetailParameter(1u, "key");

    const auto previous = GLIB_DetailMessageFormatter::SetFormatter(TaggedFormatter);
    EXPECT_EQ(exception.getLocalizedFormattedMessage(), L"tag 1151008/2");
    EXPECT_EQ(Narrow(exception),
              "code = 1151008; developer-speak message = 'missing'; source file = GLOB; line "
              "number = 3; localized Message = 'tag 1151008/2'");
    // An empty formatted text drops the whole localized part, its separator included.
    GLIB_DetailMessageFormatter::SetFormatter(SilentFormatter);
    EXPECT_EQ(Narrow(exception),
              "code = 1151008; developer-speak message = 'missing'; source file = GLOB; line "
              "number = 3");
    GLIB_DetailMessageFormatter::SetFormatter(previous);
}

TEST(ExceptionParameters, SettingBeyondTheEndGrowsWithEmptyEntriesAndReadingDoesNot) {
    GLIB_Exception exception;
    // Setting index 3 on an empty list fills indexes 0 to 2 with empty texts.
    exception.setDetailParameter(3u, "d");
    ASSERT_EQ(exception.getDetailParameterCount(), 4u);
    EXPECT_EQ(exception.getDetailParameters(), (GLIB_WStringVector{L"", L"", L"", L"d"}));

    // Reading past the end returns an empty text and leaves the count at 4.
    EXPECT_EQ(exception.getDetailParameter(4), GLIB_WString());
    EXPECT_EQ(exception.getDetailParameterCount(), 4u);

    // A null narrow text is stored as an empty parameter.
    exception.setDetailParameter(1u, static_cast<const char*>(nullptr));
    exception.setDetailParameter(0u, GLIB_String("n"));
    exception.setDetailParameter(2u, GLIB_WString(L"w"));
    // Index 5 with four entries adds an empty entry at index 4 first.
    exception.setDetailParameter(5u, L"five");
    const std::list<GLIB_WString> expected = {L"n", L"", L"w", L"d", L"", L"five"};
    EXPECT_EQ(exception.getDetailParameterList(), expected);
}

TEST(ExceptionParameters, ConstructorsTakeParametersInOrder) {
    const std::vector<GLIB_String> narrowVector = {"a", "b"};
    const std::list<GLIB_String> narrowList = {"a", "b"};
    const GLIB_WStringVector wideVector = {L"a", L"b"};
    const std::list<GLIB_WString> wideList = {L"a", L"b"};
    // All four constructors, narrow or wide and vector or list, end with the same wide parameters,
    // message, file and line.
    const GLIB_Exception made[] = {
        GLIB_Exception(7, narrowVector, "m", "f", 1),
        GLIB_Exception(7, narrowList, "m", "f", 1),
        GLIB_Exception(7, wideVector, L"m", "f", 1),
        GLIB_Exception(7, wideList, L"m", "f", 1),
    };
    for (const GLIB_Exception& exception : made) {
        EXPECT_EQ(exception.getDetailParameters(), wideVector);
        EXPECT_EQ(exception.WMessage(), L"m");
        EXPECT_EQ(exception.WFile(), L"f");
        EXPECT_EQ(exception.line(), 1);
    }
}

TEST(ExceptionCode, ChangingTheCodeEmptiesWhatBelongsToTheOldOne) {
    GLIB_Exception exception(1130001, "encoder", "FILT", 9);
    exception.setDetailParameter(0u, "p");

    // Setting the code it already has keeps the message and the parameters.
    exception.setCode(1130001);
    EXPECT_EQ(exception.WMessage(), L"encoder");
    EXPECT_EQ(exception.getDetailParameterCount(), 1u);

    exception.setMessage(1130001, "same code");
    EXPECT_EQ(exception.WMessage(), L"same code");
    EXPECT_EQ(exception.getDetailParameterCount(), 1u);

    // setMessage with a new code keeps the new message but drops the parameters.
    exception.setMessage(1130002, L"other code");
    EXPECT_EQ(exception.code(), 1130002u);
    EXPECT_EQ(exception.WMessage(), L"other code");
    EXPECT_EQ(exception.getDetailParameterCount(), 0u);

    exception.setDetailParameter(0u, "q");
    // setCode with a new code empties both the message and the parameters.
    exception.setCode(1130004);
    EXPECT_EQ(exception.code(), 1130004u);
    EXPECT_EQ(exception.WMessage(), L"");
    EXPECT_EQ(exception.getDetailParameterCount(), 0u);

    // A null message reads back as an empty text.
    exception.setMessage(static_cast<const char*>(nullptr));
    EXPECT_STREQ(exception.message(), L"");
}

TEST(ExceptionCopy, CopiesAreDeepAndSelfAssignmentKeepsEverything) {
    GLIB_Exception original(1158005, "exists", "GFIL", 77);
    original.setDetailParameter(0u, "path");
    // The copy is changed after copying while the original keeps its message and parameter, so the
    // two share no storage.
    GLIB_Exception copy(original);
    copy.setMessage("changed");
    copy.setDetailParameter(0u, "other");
    EXPECT_EQ(original.WMessage(), L"exists");
    EXPECT_EQ(original.getDetailParameter(0), L"path");

    GLIB_Exception& alias = original;
    // Assigning through a reference to itself tests self-assignment, which must keep every part,
    // as the printed form and parameter show.
    original = alias;
    EXPECT_EQ(Narrow(original), Narrow(GLIB_Exception(original)));
    EXPECT_EQ(original.getDetailParameter(0), L"path");
}

TEST(DerivedException, IsCaughtByTheBaseAndOnlyByItsOwnTag) {
    GLIB_DerivedException<Tag_GFIL_Exception> fileFailure(1158002, "not found", "GFIL_Mac", 12);
    // The tagged type prints exactly as a base exception with the same fields.
    EXPECT_EQ(Narrow(fileFailure), Narrow(GLIB_Exception(1158002, "not found", "GFIL_Mac", 12)));

    bool caughtAsBase = false;
    try {
        throw fileFailure;
    } catch (const GLIB_Exception& exception) {
        caughtAsBase = exception.code() == 1158002;
    }
    EXPECT_TRUE(caughtAsBase);

    const char* caughtBy = "nobody";
    try {
        // The GFIL clause does not match an XCHG exception, so the second clause catches it.
        throw GLIB_DerivedException<Tag_XCHG_Exception>(1155001, "assertion", "XCHG", 1);
    } catch (const GLIB_DerivedException<Tag_GFIL_Exception>&) {
        caughtBy = "file library";
    } catch (const GLIB_DerivedException<Tag_XCHG_Exception>&) {
        caughtBy = "framework";
    }
    EXPECT_STREQ(caughtBy, "framework");
}

TEST(BadAllocException, PrintsSizeFileAndLineEachFollowedByABlank) {
    const GLIB_BadAllocException exception(32000, "GLIB_Globals", 71);
    std::ostringstream narrow;
    narrow << exception;
    // Each value is followed by a blank, and the whole text ends in a newline.
    EXPECT_EQ(narrow.str(), "size : 32000 file : GLIB_Globals line : 71 \n");
    std::wostringstream wide;
    wide << exception;
    EXPECT_EQ(wide.str(), L"size : 32000 file : GLIB_Globals line : 71 \n");

    const std::bad_alloc& standard = exception;
    // what() of the standard base part gives the same text as a plain std::bad_alloc.
    EXPECT_STREQ(standard.what(), std::bad_alloc().what());
}

TEST(FatalException, KeepsItsTextAndPrintsItInBothWidths) {
    const wchar_t text[] = {L'x', 0x4E2D, 0};
    const GLIB_FatalException exception(text);
    std::ostringstream narrow;
    narrow << exception;
    // The narrow form shows '?' for 0x4E2D, while the wide form keeps the character.
    EXPECT_EQ(narrow.str(), "x?");
    std::wostringstream wide;
    wide << exception;
    EXPECT_EQ(wide.str(), text);
}

} // namespace
