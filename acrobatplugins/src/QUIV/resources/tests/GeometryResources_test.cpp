// The plug-in's compiled resources, read through the flavour's stand-in as the plug-in reads
// them.
#include "StandInFaults.h"

#if GEOMETRY_FLAVOUR_MAC
#include "Carbon.h"
#include "UMAC_DialogWindow.h"
#else
#include "windows.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One expected string resource, found by its numeric id; the text is compared whole, with no
// trailing bytes allowed, and the same type serves the main file, the Mac-only extras and the test
// locale file.
struct StringCase {
    int id;
    const char* text;
};

// The complete string table of the main resource file; on Windows the number of strings read back
// must equal the number of entries here, so a string added to the resources needs an entry here
// too.
const StringCase kStrings[] = {
    {128, "The Talv Geometry plugin only works with the Acrobat Exchange program.  It will not "
          "run under Exchange LE."},
    {1010, "Apply"},
    {1011, "Page Geometry"},
    {1012, "Trim Box"},
    {1013, "Media Box"},
    {1014, "Crop Box"},
    {1015, "Trim Box"},
    {1016, "Art Box"},
    {1017, "Bleed Box"},
    {1018, "Points"},
    {1019, "Inches"},
    {1020, "Centimeters"},
    {1021, "Millimeters"},
    {1022, "To This Page"},
    {1023, "To All Pages"},
    {1024, "To Even Pages"},
    {1025, "To Odd Pages"},
    {1026, "Dimensions"},
    {1027, "Coordinates"},
    {1028, "Offsets"},
    {1029, "Box"},
    {1030, "Left"},
    {1031, "Width"},
    {1032, "Bottom"},
    {1033, "Height"},
    {1034, "X Offset"},
    {1035, "Y Offset"},
    {1036, "Right"},
    {1037, "Top"},
    {1038, "Region"},
    {1039, "Units"},
    {1040, "Trim Size"},
    {1041, "Offset"},
    {1042, "  X"},
    {1043, "  Y"},
    {1044, "The following fields do not contain valid numbers:"},
    {1045, "The following field does not contain a valid number:"},
    {1046, "The following fields are out of range:"},
    {1047, "The following field is out of range:"},
    {1048, "%s: from %s to %s %s"},
    {1049, "The page's box lies beyond the range that this dialog can hold. The selected fields "
           "show it cut short; type them anew to apply the box."},
    {1050, "There is no room on the tool bar for the Geometry tool buttons and no Tools menu to "
           "hold their menu items; the tools are not installed."},
    {1101, "Edit Page Geometry"},
    {1102, "Vestrala Zivezari Zoviza Tool"},
    {1107, "Vestrala Zivezari Zoviza"},
    {1108, "Vestrala Zivezari Zoviza..."},
    {1109, "Zivezari Zoviza v2.1"},
    {20019, "Vestrala Version"},
    {20024, "%s::%s caught an exception: %s : code %d"},
    {20026, "%s::%s caught a system exception: "},
    {20027, "Out of Memory\n\nTry to increase the amount of memory\ndedicated to this program"},
    {20028, "Talv Tools"},
};

// Five signed 16-bit words in resource order; the Mac tests decode them big-endian and the Windows
// tests little-endian, so one table serves both.
struct ColourCase {
    int id;
    int space, red, green, blue, fourth;
};

// MediaBox red, CropBox green, TrimBox blue, ArtBox magenta, BleedBox cyan.
const ColourCase kColours[] = {{1001, 1, 0, 255, 0, 0},
                               {1002, 1, 255, 0, 0, 0},
                               {1003, 1, 0, 0, 255, 0},
                               {1004, 1, 255, 0, 255, 0},
                               {1005, 1, 0, 255, 255, 0}};

// The test locale file's strings.
const StringCase kLocaleStrings[] = {
    {1010, "Anwenden"},
    {1018, "Punkte"},
    {1046, "Die folgenden Felder liegen ausserhalb des Bereichs:"},
    {1047, "Das folgende Feld liegt ausserhalb des Bereichs:"},
    {1048, "%s: von %s bis %s %s"},
    {1049,
     "Der Seitenrahmen liegt ausserhalb des Bereichs, den dieser Dialog fassen kann. Die "
     "markierten Felder zeigen ihn gekuerzt; geben Sie sie neu ein, um den Rahmen anzuwenden."},
    {1050, "Die Werkzeugleiste hat keinen Platz fuer die Geometrie-Knoepfe, und es gibt kein "
           "Werkzeuge-Menue fuer ihre Menuepunkte; die Werkzeuge werden nicht eingerichtet."},
    {20019, "Vestrala Fassung"},
    {20028, "Talv Werkzeuge"}};

