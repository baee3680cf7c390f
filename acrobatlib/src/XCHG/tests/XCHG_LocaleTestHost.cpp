/*
 * Sets up the locale test fixture. Each test gets a plug-in folder holding a copy of the plug-in's
 * resource file, loaded as the plug-in module on Windows or opened as its resource file on Mac,
 * and the host language is set to DEU. XCHG_WriteResourceFile turns the fixture's strings and
 * colours into a platform resource file: a Win32 .res byte stream on Windows, a resource file on
 * Mac. WriteLocaleFile places that file under the locale file name. The host's path creation is
 * replaced so platform paths map onto the fixture host's device-independent volume, and the
 * destructor releases the module or file.
 */
#include "XCHG_LocaleTestHost.h"

#include "XCHG_Locale.h"

#include "AcroViewFunctions.h"
#include "HostEntryFor.h"
#include "HostErrors.h"
#include "HostFunctions.h"
#include "HostResources.h"
#include "StandinHost.h"

#if GEOMETRY_FLAVOUR_WIN
#include "windows.h"
#else
#include "AppleDouble.h"
#include "Carbon.h"
#endif

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>

namespace {

#if GEOMETRY_FLAVOUR_WIN
// The plug-in file's name in the folder, and the base of the locale file name, e.g.
// "Geometry.DEU".
const char kPluginFileName[] = "Geometry.api";
const char kPluginFileBase[] = "Geometry";
#else
const char kPluginFileName[] = "Geometry";
const char kPluginFileBase[] = "Geometry";
#endif

using Bytes = std::vector<uint8_t>;

void MakeFolder(const std::string& path) {
    mkdir(path.c_str(), 0700);
}

#if GEOMETRY_FLAVOUR_WIN

void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Host paths lie on drive C:, which the stand-in maps to "/".
std::string DIPathOfHostPath(const std::string& hostPath) {
    return "/C" + hostPath;
}

// Each character is widened and slashes become backslashes, e.g. "/tmp/p/Geometry.api" becomes
// L"C:\tmp\p\Geometry.api".
std::wstring WindowsPathOf(const std::string& hostPath) {
    std::wstring path = L"C:";
    for (char c : hostPath) {
        path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    }
    return path;
}

// "C:\a\b" becomes "/C/a/b".
ASPathNameRec* CreatePathName(ASFileSysRec*, ASAtom, const void* data, const void*) {
    // Every ':' is dropped, not only the drive's, and the result always starts with "/".
    std::string path = "/";
    for (const char* c = static_cast<const char*>(data); *c; ++c) {
        if (*c != ':') {
            path += *c == '\\' ? '/' : *c;
        }
    }
    return standin::Host::Current().Resources().NewPath(path);
}

// Little-endian, the byte order of the .res file.
void Put16(Bytes& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(Bytes& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// A type or name field: a number, or a text in UTF-16 with its NUL.
void PutId(Bytes& out, const std::string& text, uint32_t number) {
    // An empty text selects the numeric form: 0xFFFF marks an ordinal, followed by the number.
    if (text.empty()) {
        Put16(out, 0xFFFF);
        Put16(out, number);
        return;
    }
    for (char c : text) {
        Put16(out, static_cast<uint8_t>(c));
    }
    Put16(out, 0);
}

void PutEntry(Bytes& out, const std::string& typeText, uint32_t type, uint32_t name,
              const Bytes& data) {
    Bytes header;
    PutId(header, typeText, type);
    PutId(header, "", name);
    // The header is padded to four bytes after the type and name, before its fixed fields.
    while (header.size() % 4) {
        header.push_back(0);
    }
    Put32(header, 0);
    Put16(header, 0x30);
    Put16(header, 0x409);
    Put32(header, 0);
    Put32(header, 0);
    // Data size first, then the header size counting these two 32-bit fields, hence the + 8.
    Put32(out, static_cast<uint32_t>(data.size()));
    Put32(out, static_cast<uint32_t>(header.size() + 8));
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), data.begin(), data.end());
    // Each entry ends on a four-byte boundary so the next entry's header is aligned.
    while (out.size() % 4) {
        out.push_back(0);
    }
}

#else

// Host paths lie on the volume "Macintosh HD", which the stand-in maps to "/".
std::string DIPathOfHostPath(const std::string& hostPath) {
    return "/Macintosh HD" + hostPath;
}

ASPathNameRec* CreatePathName(ASFileSysRec*, ASAtom, const void* data, const void*) {
    std::string host = standin::MacHostPathOf(*static_cast<const FSSpec*>(data));
    if (host.empty()) {
        throw standin::HostError(standin::kHostErrorBadArgument, "no such FSSpec");
    }
    if (host.back() != '/') {
        host += '/';
    }
    return standin::Host::Current().Resources().NewPath(DIPathOfHostPath(host));
}

Bytes Words(const std::vector<int16_t>& words) {
    Bytes out;
    for (int16_t word : words) {
        out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(word) >> 8));
        out.push_back(static_cast<uint8_t>(word));
    }
    return out;
}

#endif

} // namespace

