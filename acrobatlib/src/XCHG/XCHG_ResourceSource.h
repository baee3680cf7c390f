// Where resources are read from: a Mac resource file reference, or a Windows module handle.
#pragma once

#if GEOMETRY_FLAVOUR_WIN
#include "windows.h"

using XCHG_ResourceSource = HMODULE;
#else
#include "MacTypes.h"

using XCHG_ResourceSource = SInt16;
#endif