// Cursor ids present in both flavours; the Windows test also requires id 1006 to be absent.
const int kCursors[] = {1001, 1002, 1003, 1004, 1005};
// Ids of the button and box images: on the Mac they are icon families with 32×32 and 16×16 one-bit
// masks, on Windows 18×18 bitmaps; 2007 is also the picture of item 17 in dialog 128.
const int kPictures[] = {1001, 1002, 2005, 2006, 2007, 2008, 2009};

#if GEOMETRY_FLAVOUR_MAC

constexpr ResType kString = 0x53545220;        // 'STR '
constexpr ResType kColour = 0x5044434C;        // 'PDCL'
constexpr ResType kCursor = 0x43555253;        // 'CURS'
constexpr ResType kSmallIconList = 0x5349434E; // 'SICN'
constexpr ResType kPicture = 0x50494354;       // 'PICT'
constexpr ResType kVersion = 0x76657273;       // 'vers'

// Reads the signed big-endian 16-bit word at byte offset at, with no bounds check, so callers
// check the size first; bytes 00 FF give 255, and bytes FF FF give -1 through the int16_t cast.
int Word(Handle h, int at) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(*h);
    return static_cast<int16_t>((bytes[at] << 8) | bytes[at + 1]);
}

// Reads a length-prefixed string: the byte at offset at gives the count and the characters follow,
// so bytes 05 'A' 'p' 'p' 'l' 'y' give "Apply".
std::string Pascal(Handle h, int at) {
    return std::string(*h + at + 1, static_cast<size_t>(static_cast<unsigned char>((*h)[at])));
}

// Each test gets the resource file opened in SetUp and closed in TearDown, so lookups never see a
// file left open by an earlier test.
class GeometryResources : public ::testing::Test {
protected:
    // ASSERT_NE in SetUp ends the test before its body runs when the file cannot be opened.
    void SetUp() override {
        m_file = standin::MacOpenResFileAtPath(GEOMETRY_RESOURCE_FILE, fsRdPerm);
        ASSERT_NE(m_file, -1) << GEOMETRY_RESOURCE_FILE;
    }
    // The window is disposed only when a test called Create, since m_dialog holds no window before
    // that.
    void TearDown() override {
        if (m_dialog.GetWindow())
            DisposeWindow(m_dialog.GetWindow());
        CloseResFile(m_file);
    }
    // A missing item is recorded as a non-fatal failure and yields a default MacControlInfo, so
    // the caller's checks fail rather than dereference a null control.
    standin::MacControlInfo Item(SInt16 index) {
        ControlRef control = m_dialog.GetControlByIndex(index);
        EXPECT_NE(control, nullptr) << "item " << index;
        return control ? standin::MacDescribeControl(control) : standin::MacControlInfo{};
    }

    // -1 is the value SetUp tests for as a failed open.
    ResFileRefNum m_file = -1;
    UMAC_DialogWindow m_dialog;
};

// Strings only the Mac flavour has.
const StringCase kMacStrings[] = {{1111, "Zivezari Zoviza"}};

// The handle size must be exactly one length byte plus the text, for example 6 bytes for "Apply",
// so padding or a terminator would fail.
TEST_F(GeometryResources, EveryStringHasItsText) {
    std::vector<StringCase> strings(std::begin(kStrings), std::end(kStrings));
    strings.insert(strings.end(), std::begin(kMacStrings), std::end(kMacStrings));
    for (const StringCase& c : strings) {
        Handle h = Get1Resource(kString, static_cast<ResID>(c.id));
        ASSERT_NE(h, nullptr) << c.id;
        EXPECT_EQ(GetHandleSize(h), 1 + static_cast<SInt32>(std::string(c.text).size())) << c.id;
        EXPECT_EQ(Pascal(h, 0), c.text) << c.id;
    }
}

// Ten bytes on disk are exactly five words; for id 1001 the expected bytes are 00 01 00 00 00 FF
// 00 00 00 00.
TEST_F(GeometryResources, BoxColoursAreFiveBigEndianWords) {
    for (const ColourCase& c : kColours) {
        Handle h = Get1Resource(kColour, static_cast<ResID>(c.id));
        ASSERT_NE(h, nullptr) << c.id;
        ASSERT_EQ(GetResourceSizeOnDisk(h), 10) << c.id;
        EXPECT_EQ((std::vector<int>{Word(h, 0), Word(h, 2), Word(h, 4), Word(h, 6), Word(h, 8)}),
                  (std::vector<int>{c.space, c.red, c.green, c.blue, c.fourth}))
            << c.id;
    }
}

