/*
 * Tests of the resource loaders. Strings, format strings, colours, cursors and pictures are looked
 * up first in the locale file and, where it lacks an id, in the plug-in's own resources. The main
 * fixture writes a German locale file under "Locale/" and initialises the locale before each test.
 * The cases check truncation to the buffer, the fallback text for an unknown id, the rejection of
 * locale format strings whose conversions differ from the ones the code passes, and the padding of
 * short colour records. A second fixture checks the shipped German test file.
 */
#include "XCHG_LocaleTestHost.h"

#include "XCHG_Utils.h"

#if GEOMETRY_FLAVOUR_WIN
#include "windows.h"
#else
#include "Carbon.h"
#endif

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// 1.0 in 16.16 fixed point; a full colour component is expected as this value.
constexpr ASFixed kOne = 0x10000;

// The locale file of these tests: a few strings, colours of every length, and format strings
// with the right and the wrong conversions.
XCHG_FixtureResources LocaleResources() {
    XCHG_FixtureResources resources;
    resources.strings = {
        {1010, "Anwenden"},
        {20024, "%s::%s hat eine Ausnahme: %s : Code %d"},
        {20026, "%s::%s hat eine Systemausnahme: %s"},
        {20027, "Kein Speicher %n"},
    };
    // The first word of each colour is its space and the rest are components from 0 to 255; 1004
    // has more words than the loader reads.
    resources.colours = {
        {1001, {1, 255, 128, 0, 0}},
        {1002, {1, 255, 128}},
        {1003, {7}},
        {1004, {2, 1, 2, 3, 4, 5, 6}},
    };
    return resources;
}

class XCHG_Loaders : public XCHG_LocaleTest {
protected:
    XCHG_Loaders() {
        WriteLocaleFile("Locale/", LocaleResources());
        InitializeLocale();
    }
};

struct StringCase {
    int32_t id;
    uint32_t size;
    const char* expected;
};

TEST_F(XCHG_Loaders, StringsFromTheLocaleThenThePlugin) {
    const StringCase cases[] = {
        {1010, 256, "Anwenden"},
        {1011, 256, "Page Geometry"},
        {4242, 256, "*** Unknown string ID: 4242 ***"},
        {1044, 10, "The follo"},
        {1010, 4, "Anw"},
        {4242, 10, "*** Unkno"},
        {1011, 1, ""},
    };
    for (const StringCase& c : cases) {
        // The byte past the given size is set to '#' so the last check catches a write beyond
        // size, terminator included; e.g. size 4 with "Anwenden" gives "Anw" plus NUL and leaves
        // buffer[4] as '#'.
        std::vector<char> buffer(c.size + 1, '#');
        EXPECT_EQ(XCHG_LoadString(c.id, buffer.data(), c.size), buffer.data());
        EXPECT_EQ(std::string(buffer.data()), c.expected) << c.id << " in " << c.size;
        EXPECT_EQ(buffer[c.size], '#') << c.id << " in " << c.size;
    }
}

TEST_F(XCHG_Loaders, FormatStringsOfTheLocaleNeedTheConversionsTheCodePasses) {
    const StringCase cases[] = {
        {20024, 256, "%s::%s hat eine Ausnahme: %s : Code %d"},
        {20026, 256, "%s::%s caught a system exception: "},
        {20027, 256,
         "Out of Memory\n\nTry to increase the amount of memory\ndedicated to this "
         "program"},
        {4242, 256, "*** Unknown string ID: 4242 ***"},
    };
    // One string of conversions per case: 20024 matches "sssd", so the locale text is kept; 20026
    // has one %s more than "ss" and 20027 has %n where none is allowed, so both fall back to the
    // plug-in's own text.
    const char* conversions[] = {"sssd", "ss", "", ""};
    for (size_t i = 0; i < std::size(cases); ++i) {
        char buffer[256];
        XCHG_LoadFormatString(cases[i].id, conversions[i], buffer, cases[i].size);
        EXPECT_STREQ(buffer, cases[i].expected) << cases[i].id;
    }
}

