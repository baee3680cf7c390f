/*
 * Helpers for the entry test fixture. ResetEntryGlobals clears every table pointer, table version
 * and platform handle listed here, so a test neither sees nor leaves state from another; the
 * fixture calls it on both construction and destruction. BindAsSetUp grants the host's tables and
 * runs the SDK handshake, then forgets the handshake's recorded calls. LookUps and AlertTexts turn
 * the host's recorded calls and alerts into plain values that tests compare.
 */
#include "XCHG_EntryTestHost.h"

#include "XCHG_PIMain.h"

#include "HostFunctions.h"

void ResetEntryGlobals() {
    gExtensionID = nullptr;
    // Pointers to each global table, so one loop can null them all; a table left out of this list
    // keeps its value from the previous test.
    HFT* tables[] = {
        &gCoreHFT,
        &gAcroSupportHFT,
        &gCosHFT,
        &gPDModelHFT,
        &gPDFEditWriteHFT,
        &gPDFEditReadHFT,
        &gPDSysFontHFT,
        &gPagePDEContentHFT,
        &gAcroViewHFT,
        &gPDSWriteHFT,
        &gPDSReadHFT,
        &gASExtraHFT,
        &gAcroViewSweetPeaHFT,
        &gPDMetadataHFT,
        &gDebuggerWindowHFT,
#if GEOMETRY_FLAVOUR_WIN
        &gWinHFT
#else
        &gMacintoshHFT
#endif
    };
    for (HFT* table : tables) {
        *table = nullptr;
    }
    HostTableVersion* versions[] = {
        &gCoreVersion,
        &gAcroSupportVersion,
        &gCosVersion,
        &gPDModelVersion,
        &gPDFEditWriteVersion,
        &gPDFEditReadVersion,
        &gPDSysFontVersion,
        &gPagePDEContentVersion,
        &gAcroViewVersion,
        &gPDSWriteVersion,
        &gPDSReadVersion,
        &gASExtraVersion,
        &gAcroViewSweetPeaVersion,
        &gPDMetadataVersion,
#if GEOMETRY_FLAVOUR_WIN
        &gWinVersion
#else
        &gMacintoshVersion
#endif
    };
    for (HostTableVersion* version : versions) {
        *version = 0;
    }
#if GEOMETRY_FLAVOUR_WIN
    gHostWindow = nullptr;
    gPluginModule = nullptr;
#else
    gPluginBundle = nullptr;
    gAppBundle = nullptr;
    gResFile = 0;
#endif
}

void XCHG_EntryTest::BindAsSetUp() {
#if GEOMETRY_FLAVOUR_WIN
    const auto flavour = standin::ViewerFlavour::kWin;
#else
    const auto flavour = standin::ViewerFlavour::kMac;
#endif
    // GrantOnly leaves the host offering only the grants of that generation for this build's
    // flavour, so PISetupSDK binds just what such a host offers.
    standin::GrantOnly(host, standin::GenerationGrants(8, flavour));
    PISetupSDKRecord record{kHandshakeVersion, host.Resources().Extension(),
                            host.Tables().Find("Core", kHandshakeVersion), nullptr};
    ASSERT_TRUE(PISetupSDK(kHandshakeVersion, &record));
    // Drops the calls the handshake itself made, so LookUps and other call checks see only what
    // the test body triggers.
    host.ClearCalls();
}

std::vector<std::pair<std::string, HostTableVersion>> XCHG_EntryTest::LookUps() {
    std::vector<std::pair<std::string, HostTableVersion>> lookUps;
    for (const standin::HostCall& call : host.Calls()) {
        // Only Core's GetHFT calls count as look-ups; word 0 holds the table name's atom and word
        // 1 the requested version, and an atom the host cannot name shows as "?".
        if (call.table == "Core" && call.selector == kSelASExtensionMgrGetHFT) {
            const char* name = host.Atoms().ToString(static_cast<ASAtom>(call.words.at(0)));
            lookUps.emplace_back(name ? name : "?",
                                 static_cast<HostTableVersion>(call.words.at(1)));
        }
    }
    return lookUps;
}

std::vector<std::string> XCHG_EntryTest::AlertTexts() {
    std::vector<std::string> texts;
    for (const standin::HostAlert& alert : host.Viewer().Alerts()) {
        texts.push_back(alert.text);
    }
    return texts;
}