// 68 bytes are the 32-byte image, the 32-byte mask and the hot spot's two words at offsets 64 and
// 66, both 8 here. Mask row 8 starts at byte 32 + 8 × 2 = 48, so byte 49 holds columns 8 to 15 and
// its top bit 0x80 is column 8, the hot spot's own pixel.
TEST_F(GeometryResources, CursorsHaveTheirHotSpotInTheMiddle) {
    for (int id : kCursors) {
        Handle h = Get1Resource(kCursor, static_cast<ResID>(id));
        ASSERT_NE(h, nullptr) << id;
        ASSERT_EQ(GetResourceSizeOnDisk(h), 68) << id;
        EXPECT_EQ(Word(h, 64), 8) << id;
        EXPECT_EQ(Word(h, 66), 8) << id;
        const auto* bits = reinterpret_cast<const unsigned char*>(*h);
        EXPECT_TRUE(bits[32 + 8 * 2 + 1] & 0x80) << id << ": the hot spot is inside the mask";
    }
}

// Each suite must hold exactly the large and the small one-bit mask data, nothing in colour; 256
// bytes are a 32×32 one-bit image plus its mask (128 + 128), and 64 bytes are a 16×16 image plus
// mask (32 + 32).
TEST_F(GeometryResources, IconFamiliesOfTheButtonsAndBoxes) {
    for (int id : kPictures) {
        IconSuiteRef suite = nullptr;
        ASSERT_EQ(GetIconSuite(&suite, static_cast<SInt16>(id), kSelectorAllAvailableData), noErr)
            << id;
        EXPECT_EQ(standin::MacIconSuiteTypes(suite),
                  (std::vector<ResType>{kLarge1BitMask, kSmall1BitMask}))
            << id;
        Handle large = nullptr, small = nullptr;
        GetIconFromSuite(&large, suite, kLarge1BitMask);
        GetIconFromSuite(&small, suite, kSmall1BitMask);
        EXPECT_EQ(GetHandleSize(large), 256) << id;
        EXPECT_EQ(GetHandleSize(small), 64) << id;
        // Passing true disposes the icon data along with the suite, so nothing loaded by
        // GetIconSuite stays behind between ids.
        DisposeIconSuite(suite, true);
    }
    // A small-icon list of 32 bytes holds exactly one 16×16 one-bit image.
    for (int id : {1001, 1002}) {
        Handle h = Get1Resource(kSmallIconList, static_cast<ResID>(id));
        ASSERT_NE(h, nullptr) << id;
        EXPECT_EQ(GetHandleSize(h), 32) << id;
        ReleaseResource(h);
    }
}

// The picture's first word must equal its whole handle size and its last byte must be 0xFF; the
// version string sits at offset 6, after the four version bytes and the two-byte region code.
TEST_F(GeometryResources, AboutPicturesAndVersion) {
    for (int id = 20015; id <= 20018; ++id) {
        Handle h = Get1Resource(kPicture, static_cast<ResID>(id));
        ASSERT_NE(h, nullptr) << id;
        EXPECT_EQ(Word(h, 0), GetHandleSize(h)) << id << ": the picture's own size word";
        EXPECT_EQ(static_cast<unsigned char>((*h)[GetHandleSize(h) - 1]), 0xFF) << id;
    }
    Handle version = Get1Resource(kVersion, 1);
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(Pascal(version, 6), "2.1.0.0");
}

// One expected dialog item: its 1-based item index, its kind, its text and, for pop-up menus, its
// entries in order (empty otherwise).
struct MacItemCase {
    SInt16 item;
    standin::MacControlKind kind;
    const char* text;
    std::vector<std::string> entries;
};

// Only the listed indexes are checked, so unlisted items may be anything. An ASSERT here ends only
// this helper, not the calling test.
void ExpectItems(UMAC_DialogWindow& dialog, const std::vector<MacItemCase>& items) {
    for (const MacItemCase& c : items) {
        ControlRef control = dialog.GetControlByIndex(c.item);
        ASSERT_NE(control, nullptr) << "item " << c.item;
        const standin::MacControlInfo info = standin::MacDescribeControl(control);
        EXPECT_EQ(info.kind, c.kind) << "item " << c.item;
        EXPECT_EQ(info.text, c.text) << "item " << c.item;
        EXPECT_EQ(info.menuItems, c.entries) << "item " << c.item;
    }
}

using K = standin::MacControlKind;
// The order matches string ids 1022 to 1025, as kUnits matches 1018 to 1021.
const std::vector<std::string> kApplyTo = {"To This Page", "To All Pages", "To Even Pages",
                                           "To Odd Pages"};
