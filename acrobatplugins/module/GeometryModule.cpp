// The symbols by which the host finds the module's entry. Windows: the framework's PlugInMain.
// Mac: the host looks for "main", which C++ keeps for programs, so the entry is forwarded under
// that symbol name.
#include "XCHG_PIMain.h"

#if !GEOMETRY_FLAVOUR_WIN
extern "C" int32_t GeometryBundleMain(uint32_t offeredVersion, uint32_t* versionOut,
                                      PISetupSDKProc* setupOut,
                                      const PIMacStartRecord* startRecord) __asm__("main");

int32_t GeometryBundleMain(uint32_t offeredVersion, uint32_t* versionOut, PISetupSDKProc* setupOut,
                           const PIMacStartRecord* startRecord) {
    return XCHG_MacMain(offeredVersion, versionOut, setupOut, startRecord);
}
#endif
