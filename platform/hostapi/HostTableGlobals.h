// The plug-in's bound host function tables with their versions, and its extension identifier.
// The entry's set-up fills them at load; they are null and 0 until then.
#pragma once

#include "HostTables.h"
#include "HostTypes.h"

extern ASExtension* gExtensionID;

extern HFT gCoreHFT;
extern HostTableVersion gCoreVersion;
extern HFT gAcroSupportHFT;
extern HostTableVersion gAcroSupportVersion;
extern HFT gCosHFT;
extern HostTableVersion gCosVersion;
extern HFT gPDModelHFT;
extern HostTableVersion gPDModelVersion;
extern HFT gPDFEditWriteHFT;
extern HostTableVersion gPDFEditWriteVersion;
extern HFT gPDFEditReadHFT;
extern HostTableVersion gPDFEditReadVersion;
extern HFT gPDSysFontHFT;
extern HostTableVersion gPDSysFontVersion;
extern HFT gPagePDEContentHFT;
extern HostTableVersion gPagePDEContentVersion;
extern HFT gAcroViewHFT;
extern HostTableVersion gAcroViewVersion;
extern HFT gPDSWriteHFT;
extern HostTableVersion gPDSWriteVersion;
extern HFT gPDSReadHFT;
extern HostTableVersion gPDSReadVersion;
#if GEOMETRY_FLAVOUR_WIN
extern HFT gWinHFT;
extern HostTableVersion gWinVersion;
#else
extern HFT gMacintoshHFT;
extern HostTableVersion gMacintoshVersion;
#endif
extern HFT gASExtraHFT;
extern HostTableVersion gASExtraVersion;
extern HFT gAcroViewSweetPeaHFT;
extern HostTableVersion gAcroViewSweetPeaVersion;
extern HFT gPDMetadataHFT;
extern HostTableVersion gPDMetadataVersion;