const std::vector<std::string> kUnits = {"Points", "Inches", "Centimeters", "Millimeters"};

// Items 12, 15 and 16 are not checked; item 17 must show picture 2007, one of kPictures.
TEST_F(GeometryResources, PageGeometryDialogItemsAreNumberedAsTheDialogUsesThem) {
    m_dialog.Create(128);
    ASSERT_NE(m_dialog.GetWindow(), nullptr);
    EXPECT_EQ(standin::MacDescribeWindow(m_dialog.GetWindow()).title, "Page Geometry");
    ExpectItems(
        m_dialog,
        {{1, K::PushButton, "Apply", {}},
         {2, K::EditText, "", {}},
         {3, K::EditText, "", {}},
         {4, K::EditText, "", {}},
         {5, K::EditText, "", {}},
         {6, K::Resource, "", kApplyTo},
         {7, K::Resource, "", kUnits},
         {8, K::StaticText, "Width", {}},
         {9, K::StaticText, "Height", {}},
         {10, K::StaticText, "X Offset", {}},
         {11, K::StaticText, "Y Offset", {}},
         {13, K::Resource, "", {"Media Box", "Crop Box", "Trim Box", "Art Box", "Bleed Box"}},
         {14, K::Resource, "", {"Offsets", "Coordinates"}},
         {17, K::Icon, "", {}}});
    EXPECT_EQ(Item(17).contentResID, 2007) << "the TrimBox picture, the default box";
}

// Items 3 and 4 are left unchecked; a control at index 15 must not exist.
TEST_F(GeometryResources, TrimDialogItems) {
    m_dialog.Create(130);
    ASSERT_NE(m_dialog.GetWindow(), nullptr);
    EXPECT_EQ(standin::MacDescribeWindow(m_dialog.GetWindow()).title, "Trim Box");
    ExpectItems(m_dialog, {{1, K::PushButton, "Apply", {}},
                           {2, K::EditText, "", {}},
                           {5, K::EditText, "", {}},
                           {6, K::Resource, "", kApplyTo},
                           {7, K::Resource, "", kUnits}});
    EXPECT_EQ(m_dialog.GetControlByIndex(15), nullptr);
}

// Item 7 must show picture 20015, and so on up to item 10 with 20018, the same pictures
// AboutPicturesAndVersion checks.
TEST_F(GeometryResources, AboutBoxHasTheVersionLineAndFourPictures) {
    m_dialog.Create(20000);
    ASSERT_NE(m_dialog.GetWindow(), nullptr);
    EXPECT_EQ(Item(1).kind, K::StaticText);
    for (SInt16 item = 7; item <= 10; ++item) {
        EXPECT_EQ(Item(item).kind, K::Picture) << item;
        EXPECT_EQ(Item(item).contentResID, 20015 + item - 7) << item;
    }
}

// The locale file is opened directly, without the main file; id 1011 must be missing, so
// untranslated strings have to come from elsewhere.
TEST(GeometryTestLocale, HoldsOnlyItsTranslatedStrings) {
    const ResFileRefNum file = standin::MacOpenResFileAtPath(GEOMETRY_TEST_LOCALE_FILE, fsRdPerm);
    ASSERT_NE(file, -1) << GEOMETRY_TEST_LOCALE_FILE;
    for (const StringCase& c : kLocaleStrings) {
        Handle h = Get1Resource(kString, static_cast<ResID>(c.id));
        ASSERT_NE(h, nullptr) << c.id;
        EXPECT_EQ(Pascal(h, 0), c.text) << c.id;
    }
    EXPECT_EQ(Get1Resource(kString, 1011), nullptr);
    CloseResFile(file);
}

// The resources are the files' resource forks; their data forks are empty.
TEST(GeometryTestLocale, ResourceFilesHaveAnEmptyDataFork) {
    for (const char* path : {GEOMETRY_RESOURCE_FILE, GEOMETRY_TEST_LOCALE_FILE}) {
        // Opening with ios::ate places the read position at the end, so tellg gives the file's
        // byte size.
        std::ifstream data(path, std::ios::binary | std::ios::ate);
        ASSERT_TRUE(data) << path;
        EXPECT_EQ(data.tellg(), 0) << path;
    }
}