TEST(XCHG_FormatConversions, ExactlyTheGivenConversionsInOrder) {
    const struct {
        const char* format;
        const char* conversions;
        bool matches;
    } cases[] = {
        {"%s::%s caught an exception: %s : code %d", "sssd", true},
        {"%s::%s caught a system exception: ", "ss", true},
        {"100%% of %s", "s", true},
        {"%-8.8s %3d %i", "sdd", true},
        {"plain text", "", true},
        {"%s::%s", "sssd", false},
        {"%d::%s caught", "sd", false},
        {"%s %s %s %d %s", "sssd", false},
        {"%n", "", false},
        {"%*d", "d", false},
        {"%ld", "d", false},
        {"ends in %", "", false},
    };
    // By these cases, "%%" is literal and flags, width and precision are allowed, but %n, a '*'
    // width, a length modifier, a lone trailing '%', and too many, too few or reordered
    // conversions all fail.
    for (const auto& c : cases) {
        EXPECT_EQ(XCHG_FormatHasConversions(c.format, c.conversions), c.matches) << c.format;
    }
}

struct ColourCase {
    int32_t id;
    PDColorValueRec expected;
};

TEST_F(XCHG_Loaders, ColoursFromTheLocaleThenThePlugin) {
    // A component c becomes c * 65536 / 255 rounded to the nearest: 128 gives 32896.5 and so
    // 0x8081, 1 gives 0x0101, and 255 gives kOne.
    const ColourCase cases[] = {
        // five words: space and four components; 128 rounds to 0x8081
        {1001, {1, {kOne, 0x8081, 0, 0}}},
        // three words: space and two components, the others zero
        {1002, {1, {kOne, 0x8081, 0, 0}}},
        // one word: the space only
        {1003, {7, {0, 0, 0, 0}}},
        // seven words: only the first five are read
        {1004, {2, {0x0101, 0x0202, 0x0303, 0x0404}}},
        // the plug-in's own blue
        {1005, {1, {0, kOne, kOne, 0}}},
        // nowhere: a defined colour, all zero
        {4242, {0, {0, 0, 0, 0}}},
    };
    for (const ColourCase& c : cases) {
        // Every field starts at 99 or -1, so any field the loader leaves unset fails the
        // comparison; a missing id must clear them all to zero.
        PDColorValueRec colour{99, {-1, -1, -1, -1}};
        XCHG_LoadColor(c.id, &colour);
        EXPECT_EQ(colour.space, c.expected.space) << c.id;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(colour.value[i], c.expected.value[i]) << c.id << " component " << i;
        }
    }
}

TEST_F(XCHG_Loaders, CursorsOfThePluginAndNoneForAMissingId) {
    for (int32_t id : {1001, 1002, 1003, 1004, 1005}) {
        AVCursor* cursor = XCHG_LoadCursor(id);
        ASSERT_NE(cursor, nullptr) << id;
#if GEOMETRY_FLAVOUR_WIN
        const standin::WinCursorInfo info =
            standin::WinDescribeCursor(reinterpret_cast<HCURSOR>(cursor));
        EXPECT_FALSE(info.isIcon) << id;
        EXPECT_EQ(info.width, 32) << id;
#else
        // 'CURS': 16 rows of image and of mask, then the hot spot.
        EXPECT_EQ(GetHandleSize(reinterpret_cast<Handle>(cursor)), 68) << id;
#endif
    }
    EXPECT_EQ(XCHG_LoadCursor(4242), nullptr);
}

