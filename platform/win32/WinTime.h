// Stand-in for the system clock as local time and the C run-time library's time zone, over the
// C library (TZ is honoured).
#pragma once

#include "WinDef.h"

#include <cstdint>

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
typedef SYSTEMTIME* LPSYSTEMTIME;

void WINAPI GetLocalTime(LPSYSTEMTIME time);

// The run-time library's current time: seconds since 1970 (UTC), milliseconds, the standard
// time zone in minutes west of UTC, and whether daylight saving is in effect.
struct _timeb {
    int64_t time;
    unsigned short millitm;
    short timezone;
    short dstflag;
};

void _ftime(struct _timeb* now);
