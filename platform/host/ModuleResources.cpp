/*
 * Works out where a plug-in module's resource file lies and opens it, either as a Mac resource
 * file (m_resFile) or as a loaded Windows resource module (m_module). PathFor and FileNameFor
 * derive names from the module path through Stem and FileName. WhyMissing re-examines the same
 * paths after a failed Open to say which one is absent. Open always closes what was open before,
 * and the destructor's Close releases the last one.
 */
#include "ModuleResources.h"

#if GEOMETRY_FLAVOUR_MAC
#include "AppleDouble.h"
#include "Carbon.h"
#else
#include "windows.h"
#endif

#include <sys/stat.h>

namespace standin {

#if GEOMETRY_FLAVOUR_WIN
// The drive on which the Windows viewer's plug-in module lies.
constexpr WCHAR kModuleDrive = L'P';
#endif

namespace {

// The path without the file's extension.
std::string Stem(const std::string& modulePath) {
    // Only a dot after the last slash starts an extension: in "/a.d/plug" the dot at 2 is before
    // the slash at 4, so the path stays whole, while "/a/plug.api" gives "/a/plug".
    const std::string::size_type slash = modulePath.rfind('/');
    const std::string::size_type dot = modulePath.rfind('.');
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return hasExtension ? modulePath.substr(0, dot) : modulePath;
}

std::string FileName(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// For "/p/Plug.api" this gives "/p/Plug.rsrc" on Mac and "/p/Plug.res" on Windows.
std::string ModuleResources::PathFor(const std::string& modulePath) {
#if GEOMETRY_FLAVOUR_MAC
    return Stem(modulePath) + ".rsrc";
#else
    return Stem(modulePath) + ".res";
#endif
}

std::string ModuleResources::WhyMissing(const std::string& modulePath) {
    const std::string path = PathFor(modulePath);
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return "no resources: " + path + " is missing";
    }
#if GEOMETRY_FLAVOUR_MAC
    // The resource fork lives in the file's AppleDouble companion; a copy may have lost it.
    const std::string companion = AppleDouble::CompanionPath(path);
    if (stat(companion.c_str(), &status) != 0) {
        return "no resources: " + path + " has no resource fork; its companion file " + companion +
               " is missing";
    }
#endif
    // Reached only when every file checked above exists, so opening failed for another reason.
    return "no resources: " + path + " cannot be read as resources";
}

std::string ModuleResources::FileNameFor(const std::string& modulePath) {
#if GEOMETRY_FLAVOUR_MAC
    return FileName(modulePath);
#else
    // On Windows "/p/Plug.so" becomes "Plug.api"; on Mac the file name is kept with its own
    // extension.
    return FileName(Stem(modulePath)) + ".api";
#endif
}

#if GEOMETRY_FLAVOUR_MAC

bool ModuleResources::Open(const std::string& modulePath) {
    // Closing first releases any file or module from an earlier Open, so calling Open again cannot
    // leave one behind.
    Close();
    const ResFileRefNum refNum = MacOpenResFileAtPath(PathFor(modulePath), fsRdPerm);
    // Any reference number of zero or below counts as a failure, and m_resFile then keeps the 0
    // that Close left.
    if (refNum <= 0) {
        return false;
    }
    m_resFile = refNum;
    return true;
}

void ModuleResources::Close() {
    if (m_resFile > 0) {
        CloseResFile(m_resFile);
        m_resFile = 0;
    }
}

#else

bool ModuleResources::Open(const std::string& modulePath) {
    Close();
    m_module = WinLoadResourceModule(PathFor(modulePath));
    if (!m_module) {
        return false;
    }
    const std::string::size_type slash = modulePath.rfind('/');
    // The drive is mapped onto the module's folder with its trailing slash, or onto "." when the
    // path has no slash.
    WinSetDrive(kModuleDrive, slash == std::string::npos ? "." : modulePath.substr(0, slash + 1));
    const std::string name = FileNameFor(modulePath);
    // The file name is widened one character at a time, so only ASCII names come through
    // unchanged.
    WinSetModuleFileName(static_cast<HMODULE>(m_module),
                         std::wstring{kModuleDrive, L':', L'\\'} +
                             std::wstring(name.begin(), name.end()));
    return true;
}

void ModuleResources::Close() {
    if (m_module) {
        FreeLibrary(static_cast<HMODULE>(m_module));
        m_module = nullptr;
    }
}

#endif

} // namespace standin
