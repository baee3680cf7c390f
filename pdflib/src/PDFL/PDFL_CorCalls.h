// Wrappers of the host's Core table that the system calls by name (selectors 5 to 13; the frame
// and raise functions 1 to 4 are the call machinery's own).
#pragma once

#include "HostTables.h"
#include "HostTypes.h"

#include <cstdint>

ASAtom PDFL_ASAtomFromString(const char* text);
const char* PDFL_ASAtomGetString(ASAtom atom);
ASCallback PDFL_ASCallbackCreateWithExtensionID(ASExtension* extension, void* procedure);
void PDFL_ASCallbackDestroy(ASCallback callback);
// Null when the host has no table of that name and version.
HFT PDFL_ASExtensionMgrGetHFT(ASAtom tableName, uint32_t version);
void* PDFL_ASGetConfiguration(ASAtom key);
int32_t PDFL_ASExtensionGetFileName(ASExtension* extension, char* buffer, int32_t bufferSize);