// The path is turned into the colon-separated form by adding the volume name in front and
// replacing each '/', so "/tmp/a" ends as "<volume>:tmp:a".
TEST(GeometryTestLocale, IsALocaleFileByTypeAndCreator) {
    std::string macPath = std::string("Macintosh HD") + GEOMETRY_TEST_LOCALE_FILE;
    std::replace(macPath.begin(), macPath.end(), '/', ':');
    // Str255 holds at most 255 characters after its length byte, so longer paths cannot be passed.
    ASSERT_LT(macPath.size(), 256u);
    Str255 name;
    name[0] = static_cast<unsigned char>(macPath.size());
    std::memcpy(name + 1, macPath.data(), macPath.size());
    FSSpec spec;
    // With volume and directory both 0, FSMakeFSSpec resolves the name as a full path.
    ASSERT_EQ(FSMakeFSSpec(0, 0, name, &spec), noErr) << macPath;
    FInfo info;
    ASSERT_EQ(FSpGetFInfo(&spec, &info), noErr);
    EXPECT_EQ(info.fdType, 0x4C414E47u);    // 'LANG'
    EXPECT_EQ(info.fdCreator, 0x4341524Fu); // 'CARO'
}

#else // the Windows flavour

// The resource file is loaded as a module for each test and freed in TearDown; every lookup goes
// through m_module.
class GeometryResources : public ::testing::Test {
protected:
    void SetUp() override {
        m_module = standin::WinLoadResourceModule(GEOMETRY_RESOURCE_FILE);
        ASSERT_NE(m_module, nullptr) << GEOMETRY_RESOURCE_FILE;
    }
    void TearDown() override { FreeLibrary(m_module); }

    // Finds dialog id by integer resource name and parses the raw template; a missing or
    // unparsable dialog is only a non-fatal failure, and the template is returned as the parse
    // left it, so the caller's field checks fail.
    standin::WinDialogTemplate Dialog(int id) {
        HRSRC found = FindResourceA(m_module, MAKEINTRESOURCEA(id), RT_DIALOG);
        EXPECT_NE(found, nullptr) << id;
        standin::WinDialogTemplate dialog;
        EXPECT_TRUE(standin::WinParseDialogTemplate(LockResource(LoadResource(m_module, found)),
                                                    SizeofResource(m_module, found), &dialog));
        return dialog;
    }

    HMODULE m_module = nullptr;
};

// The string table as windres itself reads the compiled file back.
std::map<int, std::string> StringsReadByWindres() {
    // mkdtemp rewrites the XXXXXX in this array in place, so it must be a writable buffer; if it
    // fails, the empty map makes the caller's size check fail.
    char folder[] = "/tmp/geometry_res_XXXXXX";
    if (!mkdtemp(folder))
        return {};
    const std::string script = std::string(folder) + "/back.rc";
    // windres, given a compiled file and an .rc output, writes the resources back out as script
    // text.
    const std::string command =
        std::string("x86_64-w64-mingw32-windres -i ") + GEOMETRY_RESOURCE_FILE + " -o " + script;
    std::map<int, std::string> strings;
    // If the command fails the map stays empty; the cleanup below still runs, and removing a file
    // that was never written simply fails.
    if (std::system(command.c_str()) == 0) {
        std::ifstream in(script);
        // Entries read: two blanks, the id, a comma, a blank and the quoted text.
        for (std::string line; std::getline(in, line);) {
            // A line qualifies only if it starts with two blanks, a run of digits from column 2
            // ends exactly at ', "', and it ends in a quote; for `  1010, "Apply"` the comma is at
            // 6, and the first non-digit from column 2 is also at 6.
            const size_t comma = line.find(", \"");
            if (line.rfind("  ", 0) != 0 || comma == std::string::npos || line.back() != '"' ||
                line.find_first_not_of("0123456789", 2) != comma)
                continue;
            std::string text;
            // The text starts three characters past the comma and drops the closing quote: with
            // size 15 and comma 6, substr(9, 5) is "Apply".
            const std::string quoted = line.substr(comma + 3, line.size() - comma - 4);
            for (size_t i = 0; i < quoted.size(); ++i) {
                if (quoted[i] != '\\' || i + 1 == quoted.size()) {
                    text += quoted[i];
                    continue;
                }
                const char escaped = quoted[++i];
                text += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
            }
            // The id is the digits between column 2 and the comma; a repeated id overwrites the
            // earlier text.
            strings[std::stoi(line.substr(2, comma - 2))] = text;
        }
    }
    std::remove(script.c_str());
    // std::remove also removes an empty directory, which the folder is once the script is gone.
    std::remove(folder);
    return strings;
}

