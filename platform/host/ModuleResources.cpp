#include "ModuleResources.h"

#if GEOMETRY_FLAVOUR_MAC
#include "Carbon.h"
#else
#include "windows.h"
#endif

namespace standin {

#if GEOMETRY_FLAVOUR_WIN
// The drive on which the Windows viewer's plug-in module lies.
constexpr WCHAR kModuleDrive = L'P';
#endif

namespace {

// The path without the file's extension.
std::string Stem(const std::string& modulePath) {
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

std::string ModuleResources::PathFor(const std::string& modulePath) {
#if GEOMETRY_FLAVOUR_MAC
    return Stem(modulePath) + ".rsrc";
#else
    return Stem(modulePath) + ".res";
#endif
}

std::string ModuleResources::FileNameFor(const std::string& modulePath) {
#if GEOMETRY_FLAVOUR_MAC
    return FileName(modulePath);
#else
    return FileName(Stem(modulePath)) + ".api";
#endif
}

#if GEOMETRY_FLAVOUR_MAC

bool ModuleResources::Open(const std::string& modulePath) {
    Close();
    const ResFileRefNum refNum = MacOpenResFileAtPath(PathFor(modulePath), fsRdPerm);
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
    WinSetDrive(kModuleDrive, slash == std::string::npos ? "." : modulePath.substr(0, slash + 1));
    const std::string name = FileNameFor(modulePath);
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
