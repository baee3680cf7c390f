// The records and procedures through which the host starts a plug-in module: the entry, the
// set-up routine the entry hands back, the hand-shake callback and the plug-in steps it
// registers. Pointers have their natural size; the fields keep the host's order.
#pragma once

#include "HostTables.h"
#include "HostTypes.h"

#include <cstdint>

// The only hand-shake version both sides accept.
constexpr uint32_t kHandshakeVersion = 0x20000;

// Start record of the Mac entry; the host sets size to 16.
struct PIMacStartRecord {
    int32_t size;
    void* pluginBundle;
    void* appBundle;
    int16_t resFile;
    int16_t unused;
};

// Start record of the Windows entry; it has no size word.
struct PIWinStartRecord {
    void* hostWindow;
    void* pluginModule;
};

// Set-up record: the host fills the first three fields, the plug-in the hand-shake callback.
struct PISetupSDKRecord {
    uint32_t handshakeVersion;
    ASExtension* extensionID;
    HFT coreHFT;
    ASCallback handshakeCallback;
};

// Hand-shake record: the plug-in writes the name and the four step callbacks; the host's own
// leading fields are neither read nor written by the plug-in.
struct PIHandshakeRecord {
    uint32_t hostVersion;
    uint16_t hostReserved;
    ASAtom extensionName;
    ASCallback exportHFTs;
    ASCallback importReplaceAndRegister;
    ASCallback initialize;
    ASCallback unload;
};

using PISetupSDKProc = ASBool (*)(uint32_t handshakeVersion, void* setupRecord);
using PIHandshakeProc = ASBool (*)(uint32_t handshakeVersion, void* handshakeRecord);
// Export tables, import-replace-and-register, initialise and unload.
using PIStepProc = ASBool (*)();

// The Mac entry, exported as "main".
using PIMacMainProc = int32_t (*)(uint32_t offeredVersion, uint32_t* versionOut,
                                  PISetupSDKProc* setupOut, const PIMacStartRecord* startRecord);
// The Windows entry, exported as "PlugInMain".
using PIWinMainProc = ASBool (*)(uint32_t offeredVersion, uint32_t* versionOut,
                                 PISetupSDKProc* setupOut, const PIWinStartRecord* startRecord);
