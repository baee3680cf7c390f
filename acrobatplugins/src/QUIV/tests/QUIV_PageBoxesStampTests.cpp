// The modification stamp: the PDF date under several time zones, and where it goes in the
// catalog.
#include "QUIV_PageBoxesFixture.h"

#include "QUIV_Utils.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

using ::testing::AnyOf;
using ::testing::ContainsRegex;
using ::testing::Eq;
using ::testing::HasSubstr;

// Sets TZ for its lifetime.
class ScopedTimeZone {
public:
    // Saves any TZ already set so the destructor can put it back. The value is copied into m_old
    // because a later setenv may overwrite the string that getenv returned.
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            m_old = old;
            m_hadOld = true;
        }
        // Replaces TZ even if it is already set (the last argument is 1). The zone text is a POSIX
        // TZ string, such as "IST-5:30" or "EST5EDT,0/0,J365/25".
        setenv("TZ", zone, 1);
        // tzset makes the C library read TZ again. Without it, localtime_r is not required to
        // notice the new zone and could keep the previous offset.
        tzset();
    }

    // Puts the environment back as it was before the test: the old TZ if there was one, otherwise
    // no TZ at all. Then tzset re-reads it so later tests see the earlier zone.
    ~ScopedTimeZone() {
        if (m_hadOld) {
            setenv("TZ", m_old.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

    // Copying is deleted so that only one object ever restores TZ for a given change.
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::string m_old;
    // Tells "TZ was unset" apart from "TZ was set". Restoring means unsetenv in the first case and
    // setenv in the second.
    bool m_hadOld = false;
};

// "D:YYYYMMDDHHmmSS" of the local time now, read by the C library.
std::string LocalDateNow() {
    // Gives the 16 characters "D:" plus fourteen digits. These are compared with the first 16
    // characters of QUIV_DateStr.
    const time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    char text[32];
    strftime(text, sizeof(text), "D:%Y%m%d%H%M%S", &local);
    return text;
}

struct ZoneCase {
    const char* tz;
    const char* suffix;
};

// A POSIX TZ offset counts hours west of UTC, so the sign flips in the PDF suffix. "IST-5:30" is
// east and gives "+05'30'", "XXX0:30" is west and gives "-00'30'", and a zero offset gives "Z".
const ZoneCase kZones[] = {
    {"UTC0", "Z"},
    {"IST-5:30", "+05'30'"},
    {"NST3:30", "-03'30'"},
    {"XXX0:30", "-00'30'"},
    {"NPT-5:45", "+05'45'"},
    {"XXX-14", "+14'00'"},
    {"XXX13", "-13'00'"},
    {"LMT-0:30:30", "+00'30'"},         // seconds of the offset are dropped
    {"EST5EDT,0/0,J365/25", "-04'00'"}, // daylight saving all year
};

TEST_F(QUIV_PageBoxesTest, DateIsLocalTimeWithTheZoneOffset) {
    for (const ZoneCase& zone : kZones) {
        const ScopedTimeZone scoped(zone.tz);
        // The local time is read just before and just after the call. If a second ticks over
        // during QUIV_DateStr, its date still matches one of the two.
        const std::string before = LocalDateNow();
        const std::string date = QUIV_DateStr();
        const std::string after = LocalDateNow();
        EXPECT_THAT(date.substr(0, 16), AnyOf(Eq(before), Eq(after))) << zone.tz;
        // Everything after the 16th character must be exactly the zone suffix, with nothing more
        // after it.
        EXPECT_EQ(date.substr(16), zone.suffix) << zone.tz;
    }
}

// Builds a one-page PDF whose catalog gets the given entries. A non-empty extra becomes object 4,
// which the stamp cases refer to as "4 0 R".
standin::LiteralPdf CatalogWith(const std::string& entries, const std::string& extra = "") {
    standin::LiteralPdf pdf;
    pdf.objects = {
        "<< /Type /Catalog /Pages 2 0 R " + entries + " >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 612 792] >>",
        "<< /Type /Page /Parent 2 0 R >>",
    };
    if (!extra.empty()) {
        pdf.objects.push_back(extra);
    }
    return pdf;
}

struct StampCase {
    const char* name;
    standin::LiteralPdf pdf;
    const char* toolsKeys;
    const char* geometryKeys;
};

TEST_F(QUIV_PageBoxesTest, StampGoesUnderTalvToolsGeometryModDate) {
    // UTC fixes the suffix to "Z", which the pattern at the end of the loop requires.
    const ScopedTimeZone utc("UTC0");
    // A TALV_Tools entry that is not a dictionary, or a Geometry entry that is not one, ends up as
    // a dictionary. Sibling keys such as /Other and /Keep survive, and an old ModDate is replaced.
    const StampCase cases[] = {
        {"no entry", CatalogWith(""), "/Geometry", "/ModDate"},
        {"entry of another type", CatalogWith("/TALV_Tools (text)"), "/Geometry", "/ModDate"},
        {"geometry of another type", CatalogWith("/TALV_Tools 4 0 R", "<< /Geometry 7 /Other 1 >>"),
         "/Geometry /Other", "/ModDate"},
        {"entries kept, old stamp replaced",
         CatalogWith("/TALV_Tools 4 0 R",
                     "<< /Other 1 /Geometry << /Keep 2 /ModDate (D:19990101000000Z) >> >>"),
         "/Geometry /Other", "/Keep /ModDate"},
    };
    for (const StampCase& c : cases) {
        PDDoc* document = Open(c.pdf);
        QUIV_SetTimeStamp(document);
        const std::string summary = QpdfSummary(Save(document, "stamped.pdf"));
        EXPECT_THAT(summary, HasSubstr("catalog TALV_Tools indirect\n")) << c.name;
        EXPECT_THAT(summary, HasSubstr(std::string("tools keys ") + c.toolsKeys + "\n")) << c.name;
        EXPECT_THAT(summary, HasSubstr("tools Geometry direct\n")) << c.name;
        EXPECT_THAT(summary, HasSubstr(std::string("geometry keys ") + c.geometryKeys + "\n"))
            << c.name;
        // "u:" is how qpdf's JSON writes a text string. The pattern takes a year from 2000 on,
        // then ten more digits and the UTC "Z".
        EXPECT_THAT(summary, ContainsRegex("geometry ModDate u:D:20[0-9]{12}Z\n")) << c.name;
    }
}

} // namespace
