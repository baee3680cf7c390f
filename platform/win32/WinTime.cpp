/*
 * Reads the real-time clock once per call and breaks it into local time with localtime_r, so the
 * TZ setting decides both the date fields and the zone figures.
 */
#include "WinTime.h"

#include <ctime>

namespace {

struct timespec Now() {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

} // namespace

void WINAPI GetLocalTime(LPSYSTEMTIME time) {
    const struct timespec now = Now();
    struct tm local {};
    localtime_r(&now.tv_sec, &local);
    time->wYear = static_cast<WORD>(local.tm_year + 1900);
    time->wMonth = static_cast<WORD>(local.tm_mon + 1);
    // tm_wday counts from Sunday as 0, the same as wDayOfWeek; year and month are shifted because
    // tm counts from 1900 and from month 0.
    time->wDayOfWeek = static_cast<WORD>(local.tm_wday);
    time->wDay = static_cast<WORD>(local.tm_mday);
    time->wHour = static_cast<WORD>(local.tm_hour);
    time->wMinute = static_cast<WORD>(local.tm_min);
    time->wSecond = static_cast<WORD>(local.tm_sec);
    time->wMilliseconds = static_cast<WORD>(now.tv_nsec / 1000000);
}

void _ftime(struct _timeb* result) {
    const struct timespec now = Now();
    struct tm local {};
    localtime_r(&now.tv_sec, &local);
    // tm_gmtoff includes daylight saving; the run-time library reports it apart.
    const long daylight = local.tm_isdst > 0 ? 3600 : 0;
    result->time = static_cast<int64_t>(now.tv_sec);
    result->millitm = static_cast<unsigned short>(now.tv_nsec / 1000000);
    // Example: with tm_gmtoff at 7200 and daylight saving on, 7200 - 3600 = 3600 seconds east,
    // which is stored as -60 minutes west.
    result->timezone = static_cast<short>(-(local.tm_gmtoff - daylight) / 60);
    result->dstflag = local.tm_isdst > 0 ? 1 : 0;
}
