#include "ModuleResources.h"

#if GEOMETRY_FLAVOUR_MAC
#include "Carbon.h"
#else
#include "windows.h"
#endif

namespace standin {

std::string ModuleResources::PathFor(const std::string& modulePath) {
    const std::string::size_type slash = modulePath.rfind('/');
    const std::string::size_type dot = modulePath.rfind('.');
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string stem = hasExtension ? modulePath.substr(0, dot) : modulePath;
#if GEOMETRY_FLAVOUR_MAC
    return stem + ".rsrc";
#else
    return stem + ".res";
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
    return m_module != nullptr;
}

void ModuleResources::Close() {
    if (m_module) {
        FreeLibrary(static_cast<HMODULE>(m_module));
        m_module = nullptr;
    }
}

#endif

} // namespace standin
