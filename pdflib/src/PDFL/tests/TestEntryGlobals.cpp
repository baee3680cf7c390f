// What the plug-in's entry provides and these tests stand in for: the bound tables and the
// restore routine of the guarded wrappers' frames.
#include "HostTableGlobals.h"
#include "PDFL_HostFrames.h"

#include <csetjmp>

ASExtension* gExtensionID = nullptr;
HFT gCoreHFT = nullptr;
HostTableVersion gCoreVersion = 0;
HFT gAcroSupportHFT = nullptr;
HostTableVersion gAcroSupportVersion = 0;
HFT gCosHFT = nullptr;
HostTableVersion gCosVersion = 0;
HFT gPDModelHFT = nullptr;
HostTableVersion gPDModelVersion = 0;

extern "C" void RestorePlugInFrame(void* frame) {
    std::longjmp(*static_cast<std::jmp_buf*>(frame), 1);
}