// Each string must agree three ways: the count read back by windres, the length LoadStringA
// returns (without the terminator), and the text itself. A string of 256 characters or more would
// be cut short by the buffer and fail the length check.
TEST_F(GeometryResources, EveryStringHasItsText) {
    const std::map<int, std::string> windres = StringsReadByWindres();
    EXPECT_EQ(windres.size(), sizeof kStrings / sizeof kStrings[0]) << "no other strings";
    for (const StringCase& c : kStrings) {
        char buffer[256];
        EXPECT_EQ(LoadStringA(m_module, static_cast<UINT>(c.id), buffer, sizeof buffer),
                  static_cast<int>(std::string(c.text).size()))
            << c.id;
        EXPECT_STREQ(buffer, c.text) << c.id;
        auto read = windres.find(c.id);
        ASSERT_NE(read, windres.end()) << c.id;
        EXPECT_EQ(read->second, c.text) << c.id;
    }
}

// Each word is low byte first and cast to int16_t, so 255 is stored as FF 00 and 0xFFFF would read
// as -1.
TEST_F(GeometryResources, BoxColoursAreFiveLittleEndianWords) {
    for (const ColourCase& c : kColours) {
        HRSRC found = FindResourceA(m_module, MAKEINTRESOURCEA(c.id), "PDCL");
        ASSERT_NE(found, nullptr) << c.id;
        ASSERT_EQ(SizeofResource(m_module, found), 10u) << c.id;
        const auto* b = static_cast<const uint8_t*>(LockResource(LoadResource(m_module, found)));
        std::vector<int> words;
        for (int i = 0; i < 5; ++i)
            words.push_back(static_cast<int16_t>(b[2 * i] | (b[2 * i + 1] << 8)));
        EXPECT_EQ(words, (std::vector<int>{c.space, c.red, c.green, c.blue, c.fourth})) << c.id;
    }
}

// Windows cursors are 32×32 with the hot spot at (16, 16); loading id 1006 must fail.
TEST_F(GeometryResources, CursorsAre32By32WithTheHotSpotInTheMiddle) {
    for (int id : kCursors) {
        HCURSOR cursor = LoadCursorA(m_module, MAKEINTRESOURCEA(id));
        ASSERT_NE(cursor, nullptr) << id;
        const standin::WinCursorInfo info = standin::WinDescribeCursor(cursor);
        EXPECT_EQ(info.width, 32) << id;
        EXPECT_EQ(info.height, 32) << id;
        EXPECT_EQ(info.hotX, 16) << id;
        EXPECT_EQ(info.hotY, 16) << id;
    }
    EXPECT_EQ(LoadCursorA(m_module, MAKEINTRESOURCEA(1006)), nullptr);
}

// Every button and box image must be 18×18 and the about bitmap 20015 34×26, all at 4 bits per
// pixel; 20016 to 20018 are not checked here.
TEST_F(GeometryResources, BitmapsOfTheButtonsBoxesAndAboutBox) {
    struct BitmapCase {
        int id;
        LONG width, height;
    };
    std::vector<BitmapCase> cases;
    for (int id : kPictures)
        cases.push_back({id, 18, 18});
    cases.push_back({20015, 34, 26});
    for (const BitmapCase& c : cases) {
        HBITMAP bitmap = LoadBitmapA(m_module, MAKEINTRESOURCEA(c.id));
        ASSERT_NE(bitmap, nullptr) << c.id;
        BITMAP info{};
        GetObjectA(bitmap, sizeof info, &info);
        EXPECT_EQ(info.bmWidth, c.width) << c.id;
        EXPECT_EQ(info.bmHeight, c.height) << c.id;
        EXPECT_EQ(info.bmBitsPixel, 4) << c.id << ": 16 colours";
        DeleteObject(bitmap);
    }
}

// One expected control: its id, its class as the predefined atom or as a name, its caption and its
// rectangle in dialog units.
struct ControlCase {
    DWORD id;
    WORD classNumber;
    const wchar_t* className;
    const wchar_t* caption;
    SHORT x, y, cx, cy;
};

// Controls are compared by position, so the template's order and exact count matter. A class given
// by name is uppercased for ASCII letters only, so "Edit" matches "EDIT", while a class given by
// atom must equal classNumber.
void ExpectControls(const standin::WinDialogTemplate& dialog,
                    const std::vector<ControlCase>& controls) {
    ASSERT_EQ(dialog.items.size(), controls.size());
    for (size_t i = 0; i < controls.size(); ++i) {
        const standin::WinDialogItemTemplate& item = dialog.items[i];
        const ControlCase& c = controls[i];
        EXPECT_EQ(item.id, c.id) << i;
        std::wstring className = item.windowClass.text;
        for (wchar_t& ch : className)
            ch = (ch >= L'a' && ch <= L'z') ? static_cast<wchar_t>(ch - 32) : ch;
        EXPECT_TRUE(item.windowClass.isNumber ? item.windowClass.number == c.classNumber
                                              : className == c.className)
            << c.id;
        EXPECT_EQ(item.title.text, c.caption) << c.id;
        EXPECT_EQ((std::vector<SHORT>{item.x, item.y, item.cx, item.cy}),
                  (std::vector<SHORT>{c.x, c.y, c.cx, c.cy}))
            << c.id;
    }
}

