/*
 * Converts the C library's clock and local time zone into the Mac's 1904-based local seconds,
 * broken-down date fields and packed GMT delta.
 */
#include "MacDateTime.h"

#include <ctime>

namespace {

constexpr int64_t kSecondsFrom1904To1970 = 2082844800;

struct tm LocalNow() {
    const time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    return local;
}

} // namespace

// Adds the zone offset to the UTC seconds so the result is local time, then shifts the epoch to
// 1904.
void GetDateTime(UInt32* secs) {
    const time_t now = time(nullptr);
    const struct tm local = LocalNow();
    *secs =
        static_cast<UInt32>(static_cast<int64_t>(now) + local.tm_gmtoff + kSecondsFrom1904To1970);
}

void SecondsToDate(UInt32 secs, DateTimeRec* date) {
    const time_t since1970 =
        static_cast<time_t>(static_cast<int64_t>(secs) - kSecondsFrom1904To1970);
    struct tm fields {};
    // Breaks down as UTC because secs already holds local time; localtime_r would apply the offset
    // twice.
    gmtime_r(&since1970, &fields);
    date->year = static_cast<SInt16>(fields.tm_year + 1900);
    date->month = static_cast<SInt16>(fields.tm_mon + 1);
    date->day = static_cast<SInt16>(fields.tm_mday);
    date->hour = static_cast<SInt16>(fields.tm_hour);
    date->minute = static_cast<SInt16>(fields.tm_min);
    date->second = static_cast<SInt16>(fields.tm_sec);
    // tm_wday counts Sunday as 0, so adding 1 gives the 1 to 7 range.
    date->dayOfWeek = static_cast<SInt16>(fields.tm_wday + 1);
}

void ReadLocation(MachineLocation* location) {
    const struct tm local = LocalNow();
    // Masking keeps a negative offset in 24-bit two's complement: -3600 becomes 0xFFF1F0.
    const uint32_t delta = static_cast<uint32_t>(local.tm_gmtoff) & 0x00FFFFFFu;
    const uint32_t daylight = local.tm_isdst > 0 ? 0x80000000u : 0u;
    location->latitude = 0;
    location->longitude = 0;
    location->u.gmtDelta = static_cast<SInt32>(delta | daylight);
}
