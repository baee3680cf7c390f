// The module's front door: the entry the host calls first, the set-up routine it hands back,
// the hand-shake callback the set-up registers, and the restore routine of the host exception
// frames that guarded calls push.
#pragma once

#include "PluginEntry.h"

extern "C" {

#if GEOMETRY_FLAVOUR_WIN
// Keeps the start record's handles, answers the hand-shake version and hands back PISetupSDK.
ASBool PlugInMain(uint32_t offeredVersion, uint32_t* versionOut, PISetupSDKProc* setupOut,
                  const PIWinStartRecord* startRecord);
#else
// The Mac entry; the module exports it as "main". 1 when the start record is accepted.
int32_t XCHG_MacMain(uint32_t offeredVersion, uint32_t* versionOut, PISetupSDKProc* setupOut,
                     const PIMacStartRecord* startRecord);
#endif

// Takes the extension identifier and the Core table, binds the other tables and registers
// PIHandshake. True when every table is bound and the hand-shake callback handed back.
ASBool PISetupSDK(uint32_t handshakeVersion, void* setupRecord);

// Hands the hand-shake over to the plug-in object.
ASBool PIHandshake(uint32_t handshakeVersion, void* handshakeRecord);

// Resumes the jump buffer that frame points to with the value 1.
void RestorePlugInFrame(void* frame);
}
