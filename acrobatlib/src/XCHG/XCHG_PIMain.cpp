/*
 * Brings the module up through three calls from the host. The platform entry keeps the start
 * record's handles and returns the accepted hand-shake version and PISetupSDK. PISetupSDK checks
 * the version, takes the extension identifier and the Core table, binds each table of kBindings in
 * order into its global and registers PIHandshake. PIHandshake then passes the host's record to
 * the plug-in object. RestorePlugInFrame stands apart: it leaves a guarded call by jumping back to
 * the buffer saved for it.
 */
#include "XCHG_PIMain.h"

#include "XCHG_AVCalls.h"
#include "XCHG_Globals.h"
#include "XCHG_LoadBuiltinHFT.h"
#include "XCHG_Plugin.h"

#include "HostFunctions.h"

#include <csetjmp>

namespace {

// One table to bind: the host's table index, its name, and the globals that receive the table and
// its version.
struct iXCHG_TableBinding {
    int index;
    const char* name;
    HFT* table;
    HostTableVersion* version;
};

// The order in which the set-up binds the tables.
const iXCHG_TableBinding kBindings[] = {
    {kHostTableAcroSupport, "AcroSupport", &gAcroSupportHFT, &gAcroSupportVersion},
#if !GEOMETRY_FLAVOUR_WIN
    {kHostTableCore, "Core", &gCoreHFT, &gCoreVersion},
#endif
    {kHostTableCos, "Cos", &gCosHFT, &gCosVersion},
    {kHostTablePDModel, "PDModel", &gPDModelHFT, &gPDModelVersion},
    {kHostTablePDFEditWrite, "PDFEditWrite", &gPDFEditWriteHFT, &gPDFEditWriteVersion},
    {kHostTablePDFEditRead, "PDFEditRead", &gPDFEditReadHFT, &gPDFEditReadVersion},
    {kHostTablePDSysFont, "PDSysFont", &gPDSysFontHFT, &gPDSysFontVersion},
    {kHostTablePagePDEContent, "PagePDEContent", &gPagePDEContentHFT, &gPagePDEContentVersion},
    {kHostTableAcroView, "AcroView", &gAcroViewHFT, &gAcroViewVersion},
    {kHostTablePDSWrite, "PDSWrite", &gPDSWriteHFT, &gPDSWriteVersion},
    {kHostTablePDSRead, "PDSRead", &gPDSReadHFT, &gPDSReadVersion},
#if GEOMETRY_FLAVOUR_WIN
    {kHostTableWin, "Win", &gWinHFT, &gWinVersion},
#else
    {kHostTableMacintosh, "Macintosh", &gMacintoshHFT, &gMacintoshVersion},
#endif
    {kHostTableASExtra, "ASExtra", &gASExtraHFT, &gASExtraVersion},
    {kHostTableAcroViewSweetPea, "AcroViewSweetPea", &gAcroViewSweetPeaHFT,
     &gAcroViewSweetPeaVersion},
    {kHostTablePDMetadata, "PDMetadata", &gPDMetadataHFT, &gPDMetadataVersion},
};

// Returns the lower of the host's offer and kHandshakeVersion. A host offering more gets
// kHandshakeVersion; a host offering less gets its own number back, which PISetupSDK then refuses,
// because it accepts only kHandshakeVersion.
uint32_t AcceptedVersion(uint32_t offeredVersion) {
    return offeredVersion < kHandshakeVersion ? offeredVersion : kHandshakeVersion;
}

} // namespace

#if GEOMETRY_FLAVOUR_WIN
ASBool PlugInMain(uint32_t offeredVersion, uint32_t* versionOut, PISetupSDKProc* setupOut,
                  const PIWinStartRecord* startRecord) {
    gHostWindow = static_cast<HWND>(startRecord->hostWindow);
    gPluginModule = static_cast<HINSTANCE>(startRecord->pluginModule);
    *versionOut = AcceptedVersion(offeredVersion);
    *setupOut = &PISetupSDK;
    return true;
}
#else
int32_t XCHG_MacMain(uint32_t offeredVersion, uint32_t* versionOut, PISetupSDKProc* setupOut,
                     const PIMacStartRecord* startRecord) {
    // A start record of any other size is refused with 0 before any global or output is written.
    if (startRecord->size != 16) {
        return 0;
    }
    gPluginBundle = startRecord->pluginBundle;
    gAppBundle = startRecord->appBundle;
    gResFile = startRecord->resFile;
    *versionOut = AcceptedVersion(offeredVersion);
    *setupOut = &PISetupSDK;
    return 1;
}
#endif

ASBool PISetupSDK(uint32_t handshakeVersion, void* setupRecord) {
    auto* record = static_cast<PISetupSDKRecord*>(setupRecord);
    if (handshakeVersion != kHandshakeVersion || record->handshakeVersion != kHandshakeVersion) {
        return false;
    }
    // gCoreHFT must be set here, because the callback creation below reads it directly, whether or
    // not Core is in kBindings for this build.
    gExtensionID = record->extensionID;
    gCoreHFT = record->coreHFT;
    gCoreVersion = kHandshakeVersion;
    for (const iXCHG_TableBinding& binding : kBindings) {
        // Stops at the first table that fails. Tables bound before it keep their globals, and no
        // hand-shake callback is registered.
        if (!XCHG_LoadBuiltinHFT(binding.index, binding.name, binding.table, binding.version)) {
            return false;
        }
    }
    auto createCallback =
        reinterpret_cast<HostFunction<kHostTableCore, kSelASCallbackCreateWithExtensionID>::Proc>(
            gCoreHFT[kSelASCallbackCreateWithExtensionID]);
    // The created callback, which wraps PIHandshake under this extension's identifier, goes back
    // to the host in the record.
    record->handshakeCallback = createCallback(gExtensionID, reinterpret_cast<void*>(&PIHandshake));
    return true;
}

ASBool PIHandshake(uint32_t handshakeVersion, void* handshakeRecord) {
    XCHG_Plugin* plugin = XCHG_GetPlugin();
    if (!plugin) {
        XCHG_AVAlert(1, "You have to define an object derived from XCHG_Plugin", "OK", nullptr,
                     nullptr, 1);
        return false;
    }
    return plugin->Handshake(handshakeVersion, handshakeRecord);
}

void RestorePlugInFrame(void* frame) {
    // Makes the matching setjmp return 1 and never returns here. Frames between here and that
    // setjmp are left without running their destructors, so guarded code must not hold objects
    // that need them.
    std::longjmp(*static_cast<std::jmp_buf*>(frame), 1);
}