// The same bits as WS_POPUP, WS_CAPTION, WS_SYSMENU and DS_MODALFRAME, and WS_EX_TOOLWINDOW with
// WS_EX_CONTROLPARENT, in QUIV_ResourceStyles.h. The style test only needs these bits set, while
// the extended style must match exactly.
constexpr DWORD kPopupCaptionFrame = 0x80000000 | 0x00C00000 | 0x00080000 | 0x80;
constexpr DWORD kToolWindowControlParent = 0x80 | 0x10000;

TEST_F(GeometryResources, PageGeometryDialogTemplate) {
    const standin::WinDialogTemplate dialog = Dialog(128);
    EXPECT_EQ(dialog.title, L"Page Geometry");
    EXPECT_EQ((std::vector<SHORT>{dialog.x, dialog.y, dialog.cx, dialog.cy}),
              (std::vector<SHORT>{50, 100, 136, 104}));
    EXPECT_EQ(dialog.style & kPopupCaptionFrame, kPopupCaptionFrame);
    EXPECT_EQ(dialog.exStyle, kToolWindowControlParent);
    EXPECT_EQ(dialog.typeface, L"Arial");
    EXPECT_EQ(dialog.pointSize, 8);
    // 0x80 to 0x85 are the predefined atoms of the button, edit, static and combo box classes.
    const WORD kEdit = 0x81, kStatic = 0x82, kButton = 0x80, kCombo = 0x85;
    ExpectControls(dialog, {{1002, kEdit, L"EDIT", L"", 35, 22, 33, 11},
                            {1003, kEdit, L"EDIT", L"", 98, 22, 33, 11},
                            {1004, kEdit, L"EDIT", L"", 35, 37, 33, 11},
                            {1005, kEdit, L"EDIT", L"", 98, 37, 33, 11},
                            {1014, kStatic, L"STATIC", L"Width", 5, 23, 28, 8},
                            {1015, kStatic, L"STATIC", L"Height", 70, 23, 28, 8},
                            {1012, kStatic, L"STATIC", L"X Offset", 5, 38, 28, 8},
                            {1013, kStatic, L"STATIC", L"Y Offset", 70, 38, 28, 8},
                            {1016, kStatic, L"STATIC", L"Region", 5, 5, 24, 8},
                            {1001, kButton, L"BUTTON", L"Apply", 31, 88, 32, 12},
                            {1006, kCombo, L"COMBOBOX", L"", 33, 4, 55, 60},
                            {1008, kCombo, L"COMBOBOX", L"", 25, 53, 72, 60},
                            {1009, kCombo, L"COMBOBOX", L"", 25, 70, 72, 60},
                            {1007, kCombo, L"COMBOBOX", L"", 68, 88, 63, 60},
                            {1017, kStatic, L"STATIC", L"Units", 5, 55, 19, 8},
                            {1018, kStatic, L"STATIC", L"Box", 5, 72, 19, 8},
                            {1019, kStatic, L"STATIC", L"", 109, 5, 18, 18}});
    // The indexes are positions in the list above: 9 is Apply (1001), 10 is combo box 1006 and 16
    // is static 1019; the masks pick out the low style bits that hold BS_DEFPUSHBUTTON,
    // CBS_DROPDOWNLIST and SS_BITMAP.
    EXPECT_EQ(dialog.items[9].style & 0xF, 1u) << "Apply is the default push button";
    EXPECT_EQ(dialog.items[10].style & 0x3, 3u) << "drop-down list";
    EXPECT_EQ(dialog.items[16].style & 0x1F, 0xEu) << "bitmap picture";
}

