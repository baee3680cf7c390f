// Stand-in for the Win32 API over POSIX: the umbrella that the code includes as <windows.h>.
// Each area of the API has its own header, listed here.
#pragma once
#include "WinCompareString.h"
#include "WinConsole.h"
#include "WinDef.h"
#include "WinDialogTemplate.h"
#include "WinError.h"
#include "WinFiles.h"
#include "WinResources.h"
#include "WinSync.h"
#include "WinText.h"
