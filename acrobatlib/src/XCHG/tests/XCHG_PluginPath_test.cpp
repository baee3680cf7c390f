/*
 * Tests XCHG_Plugin::GetPluginPath. It gives the folder of the plug-in's file as a path ending in
 * a slash, found on Windows from the module handle's file name and on the Mac from the open
 * resource file. When the folder cannot be found, it throws
 * GLIB_DerivedException<Tag_XCHG_Exception>. Each failure case changes globals through its arrange
 * function, and ExpectFailure then checks the exception code and a fragment of the message.
 */
#include "XCHG_LocaleTestHost.h"

#include "XCHG_Globals.h"
#include "XCHG_Plugin.h"

#include "GLIB_DerivedException.h"

#if GEOMETRY_FLAVOUR_WIN
#include "windows.h"
#else
#include "Carbon.h"
#endif

#include <functional>
#include <string>

namespace {

class XCHG_PluginPathTest : public XCHG_LocaleTest {};

struct PathFailure {
    const char* name;
    std::function<void()> arrange;
    uint32_t code;
    const char* says;
};

// An exception of any other type leaves the test body and fails it; the caller must restore
// whatever arrange changed.
void ExpectFailure(const XCHG_Plugin& plugin, const PathFailure& c) {
    SCOPED_TRACE(c.name);
    c.arrange();
    try {
        const GLIB_String path = plugin.GetPluginPath();
        ADD_FAILURE() << "gave the folder " << path;
    } catch (const GLIB_DerivedException<Tag_XCHG_Exception>& e) {
        EXPECT_EQ(e.code(), c.code);
        EXPECT_NE(e.NMessage().find(c.says), std::string::npos) << e.NMessage();
    }
}

} // namespace

TEST_F(XCHG_PluginPathTest, TheFolderOfThePluginsFileEndsInASlash) {
    EXPECT_EQ(plugin.GetPluginPath(), PluginFolderDIPath());
}

#if GEOMETRY_FLAVOUR_WIN
TEST_F(XCHG_PluginPathTest, AModuleWithoutAFileOrWithAPathTooLongIsAnError) {
    const HMODULE own = gPluginModule;
    const HMODULE other = standin::WinLoadResourceModule(PluginFolder() + "Geometry.api");
    auto useOther = [&](const std::wstring& path) {
        gPluginModule = other;
        standin::WinSetModuleFileName(other, path);
    };
    // "C:\" plus 236 characters is 239 characters; with the separator and 16 more characters the
    // path is 256 long and refused, while with 15 it is 255 long and accepted.
    const std::wstring folder240 = L"C:\\" + std::wstring(236, L'd');
    const PathFailure failures[] = {
        {"no module handle", [&] { gPluginModule = nullptr; }, 1158002, "no module handle"},
        {"a module without a file", [&] { useOther(L""); }, 1158002, "(error 126)"},
        {"a path of 256 characters", [&] { useOther(folder240 + L"\\" + std::wstring(16, L'f')); },
         1158001, "longer than 255 characters"},
    };
    for (const PathFailure& c : failures) {
        ExpectFailure(plugin, c);
    }
    useOther(folder240 + L"\\" + std::wstring(15, L'f'));
    // The accepted folder comes back in the slash form "/C/.../", without the file part.
    EXPECT_EQ(plugin.GetPluginPath(), "/C/" + std::string(236, 'd') + "/");
    // The plug-in's own module is restored before the other one is freed.
    gPluginModule = own;
    FreeLibrary(other);
}
#else
TEST_F(XCHG_PluginPathTest, AResourceFileThatIsNotOpenIsAnError) {
    const SInt16 own = gResFile;
    const PathFailure failures[] = {
        {"no resource file", [] { gResFile = 0; }, 1158002, "resource file 0 is unknown"},
        {"a closed resource file", [] { gResFile = 999; }, 1158002, "resource file 999"},
    };
    for (const PathFailure& c : failures) {
        ExpectFailure(plugin, c);
    }
    // The plug-in's resource file is restored for the tests that follow.
    gResFile = own;
}
#endif
