// The error reports that several filters make alike.
#pragma once

// Logs a fatal message: text followed by the state's number.
void FILT_LogUnknownState(const char* text, int state, const char* file, int line);

// Throws GLIB_Exception(code) naming an input byte that the encoding does not allow, in hex, and
// the stream offset after it: "<filterName>: Encountered an illegal character: 0x.., offset = ..".
[[noreturn]] void FILT_ThrowIllegalCharacter(const char* filterName, unsigned char byte,
                                             unsigned int offset, unsigned long code,
                                             const char* file, int line);