// Only the extended style is checked here, not the window style; the static captions come before
// the edit controls in this template.
TEST_F(GeometryResources, TrimDialogTemplate) {
    const standin::WinDialogTemplate dialog = Dialog(130);
    EXPECT_EQ(dialog.title, L"Trim Box");
    EXPECT_EQ((std::vector<SHORT>{dialog.x, dialog.y, dialog.cx, dialog.cy}),
              (std::vector<SHORT>{40, 90, 136, 68}));
    EXPECT_EQ(dialog.exStyle, kToolWindowControlParent);
    const WORD kEdit = 0x81, kStatic = 0x82, kButton = 0x80, kCombo = 0x85;
    ExpectControls(dialog, {{1010, kStatic, L"STATIC", L"Trim Size", 5, 5, 36, 10},
                            {1014, kStatic, L"STATIC", L"  X", 42, 19, 8, 8},
                            {1015, kStatic, L"STATIC", L"  Y", 90, 19, 8, 8},
                            {1011, kStatic, L"STATIC", L"Offset", 5, 19, 28, 8},
                            {1012, kStatic, L"STATIC", L"  X", 42, 5, 8, 8},
                            {1013, kStatic, L"STATIC", L"  Y", 90, 5, 8, 8},
                            {1017, kStatic, L"STATIC", L"Units", 5, 37, 19, 8},
                            {1002, kEdit, L"EDIT", L"", 51, 4, 33, 11},
                            {1003, kEdit, L"EDIT", L"", 99, 4, 33, 11},
                            {1004, kEdit, L"EDIT", L"", 51, 18, 33, 11},
                            {1005, kEdit, L"EDIT", L"", 99, 18, 33, 11},
                            {1008, kCombo, L"COMBOBOX", L"", 25, 35, 72, 60},
                            {1007, kCombo, L"COMBOBOX", L"", 68, 52, 63, 60},
                            {1001, kButton, L"BUTTON", L"Apply", 31, 52, 32, 12}});
}

// The four pictures 20015 to 20018 all sit at the origin, and their sizes are not checked; the
// fifth item, 20010, is the one line placed below them.
TEST_F(GeometryResources, AboutBoxTemplate) {
    const standin::WinDialogTemplate dialog = Dialog(20000);
    EXPECT_EQ((std::vector<SHORT>{dialog.cx, dialog.cy}), (std::vector<SHORT>{318, 195}));
    EXPECT_EQ(dialog.style & 0x00C00000u, 0u) << "no caption";
    EXPECT_EQ(dialog.style & 0x80u, 0x80u) << "modal frame";
    EXPECT_EQ(dialog.typeface, L"MS Sans Serif");
    ASSERT_EQ(dialog.items.size(), 5u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(dialog.items[i].id, 20015 + i);
        EXPECT_EQ(dialog.items[i].x, 0);
        EXPECT_EQ(dialog.items[i].y, 0);
    }
    EXPECT_EQ(dialog.items[4].id, 20010u);
    EXPECT_EQ((std::vector<SHORT>{dialog.items[4].x, dialog.items[4].y, dialog.items[4].cx,
                                  dialog.items[4].cy}),
              (std::vector<SHORT>{7, 186, 150, 9}));
}

// The module is given the same path that the version calls below read from, so the two strings
// must stay identical.
TEST_F(GeometryResources, ProductVersionOfThePluginModule) {
    standin::WinSetModuleFileName(m_module, L"C:\\Acrobat\\Plug_ins\\Geometry.api");
    const char* file = "C:\\Acrobat\\Plug_ins\\Geometry.api";
    DWORD handle = 0;
    std::vector<uint8_t> block(GetFileVersionInfoSizeA(file, &handle));
    ASSERT_FALSE(block.empty());
    ASSERT_TRUE(GetFileVersionInfoA(file, handle, static_cast<DWORD>(block.size()), block.data()));
    LPVOID value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &length));
    const auto* words = static_cast<const uint8_t*>(value);
    char path[64];
    // The first translation entry is two little-endian words, language then code page; 0409 and
    // 04b0, for example, build "\StringFileInfo\040904b0\ProductVersion".
    std::snprintf(path, sizeof path, "\\StringFileInfo\\%04x%04x\\%s", words[0] | (words[1] << 8),
                  words[2] | (words[3] << 8), "ProductVersion");
    ASSERT_TRUE(VerQueryValueA(block.data(), path, &value, &length));
    EXPECT_STREQ(static_cast<const char*>(value), "2.1.0.0");
}

// LoadStringA returns 0 for a missing id, which is how id 1011 is shown to be absent from the
// locale module.
TEST(GeometryTestLocale, HoldsOnlyItsTranslatedStrings) {
    HMODULE module = standin::WinLoadResourceModule(GEOMETRY_TEST_LOCALE_FILE);
    ASSERT_NE(module, nullptr) << GEOMETRY_TEST_LOCALE_FILE;
    char buffer[256];
    for (const StringCase& c : kLocaleStrings) {
        EXPECT_GT(LoadStringA(module, static_cast<UINT>(c.id), buffer, sizeof buffer), 0) << c.id;
        EXPECT_STREQ(buffer, c.text) << c.id;
    }
    EXPECT_EQ(LoadStringA(module, 1011, buffer, sizeof buffer), 0);
    FreeLibrary(module);
}

#endif

} // namespace
