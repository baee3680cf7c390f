/*
 * Defines the process-wide host table handles and their versions. Each starts as null or 0 until
 * the load step binds it. It also defines the values taken from the start record: host window and
 * plug-in module on Windows, bundles and resource file on the Mac.
 */
#include "XCHG_Globals.h"

ASExtension* gExtensionID = nullptr;

// Each table handle is paired with the version it was bound at, and XCHG_LoadBuiltinHFT writes
// both through its two out-parameters.
HFT gCoreHFT = nullptr;
HostTableVersion gCoreVersion = 0;
HFT gAcroSupportHFT = nullptr;
HostTableVersion gAcroSupportVersion = 0;
HFT gCosHFT = nullptr;
HostTableVersion gCosVersion = 0;
HFT gPDModelHFT = nullptr;
HostTableVersion gPDModelVersion = 0;
HFT gPDFEditWriteHFT = nullptr;
HostTableVersion gPDFEditWriteVersion = 0;
HFT gPDFEditReadHFT = nullptr;
HostTableVersion gPDFEditReadVersion = 0;
HFT gPDSysFontHFT = nullptr;
HostTableVersion gPDSysFontVersion = 0;
HFT gPagePDEContentHFT = nullptr;
HostTableVersion gPagePDEContentVersion = 0;
HFT gAcroViewHFT = nullptr;
HostTableVersion gAcroViewVersion = 0;
HFT gPDSWriteHFT = nullptr;
HostTableVersion gPDSWriteVersion = 0;
HFT gPDSReadHFT = nullptr;
HostTableVersion gPDSReadVersion = 0;
#if GEOMETRY_FLAVOUR_WIN
HFT gWinHFT = nullptr;
HostTableVersion gWinVersion = 0;
#else
HFT gMacintoshHFT = nullptr;
HostTableVersion gMacintoshVersion = 0;
#endif
HFT gASExtraHFT = nullptr;
HostTableVersion gASExtraVersion = 0;
HFT gAcroViewSweetPeaHFT = nullptr;
HostTableVersion gAcroViewSweetPeaVersion = 0;
HFT gPDMetadataHFT = nullptr;
HostTableVersion gPDMetadataVersion = 0;

// Only a handle is kept for this table; there is no version beside it.
HFT gDebuggerWindowHFT = nullptr;

#if GEOMETRY_FLAVOUR_WIN
// Owner window of modal dialogs such as the about box.
HWND gHostWindow = nullptr;
// The Windows locale returns this module as its failsafe resource source.
HINSTANCE gPluginModule = nullptr;
#else
void* gPluginBundle = nullptr;
void* gAppBundle = nullptr;
// The Mac locale returns this file as its failsafe resource source.
SInt16 gResFile = 0;
#endif