void XCHG_WriteResourceFile(const std::string& hostPath, const XCHG_FixtureResources& resources) {
#if GEOMETRY_FLAVOUR_WIN
    Bytes out;
    // A .res file begins with an empty entry.
    PutEntry(out, "", 0, 0, {});
    std::map<uint32_t, std::vector<std::string>> blocks;
    for (const XCHG_FixtureResources::Text& text : resources.strings) {
        // Strings go in blocks of 16: id n lives in block n / 16 + 1 at slot n % 16, e.g. id 1010
        // goes to block 64, slot 2.
        std::vector<std::string>& block = blocks[static_cast<uint32_t>(text.id) / 16 + 1];
        // Each block always holds 16 slots; unset slots stay empty and are written as a zero
        // length.
        block.resize(16);
        block[static_cast<size_t>(text.id) % 16] = text.text;
    }
    for (const auto& block : blocks) {
        Bytes data;
        for (const std::string& text : block.second) {
            // Each slot is a 16-bit length followed by that many UTF-16 units, with no terminator.
            Put16(data, static_cast<uint32_t>(text.size()));
            for (char c : text) {
                Put16(data, static_cast<uint8_t>(c));
            }
        }
        PutEntry(out, "", 6, block.first, data);
    }
    for (const XCHG_FixtureResources::Colour& colour : resources.colours) {
        Bytes data;
        for (int16_t word : colour.words) {
            Put16(data, static_cast<uint16_t>(word));
        }
        PutEntry(out, "PDCL", 0, static_cast<uint32_t>(colour.id), data);
    }
    WriteBytes(hostPath, out);
#else
    std::vector<standin::MacResourceData> data;
    for (const XCHG_FixtureResources::Text& text : resources.strings) {
        // A Pascal string: one length byte, then the text's bytes.
        Bytes pascal{static_cast<uint8_t>(text.text.size())};
        pascal.insert(pascal.end(), text.text.begin(), text.text.end());
        data.push_back({0x53545220, static_cast<ResID>(text.id), pascal});
    }
    for (const XCHG_FixtureResources::Colour& colour : resources.colours) {
        data.push_back({0x5044434C, static_cast<ResID>(colour.id), Words(colour.words)});
    }
    standin::MacWriteResourceFile(hostPath, data);
#endif
}

XCHG_LocaleTest::XCHG_LocaleTest() {
    // Replaces path creation so the plug-in's platform paths become paths on the host's
    // device-independent volume.
    standin::InstallHostFunction<kHostTableAcroSupport, kSelASFileSysCreatePathName,
                                 &CreatePathName>(host.Tables());
    BindAsSetUp();
    // The host reports this file name for the extension; the locale file name is built from the
    // language set next.
    host.Resources().Extension()->fileName = kPluginFileName;
    host.Viewer().SetLanguage("DEU");
    MakeFolder(PluginFolder());
    const std::string pluginFile = PluginFolder() + kPluginFileName;
    XCHG_CopyFile(GEOMETRY_RESOURCE_FILE, pluginFile);
#if GEOMETRY_FLAVOUR_WIN
    // The copy is loaded as the plug-in's module and given its Windows path, which is how the
    // plug-in finds its folder.
    gPluginModule = standin::WinLoadResourceModule(pluginFile);
    standin::WinSetModuleFileName(gPluginModule, WindowsPathOf(pluginFile));
#else
    XCHG_CopyFile(AppleDouble::CompanionPath(GEOMETRY_RESOURCE_FILE),
                  AppleDouble::CompanionPath(pluginFile));
    gResFile = standin::MacOpenResFileAtPath(pluginFile, fsRdPerm);
#endif
    // Set for the test's lifetime and cleared in the destructor.
    g_handshakePlugin = &plugin;
}

XCHG_LocaleTest::~XCHG_LocaleTest() {
#if GEOMETRY_FLAVOUR_WIN
    HMODULE own = gPluginModule;
    // The global is cleared and the locale reinitialised before the module is freed, so the next
    // test's locale starts without this module.
    gPluginModule = nullptr;
    gLocale.Initialize();
    FreeLibrary(own);
#else
    const SInt16 own = gResFile;
    gResFile = 0;
    gLocale.Initialize();
    CloseResFile(own);
#endif
    g_handshakePlugin = nullptr;
}

std::string XCHG_LocaleTest::PluginFolderDIPath() const {
    return DIPathOfHostPath(PluginFolder());
}

std::string XCHG_LocaleTest::LocaleFileName() {
    return std::string(kPluginFileBase) + "." + host.Viewer().Language();
}

void XCHG_LocaleTest::WriteLocaleFile(const std::string& subfolder,
                                      const XCHG_FixtureResources& resources, bool asLocaleFile) {
    MakeFolder(PluginFolder() + subfolder);
    // E.g. subfolder "Locale/" with language DEU gives PluginFolder() + "Locale/Geometry.DEU".
    const std::string path = PluginFolder() + subfolder + LocaleFileName();
    XCHG_WriteResourceFile(path, resources);
#if GEOMETRY_FLAVOUR_MAC
    if (asLocaleFile) {
        // Only with asLocaleFile does the Mac file get Finder type and creator codes; Windows has
        // no such marking.
        standin::MacSetFinderInfo(path, 0x4C414E47, 0x4341524F);
    }
#else
    (void)asLocaleFile;
#endif
}

void XCHG_CopyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    // ASSERT_TRUE in a void function returns only from this function, so a missing source skips
    // the copy but the caller goes on.
    ASSERT_TRUE(in) << from;
    // rdbuf streams the whole source into a temporary output stream, which is closed at the end of
    // the statement.
    std::ofstream(to, std::ios::binary) << in.rdbuf();
}
