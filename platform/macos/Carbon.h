// Stand-in for Mac OS Carbon and CoreFoundation over POSIX: the umbrella that the code includes.
// Each area of the API has its own header, listed here.
#pragma once
#include "CFBase.h"
#include "CFString.h"
#include "CFStringPascal.h"
#include "MacControls.h"
#include "MacDateTime.h"
#include "MacFCBInfo.h"
#include "MacFiles.h"
#include "MacGestalt.h"
#include "MacMemory.h"
#include "MacQuickDraw.h"
#include "MacResources.h"
#include "MacTypes.h"
#include "MacWindows.h"
