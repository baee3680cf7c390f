// Wrappers of the host's AcroSupport table that the system calls by name.
#pragma once

#include "HostTypes.h"

#include <cstdint>

void PDFL_ASfree(void* block);
char* PDFL_ASGetErrorString(int32_t errorCode, char* buffer, int32_t bufferSize);
int32_t PDFL_ASRegisterErrorString(int8_t severity, const char* text);
void PDFL_ASFixedToCString(ASFixed value, char* buffer, uint32_t bufferSize, int16_t precision);
ASFixed PDFL_ASCStringToFixed(const char* text);
ASFileSysRec* PDFL_ASGetDefaultFileSys();
char* PDFL_ASFileSysDIPathFromPath(ASFileSysRec* fileSystem, ASPathNameRec* path,
                                   ASPathNameRec* relativeTo);
ASPathNameRec* PDFL_ASFileSysPathFromDIPath(ASFileSysRec* fileSystem, const char* diPath,
                                            ASPathNameRec* relativeTo);
ASPathNameRec* PDFL_ASFileSysCreatePathName(ASFileSysRec* fileSystem, ASAtom pathType,
                                            const void* pathData, const void* secondData);

#if GEOMETRY_FLAVOUR_MAC
// 16.16 fixed to single precision: the value divided by 65536, rounded to nearest.
float PDFL_ASFixedToFloat(ASFixed value);
// The integer part, toward zero, of value * 65536 + 0.5, saturated (a NaN gives the minimum).
ASFixed PDFL_FloatToASFixed(double value);
#endif
