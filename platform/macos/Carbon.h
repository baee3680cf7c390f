// Stand-in for Mac OS Carbon and CoreFoundation over POSIX: the umbrella that the code includes.
// Each area of the API has its own header, listed here.
#pragma once
#include "MacTypes.h"
#include "MacMemory.h"
#include "MacFiles.h"
#include "CFBase.h"
#include "CFString.h"
#include "MacResources.h"
#include "MacWindows.h"
#include "MacQuickDraw.h"
#include "MacControls.h"
#include "MacGestalt.h"
#include "CFStringPascal.h"
