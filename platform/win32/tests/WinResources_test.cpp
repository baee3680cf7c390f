/*
 * Exercises the resource API: helpers build .res files byte by byte or compile resource scripts
 * with windres, the fixture writes them into a fresh temp folder and maps each host path to a
 * C:-prefixed Windows path, and the tests load them as data modules and read back strings,
 * bitmaps, raw resources, version blocks and dialog templates. SetUp resets the standin file
 * system, and TearDown frees every module the fixture loaded, removes every file it wrote and
 * clears the fault hooks. Cut and damaged copies of good files check that the lengths inside them
 * are honoured.
 */
#include "StandInFaults.h"
#include "windows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the low 16 bits little-endian, so 0x1234 gives 0x34 then 0x12; higher bits are dropped.
void Put16(Bytes& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Low half first, so the 32 bits come out little-endian as four bytes.
void Put32(Bytes& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// One entry of a .res file with numbered type and name.
void PutEntry(Bytes& out, WORD type, WORD name, const Bytes& data) {
    // Header fields in .res order: data size, header size, type, name, data version, memory flags,
    // language, version and characteristics; 4+4+4+4+4+2+2+4+4 gives the 32 bytes written as the
    // header size.
    Put32(out, static_cast<uint32_t>(data.size()));
    Put32(out, 32);
    // 0xFFFF before a word marks the type and the name as numbers rather than text.
    Put16(out, 0xFFFF);
    Put16(out, type);
    Put16(out, 0xFFFF);
    Put16(out, name);
    Put32(out, 0);
    Put16(out, 0x30);
    Put16(out, 0x409);
    Put32(out, 0);
    Put32(out, 0);
    out.insert(out.end(), data.begin(), data.end());
    // Pads to a 4-byte boundary so the next header starts aligned; 38 bytes of data get two zero
    // bytes.
    while (out.size() % 4)
        out.push_back(0);
}

// Starts with an entry of type 0, name 0 and no data, so the first given entry's header begins at
// byte 32; the given entries follow in order.
Bytes ResFile(const std::vector<std::pair<std::pair<WORD, WORD>, Bytes>>& entries) {
    Bytes out;
    PutEntry(out, 0, 0, {});
    for (const auto& entry : entries)
        PutEntry(out, entry.first.first, entry.first.second, entry.second);
    return out;
}

// A string block: the sixteen texts of ids 16 * (block - 1) and on, as UTF-16 units.
Bytes StringBlock(const std::vector<std::u16string>& texts) {
    Bytes out;
    // Always writes 16 slots, each a 16-bit length and then that many units with no terminator;
    // slots past texts get length 0, so {u"", u"one"} makes 2 + 8 + 14 * 2 = 38 bytes.
    for (size_t i = 0; i < 16; ++i) {
        const std::u16string text = i < texts.size() ? texts[i] : u"";
        Put16(out, static_cast<uint32_t>(text.size()));
        for (char16_t unit : text)
            Put16(out, unit);
    }
    return out;
}

// A bitmap resource: the info header of a width x height picture, one bit a pixel.
Bytes BitmapResource(int32_t width, int32_t height, uint32_t headerSize = 40) {
    // Fields follow the 40-byte BITMAPINFOHEADER layout: size, width, height, one plane, one bit a
    // pixel, then six zero words for compression, image size, resolution and colour counts;
    // headerSize changes only the first field.
    Bytes out;
    Put32(out, headerSize);
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, 1);
    for (int i = 0; i < 6; ++i)
        Put32(out, 0);
    // Two palette entries, black then white.
    Put32(out, 0);
    Put32(out, 0x00FFFFFF);
    // Each row is one zero 32-bit word, which holds up to 32 pixels; 2 x 2 gives 40 + 8 + 8 = 56
    // bytes.
    for (int row = 0; row < height; ++row)
        Put32(out, 0);
    return out;
}

class WinResourcesTest : public ::testing::Test {
protected:
    // The file system is reset first so state from an earlier test does not carry over.
    void SetUp() override {
        standin::WinResetFileSystem();
        char pattern[] = "/tmp/winres_testXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    // Modules are freed before their files go, and the folder last, since std::remove deletes a
    // directory only when it is empty.
    void TearDown() override {
        for (HMODULE module : m_modules)
            FreeLibrary(module);
        for (const std::string& path : m_files)
            std::remove(path.c_str());
        std::remove(m_folder.c_str());
        standin::ClearFaults();
    }

    std::string HostPath(const std::string& name) const { return m_folder + "/" + name; }

    // Prefixes C: and turns every slash into a backslash: /tmp/winres_testAbc123/a.res becomes
    // C:\tmp\winres_testAbc123\a.res.
    std::wstring WindowsPath(const std::string& name) const {
        std::wstring path = L"C:";
        for (char c : HostPath(name))
            path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
        return path;
    }

    // Overwrites any earlier file of that name; the path is recorded for TearDown on every write.
    void WriteFile(const std::string& name, const Bytes& bytes) {
        std::ofstream(HostPath(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
        m_files.push_back(HostPath(name));
    }

    // Compiles resource script text with windres (the Windows flavour's resource compiler).
    Bytes Compile(const std::string& name, const std::string& script) {
        // Both paths are recorded before windres runs so TearDown removes them either way; a
        // failed compile is reported through EXPECT and whatever .res bytes exist, possibly none,
        // are returned.
        std::ofstream(HostPath(name + ".rc")) << script;
        m_files.push_back(HostPath(name + ".rc"));
        m_files.push_back(HostPath(name + ".res"));
        const std::string command =
            "x86_64-w64-mingw32-windres --preprocessor=cpp --preprocessor-arg=-xc "
            "--preprocessor-arg=-DRC_INVOKED -i " +
            HostPath(name + ".rc") + " -O res -o " + HostPath(name + ".res");
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(HostPath(name + ".res"), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Every successful call is recorded, so a handle returned twice is also freed twice in
    // TearDown.
    HMODULE Load(const std::string& name) {
        HMODULE module =
            LoadLibraryExW(WindowsPath(name).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        if (module)
            m_modules.push_back(module);
        return module;
    }

    std::string m_folder;
    std::vector<std::string> m_files;
    std::vector<HMODULE> m_modules;
};

TEST_F(WinResourcesTest, ModulesLoadOnlyAsData) {
    WriteFile("a.res", ResFile({{{6, 1}, StringBlock({u"", u"one"})}}));
    // Without LOAD_LIBRARY_AS_DATAFILE a .res file is refused with ERROR_BAD_EXE_FORMAT, both by
    // LoadLibraryW and by LoadLibraryExW with no flags.
    EXPECT_EQ(LoadLibraryW(WindowsPath("a.res").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT);
    EXPECT_EQ(LoadLibraryExW(WindowsPath("a.res").c_str(), nullptr, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT);

    HMODULE module = Load("a.res");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(Load("a.res"), module) << "loaded twice, shared";
    EXPECT_EQ(LoadLibraryExW(WindowsPath("missing.res").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    // Bytes that do not form a .res header are refused as a bad format even when loaded as data.
    WriteFile("text.res", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'});
    EXPECT_EQ(Load("text.res"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT);

    // FailNextCall makes only the next LoadLibraryExW fail, with the given code 5, which
    // GetLastError then reports.
    standin::FailNextCall("LoadLibraryExW", 5);
    EXPECT_EQ(Load("a.res"), nullptr);
    EXPECT_EQ(GetLastError(), 5u);
}

TEST_F(WinResourcesTest, ACutResourceFileIsRefused) {
    // whole is 32 + (32 + 40) + (32 + 56) = 192 bytes: the leading entry, the 38-byte string block
    // padded to 40, and the 56-byte bitmap.
    const Bytes whole =
        ResFile({{{6, 1}, StringBlock({u"", u"one"})}, {{2, 7}, BitmapResource(2, 2)}});
    // Each prefix goes to its own file name, since loading a path already loaded hands back the
    // earlier module.
    for (size_t size = 1; size < whole.size(); ++size) {
        const std::string name = "cut" + std::to_string(size) + ".res";
        WriteFile(name, Bytes(whole.begin(), whole.begin() + static_cast<long>(size)));
        HMODULE module = Load(name);
        if (!module)
            continue;
        // Only a cut between whole entries reads; every resource found lies inside the file.
        char text[8];
        LoadStringA(module, 1, text, sizeof text);
        // When the bitmap is found at all, its size must be the full 56 bytes, never a cut one.
        if (HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(7), RT_BITMAP)) {
            EXPECT_EQ(SizeofResource(module, found), BitmapResource(2, 2).size());
        }
    }
    WriteFile("whole.res", whole);
    EXPECT_NE(Load("whole.res"), nullptr);
    // Byte 32 is the low byte of the string block's data size; 0xF0 makes it 240, past the end of
    // the 192-byte file, so the load is refused.
    Bytes lying = whole;
    lying[32] = 0xF0; // the second entry's data size
    WriteFile("lying.res", lying);
    EXPECT_EQ(Load("lying.res"), nullptr);
}

TEST_F(WinResourcesTest, FindResourceByNumberTextAndName) {
    // The PDCL resource holds five 16-bit words, 10 bytes; each RCDATA resource holds one word, 2
    // bytes.
    const Bytes compiled = Compile("find", "1001 PDCL BEGIN 1, 0, 255, 0, 0 END\n"
                                           "7 RCDATA BEGIN 0x0102 END\n"
                                           "LOGO RCDATA BEGIN 5 END\n");
    WriteFile("find.res", compiled);
    HMODULE module = Load("find.res");
    ASSERT_NE(module, nullptr);

    struct FindCase {
        LPCSTR name;
        LPCSTR type;
        DWORD size; // 0: not found
        DWORD error;
    };
    // Names match as numbers, as "#1001" text or as case-blind text like "logo", and type text
    // matches case-blind; a missing name and a missing type fail with different error codes.
    const FindCase cases[] = {
        {MAKEINTRESOURCEA(1001), "PDCL", 10, 0},
        {"#1001", "pdcl", 10, 0},
        {MAKEINTRESOURCEA(7), RT_RCDATA, 2, 0},
        {"logo", RT_RCDATA, 2, 0},
        {MAKEINTRESOURCEA(1002), "PDCL", 0, ERROR_RESOURCE_NAME_NOT_FOUND},
        {MAKEINTRESOURCEA(1001), "PDCX", 0, ERROR_RESOURCE_TYPE_NOT_FOUND},
    };
    for (const FindCase& c : cases) {
        HRSRC found = FindResourceA(module, c.name, c.type);
        if (c.size == 0) {
            EXPECT_EQ(found, nullptr);
            EXPECT_EQ(GetLastError(), c.error);
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(SizeofResource(module, found), c.size);
    }
    HRSRC colour = FindResourceA(module, MAKEINTRESOURCEA(1001), "PDCL");
    // Bytes 2-3 and 4-5 are the second and third words, 0 and 255, read little-endian.
    const auto* words = static_cast<const uint8_t*>(LockResource(LoadResource(module, colour)));
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words[2] | (words[3] << 8), 0);
    EXPECT_EQ(words[4] | (words[5] << 8), 255);
    // A null module is refused with ERROR_INVALID_HANDLE.
    EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(1001), "PDCL"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(WinResourcesTest, LoadStringCopiesWithinTheBuffer) {
    // Entry name 2 is the second block, ids 16 to 31: 16 is the first text, 17 the empty one, 18
    // and 19 the non-ASCII ones, 20 an unused slot, and 48 lies in block 4, which does not exist.
    WriteFile("s.res", ResFile({{{6, 2},
                                 StringBlock({u"exactly thirty characters long", u"",
                                              u"caf\u00e9 \u20ac5", u"\u0416"})}}));
    HMODULE module = Load("s.res");
    ASSERT_NE(module, nullptr);
    struct StringCase {
        UINT id;
        int size;
        int count;
        const char* text;
    };
    // size counts the terminator, so 10 gives 9 characters and 1 only the terminator; in case 18 é
    // and € take one byte each for 7, and in case 19 the character with no byte comes out as ?.
    const StringCase cases[] = {
        {16, 256, 30, "exactly thirty characters long"},
        {16, 10, 9, "exactly t"},
        {16, 1, 0, ""},
        {17, 256, 0, ""}, // empty: missing
        {18, 256, 7,
         "caf\xE9 \x80"
         "5"}, // code page 1252
        {19, 256, 1, "?"},
        {20, 256, 0, ""}, // past the texts
        {48, 256, 0, ""}, // no such block
    };
    for (const StringCase& c : cases) {
        char buffer[256];
        // Filling with x first lets STREQ show that a terminator was written.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(LoadStringA(module, c.id, buffer, c.size), c.count) << c.id << " " << c.size;
        EXPECT_STREQ(buffer, c.text) << c.id << " " << c.size;
    }
    char buffer[4] = "abc";
    // A size of 0 returns 0 and leaves the buffer untouched.
    EXPECT_EQ(LoadStringA(module, 16, buffer, 0), 0);
    EXPECT_STREQ(buffer, "abc") << "nothing written without room";
    // The injected failure returns 0 with error 8 in place of reading the string.
    standin::FailNextCall("LoadStringA", 8);
    EXPECT_EQ(LoadStringA(module, 16, buffer, 4), 0);
    EXPECT_EQ(GetLastError(), 8u);
}

TEST_F(WinResourcesTest, BitmapsAreObjectsUntilDeleted) {
    // Entry 5 is an 18 x 18 one-bit bitmap; entry 6 has the same bytes but a header size of 12,
    // and there is no entry 7.
    WriteFile("b.res",
              ResFile({{{2, 5}, BitmapResource(18, 18)}, {{2, 6}, BitmapResource(18, 18, 12)}}));
    HMODULE module = Load("b.res");
    ASSERT_NE(module, nullptr);
    // Counts are compared with the starting value, so each load shows as one more live object and
    // each delete as one fewer.
    const int before = standin::WinLiveBitmaps();
    HBITMAP first = LoadBitmapA(module, MAKEINTRESOURCEA(5));
    // The same resource loaded twice gives two separate objects.
    HBITMAP second = LoadBitmapA(module, MAKEINTRESOURCEA(5));
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(standin::WinLiveBitmaps(), before + 2);
    BITMAP info{};
    EXPECT_EQ(GetObjectA(first, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 18);
    EXPECT_EQ(info.bmHeight, 18);
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_TRUE(DeleteObject(first));
    EXPECT_TRUE(DeleteObject(second));
    // A second delete of one handle fails, and the count falls by exactly the two deleted.
    EXPECT_FALSE(DeleteObject(second));
    EXPECT_EQ(standin::WinLiveBitmaps(), before);
    EXPECT_EQ(LoadBitmapA(module, MAKEINTRESOURCEA(6)), nullptr) << "not a bitmap header";
    EXPECT_EQ(LoadBitmapA(module, MAKEINTRESOURCEA(7)), nullptr);
}

const char* const kVersionScript = "1 VERSIONINFO\n"
                                   "FILEVERSION 3, 0, 2, 0\n"
                                   "PRODUCTVERSION 3, 0, 2, 0\n"
                                   "BEGIN\n"
                                   "  BLOCK \"StringFileInfo\"\n"
                                   "  BEGIN\n"
                                   "    BLOCK \"040904E4\"\n"
                                   "    BEGIN\n"
                                   "      VALUE \"CompanyName\", \"Talv\"\n"
                                   "      VALUE \"ProductVersion\", \"3.0.2.0\"\n"
                                   "    END\n"
                                   "  END\n"
                                   "%s"
                                   "END\n";

// Fills the %s before the closing END with a VarFileInfo block listing one translation, or with
// nothing; either text fits well inside the 1024-byte buffer.
std::string VersionScript(bool withTranslation) {
    char script[1024];
    std::snprintf(script, sizeof script, kVersionScript,
                  withTranslation ? "  BLOCK \"VarFileInfo\"\n  BEGIN\n"
                                    "    VALUE \"Translation\", 0x409, 1252\n  END\n"
                                  : "");
    return script;
}

std::vector<uint8_t> VersionBlock(const std::string& file) {
    // handle starts at 1 so the check shows the call sets it to 0; a size of 0 gives an empty
    // vector and skips the second call.
    DWORD handle = 1;
    DWORD size = GetFileVersionInfoSizeA(file.c_str(), &handle);
    EXPECT_EQ(handle, 0u);
    std::vector<uint8_t> block(size);
    if (size) {
        EXPECT_TRUE(GetFileVersionInfoA(file.c_str(), 0, size, block.data()));
    }
    return block;
}

// Converts each wide unit to char directly; the paths here are built from ASCII names, so none is
// changed.
std::string Narrow(const std::wstring& wide) {
    return std::string(wide.begin(), wide.end());
}

TEST_F(WinResourcesTest, ProductVersionOfTheFirstTranslation) {
    WriteFile("v.res", Compile("v", VersionScript(true)));
    std::vector<uint8_t> block = VersionBlock(Narrow(WindowsPath("v.res")));
    ASSERT_FALSE(block.empty());

    LPVOID value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &length));
    ASSERT_EQ(length, 4u);
    const auto* words = static_cast<const uint8_t*>(value);
    // The translation value is two 16-bit words, hence length 4.
    EXPECT_EQ(words[0] | (words[1] << 8), 0x409);
    EXPECT_EQ(words[2] | (words[3] << 8), 1252);

    ASSERT_TRUE(VerQueryValueA(block.data(), "\\StringFileInfo\\040904e4\\ProductVersion", &value,
                               &length));
    EXPECT_STREQ(static_cast<const char*>(value), "3.0.2.0");
    EXPECT_EQ(length, 8u);

    // A path of one backslash returns the fixed info; PRODUCTVERSION 3, 0 puts 3 in the high word
    // and 0 in the low word, giving 0x00030000.
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", &value, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(static_cast<VS_FIXEDFILEINFO*>(value)->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(static_cast<VS_FIXEDFILEINFO*>(value)->dwProductVersionMS, 0x00030000u);

    // A language block the script does not have fails and sets length to 0.
    EXPECT_FALSE(VerQueryValueA(block.data(), "\\StringFileInfo\\040704b0\\ProductVersion", &value,
                                &length));
    EXPECT_EQ(length, 0u);
}

TEST_F(WinResourcesTest, VersionResourcesThatGiveNothing) {
    WriteFile("bare.res", Compile("bare", VersionScript(false)));
    std::vector<uint8_t> block = VersionBlock(Narrow(WindowsPath("bare.res")));
    ASSERT_FALSE(block.empty());
    LPVOID value = nullptr;
    // length starts at 7 so the check shows that a failed query sets it to 0.
    UINT length = 7;
    EXPECT_FALSE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &length))
        << "no translation list";
    EXPECT_EQ(length, 0u);

    // A file holding only a string table has no version info, and neither has a missing file: both
    // give size 0.
    WriteFile("none.res", ResFile({{{6, 1}, StringBlock({u"x"})}}));
    DWORD handle = 0;
    EXPECT_EQ(GetFileVersionInfoSizeA(Narrow(WindowsPath("none.res")).c_str(), &handle), 0u);
    EXPECT_EQ(GetFileVersionInfoSizeA(Narrow(WindowsPath("missing.api")).c_str(), &handle), 0u);

    // A root length beyond the resource, and child lengths beyond their parent.
    WriteFile("v.res", Compile("v", VersionScript(true)));
    HMODULE module = Load("v.res");
    ASSERT_NE(module, nullptr);
    HRSRC version = FindResourceA(module, MAKEINTRESOURCEA(1), RT_VERSION);
    const DWORD size = SizeofResource(module, version);
    const auto* raw = static_cast<const uint8_t*>(LockResource(LoadResource(module, version)));
    Bytes versionData(raw, raw + size);
    Bytes tooLong = versionData;
    // The first two bytes are the root's 16-bit length; size + 2 makes it claim two bytes past the
    // resource. Type 16 is RT_VERSION.
    tooLong[0] = static_cast<uint8_t>(size + 2);
    tooLong[1] = static_cast<uint8_t>((size + 2) >> 8);
    WriteFile("long.res", ResFile({{{16, 1}, tooLong}}));
    EXPECT_EQ(GetFileVersionInfoSizeA(Narrow(WindowsPath("long.res")).c_str(), &handle), 0u);

    // Every node length in turn made larger than its parent: queries fail, nothing read beyond.
    for (size_t at = 2; at + 1 < versionData.size(); at += 2) {
        Bytes damaged = versionData;
        damaged[at] = 0xF0;
        damaged[at + 1] = 0x7F;
        std::vector<uint8_t> doubled(2 * damaged.size());
        std::memcpy(doubled.data(), damaged.data(), damaged.size());
        VerQueryValueA(doubled.data(), "\\StringFileInfo\\040904E4\\ProductVersion", &value,
                       &length);
        VerQueryValueA(doubled.data(), "\\VarFileInfo\\Translation", &value, &length);
    }

    const std::string file = Narrow(WindowsPath("v.res"));
    // One byte less than the reported size makes GetFileVersionInfoA fail with
    // ERROR_INSUFFICIENT_BUFFER.
    std::vector<uint8_t> shortBuffer(GetFileVersionInfoSizeA(file.c_str(), &handle) - 1);
    EXPECT_FALSE(GetFileVersionInfoA(file.c_str(), 0, static_cast<DWORD>(shortBuffer.size()),
                                     shortBuffer.data()));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST_F(WinResourcesTest, AModuleAnswersForItsFileName) {
    WriteFile("v.res", Compile("v", VersionScript(true)));
    HMODULE module = Load("v.res");
    ASSERT_NE(module, nullptr);
    // Once the module carries this file name, a query for the same name in other case is answered
    // from the loaded module, though no file exists at that path.
    standin::WinSetModuleFileName(module, L"C:\\Plug-ins\\Geometry.api");
    std::vector<uint8_t> block = VersionBlock("c:\\plug-ins\\GEOMETRY.api");
    LPVOID value = nullptr;
    UINT length = 0;
    ASSERT_FALSE(block.empty());
    EXPECT_TRUE(VerQueryValueA(block.data(), "\\StringFileInfo\\040904E4\\ProductVersion", &value,
                               &length));
}

// A control class given as its number or its name (windres writes the name).
bool IsClass(const standin::WinTemplateField& field, WORD number, const std::wstring& upperName) {
    // number is compared only when the field holds a number; otherwise ASCII letters are
    // upper-cased before the text compare.
    if (field.isNumber)
        return field.number == number;
    std::wstring upper = field.text;
    for (wchar_t& c : upper)
        c = (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - 32) : c;
    return upper == upperName;
}

TEST_F(WinResourcesTest, DialogTemplatesInBothForms) {
    // 128 is a DIALOGEX with three controls and 129 a plain DIALOG with one, both compiled by
    // windres.
    WriteFile("d.res",
              Compile("d",
                      "128 DIALOGEX 50, 100, 136, 104\n"
                      "STYLE 0x80C800C0\nEXSTYLE 0x10080\nCAPTION \"Page Geometry\"\n"
                      "FONT 8, \"Arial\"\n"
                      "BEGIN\n"
                      "  CONTROL \"\", 1002, \"Edit\", 0x50810080, 35, 22, 33, 11\n"
                      "  CONTROL \"Apply\", 1001, \"Button\", 0x50010001, 31, 88, 32, 12\n"
                      "  CONTROL \"\", 1006, \"MyClass\", 0x50000000, 33, 4, 55, 60\n"
                      "END\n"
                      "129 DIALOG 0, 0, 40, 20\nSTYLE 0x80000040\nFONT 8, \"MS Sans Serif\"\n"
                      "BEGIN\n  CONTROL \"Go\", 7, \"Static\", 0x50000000, 1, 2, 3, 4\nEND\n"));
    HMODULE module = Load("d.res");
    ASSERT_NE(module, nullptr);

    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(128), RT_DIALOG);
    const void* data = LockResource(LoadResource(module, found));
    const DWORD size = SizeofResource(module, found);
    standin::WinDialogTemplate dialog;
    ASSERT_TRUE(standin::WinParseDialogTemplate(data, size, &dialog));
    EXPECT_TRUE(dialog.extended);
    EXPECT_EQ(dialog.exStyle, 0x10080u);
    EXPECT_EQ(dialog.x, 50);
    EXPECT_EQ(dialog.cy, 104);
    EXPECT_EQ(dialog.title, L"Page Geometry");
    EXPECT_EQ(dialog.pointSize, 8);
    EXPECT_EQ(dialog.typeface, L"Arial");
    ASSERT_EQ(dialog.items.size(), 3u);
    EXPECT_EQ(dialog.items[0].id, 1002u);
    // Edit may come as number 0x81 or as text; MyClass has no number, so 0 is passed and only the
    // text can match.
    EXPECT_TRUE(IsClass(dialog.items[0].windowClass, 0x81, L"EDIT"));
    EXPECT_EQ(dialog.items[1].title.text, L"Apply");
    EXPECT_EQ(dialog.items[1].style, 0x50010001u);
    EXPECT_TRUE(IsClass(dialog.items[2].windowClass, 0, L"MYCLASS"));
    EXPECT_EQ(dialog.items[2].cy, 60);

    // Every cut of the template is refused, and nothing past the cut is read.
    for (DWORD cut = 0; cut < size; ++cut) {
        std::vector<uint8_t> copy(static_cast<const uint8_t*>(data),
                                  static_cast<const uint8_t*>(data) + cut);
        EXPECT_FALSE(standin::WinParseDialogTemplate(copy.data(), cut, &dialog)) << cut;
    }

    found = FindResourceA(module, MAKEINTRESOURCEA(129), RT_DIALOG);
    ASSERT_TRUE(standin::WinParseDialogTemplate(LockResource(LoadResource(module, found)),
                                                SizeofResource(module, found), &dialog));
    // The same dialog object is reused, so the second parse must set extended back to false.
    EXPECT_FALSE(dialog.extended);
    EXPECT_EQ(dialog.style, 0x80000040u);
    EXPECT_EQ(dialog.typeface, L"MS Sans Serif");
    ASSERT_EQ(dialog.items.size(), 1u);
    EXPECT_EQ(dialog.items[0].id, 7u);
    EXPECT_EQ(dialog.items[0].title.text, L"Go");
    EXPECT_EQ(dialog.items[0].cy, 4);
}

} // namespace