TEST_F(XCHG_Loaders, ButtonPicturesLoadAndAreFreed) {
#if GEOMETRY_FLAVOUR_WIN
    // The count of live bitmaps shows that each loaded picture makes one bitmap and
    // XCHG_DeleteIcon frees it.
    const int before = standin::WinLiveBitmaps();
#endif
    for (int32_t id : {1001, 1002}) {
        void* picture = XCHG_LoadIcon(id, true);
        ASSERT_NE(picture, nullptr) << id;
#if GEOMETRY_FLAVOUR_WIN
        EXPECT_EQ(standin::WinLiveBitmaps(), before + 1);
#endif
        XCHG_DeleteIcon(picture, true);
#if GEOMETRY_FLAVOUR_WIN
        EXPECT_EQ(standin::WinLiveBitmaps(), before);
#endif
    }
    EXPECT_EQ(XCHG_LoadIcon(4242, true), nullptr);
}

#if GEOMETRY_FLAVOUR_MAC
TEST_F(XCHG_Loaders, IconSuitesOfTheBoxes) {
    for (int32_t id : {2005, 2006, 2007, 2008, 2009}) {
        void* suite = XCHG_LoadIcon(id, false);
        ASSERT_NE(suite, nullptr) << id;
        EXPECT_EQ(standin::MacIconSuiteTypes(static_cast<IconSuiteRef>(suite)).size(), 2u) << id;
        XCHG_DeleteIcon(suite, false);
    }
    EXPECT_EQ(XCHG_LoadIcon(4242, false), nullptr);
}

TEST_F(XCHG_Loaders, TheCallersResourceFileIsCurrentAfterAFallBack) {
    // A second resource file opened after the plug-in's becomes current. Loading ids that only the
    // plug-in's file has must leave this file current afterwards.
    const std::string other = temp.File("Other");
    XCHG_WriteResourceFile(other, {{{1, "other"}}, {}});
    const SInt16 otherFile = standin::MacOpenResFileAtPath(other, fsRdPerm);
    ASSERT_NE(otherFile, -1);
    char buffer[256];
    EXPECT_STREQ(XCHG_LoadString(1011, buffer, sizeof buffer), "Page Geometry");
    EXPECT_EQ(CurResFile(), otherFile);
    PDColorValueRec colour;
    XCHG_LoadColor(1005, &colour);
    EXPECT_EQ(colour.space, 1);
    EXPECT_EQ(CurResFile(), otherFile);
    CloseResFile(otherFile);
}
#endif

class XCHG_ShippedLocale : public XCHG_LocaleTest {};

TEST_F(XCHG_ShippedLocale, TheGermanTestFileWinsWhereItHasAString) {
    // The shipped German file is copied into "Help/" under the locale name, beside rather than
    // under "Locale/"; on Mac its "._" AppleDouble companion is copied with it.
    const std::string shipped = GEOMETRY_TEST_LOCALE_FILE;
    mkdir((PluginFolder() + "Help").c_str(), 0700);
    XCHG_CopyFile(shipped, PluginFolder() + "Help/Geometry.DEU");
#if GEOMETRY_FLAVOUR_MAC
    const size_t slash = shipped.rfind('/');
    XCHG_CopyFile(shipped.substr(0, slash + 1) + "._" + shipped.substr(slash + 1),
                  PluginFolder() + "Help/._Geometry.DEU");
#endif
    InitializeLocale();
    const struct {
        int32_t id;
        const char* text;
    } cases[] = {{1010, "Anwenden"},        {1018, "Punkte"},        {20019, "Vestrala Fassung"},
                 {20028, "Talv Werkzeuge"}, {1011, "Page Geometry"}, {1019, "Inches"}};
    for (const auto& c : cases) {
        char buffer[256];
        EXPECT_STREQ(XCHG_LoadString(c.id, buffer, sizeof buffer), c.text) << c.id;
    }
}

TEST_F(XCHG_Loaders, TheVersionOfThePlugin) {
#if GEOMETRY_FLAVOUR_MAC
    // Makes the plug-in's resource file current before the version is read.
    UseResFile(gResFile);
#endif
    EXPECT_EQ(XCHG_VersionString(), "2.1.0.0");
}

} // namespace
