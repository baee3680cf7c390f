// Stand-in for the Win32 API over POSIX: the umbrella that the code includes as <windows.h>.
// Each area of the API has its own header, listed here.
#pragma once
#include "WinSync.h"
#include "WinConsole.h"
#include "WinDef.h"
#include "WinError.h"
#include "WinText.h"
#include "WinFiles.h"
#include "WinCompareString.h"
#include "WinResources.h"
#include "WinDialogTemplate.h"
