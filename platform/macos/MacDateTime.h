// Stand-in for the Date and Time Utilities and the machine location, over the C library's clock
// and time zone (TZ is honoured).
#pragma once

#include "MacTypes.h"

typedef SInt32 Fract;

struct DateTimeRec {
    SInt16 year;
    SInt16 month;
    SInt16 day;
    SInt16 hour;
    SInt16 minute;
    SInt16 second;
    SInt16 dayOfWeek; // 1 Sunday to 7 Saturday
};

// The low 24 bits of gmtDelta are the signed offset of local time from UTC in seconds,
// daylight saving included; bit 31 is set while daylight saving is in effect.
struct MachineLocation {
    Fract latitude;
    Fract longitude;
    union {
        SInt32 gmtDelta;
    } u;
};

// Local time in seconds since 1 January 1904.
void GetDateTime(UInt32* secs);
void SecondsToDate(UInt32 secs, DateTimeRec* date);
void ReadLocation(MachineLocation* location);
