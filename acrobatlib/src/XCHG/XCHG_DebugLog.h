// The framework's log handler: each log entry becomes one line of the debug output.
#pragma once

#include "GLIB_LogMessage.h"

// Writes "%-8.8s %-35.35s line %3d:" with the severity word, file and line, then the text and a
// newline; the text is cut so that the entry stays one debug line, ending in its newline.
void XCHG_DefaultLogMessageCallback(GLIB_SEVERITY severity, const wchar_t* text, const char* file,
                                    int line);
