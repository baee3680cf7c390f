// A FATAL log entry of the object model; the log ends it with a GLIB_FatalException.
#pragma once

#include "GLIB_String.h"

[[noreturn]] void iGLOB_Fatal(const GLIB_String& text, const char* file, int line);
