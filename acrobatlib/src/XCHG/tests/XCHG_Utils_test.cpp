#include "XCHG_EntryTestHost.h"

#include "XCHG_AutoPDPage.h"
#include "XCHG_AutoResFileGuard.h"
#include "XCHG_Utils.h"

#include "AcroViewFunctions.h"
#include "HostEntryFor.h"
#include "HostFunctions.h"

#if GEOMETRY_FLAVOUR_MAC
#include "Carbon.h"

#include "TemporaryFolder.h"
#endif

#include <string>
#include <vector>

namespace {

struct HitCase {
    AVRect rect;
    AVDevCoord x;
    AVDevCoord y;
    int32_t expected;
};

// Each axis is judged apart. On the square (10..100), (7, 50) is three outside the left edge and
// hits it, while (6, 50) is none. (6, 11) is top alone because only y lies near an edge, and (14,
// 14) is four in from both edges and inside.
TEST(XCHG_HitTest, EachAxisIsJudgedOnItsOwnWithinThree) {
    const AVRect square{10, 10, 100, 100};
    const AVRect wide{10, 10, 100, 50};
    const HitCase cases[] = {
        {square, 10, 50, XCHG_HitLeft},
        {square, 100, 100, XCHG_HitRight | XCHG_HitBottom},
        {square, 50, 50, XCHG_HitInside},
        {square, 13, 13, XCHG_HitLeft | XCHG_HitTop},
        {square, 14, 14, XCHG_HitInside},
        {square, 7, 50, XCHG_HitLeft},
        {square, 6, 50, XCHG_HitNone},
        {square, 6, 11, XCHG_HitTop},
        {square, 103, 97, XCHG_HitRight | XCHG_HitBottom},
        {square, 104, 50, XCHG_HitNone},
        {square, 96, 50, XCHG_HitInside},
        {square, 97, 50, XCHG_HitRight},
        {wide, 10, 30, XCHG_HitLeft},
        {wide, 12, 9, XCHG_HitLeft | XCHG_HitTop},
        {wide, 50, 30, XCHG_HitInside},
        {wide, 50, 60, XCHG_HitNone},
        {wide, 5, 8, XCHG_HitTop},
        {wide, 200, 30, XCHG_HitNone},
    };
    for (const HitCase& c : cases) {
        EXPECT_EQ(XCHG_HitTest(c.x, c.y, c.rect), c.expected) << "(" << c.x << ", " << c.y << ")";
    }
}

TEST(XCHG_HitTest, EdgesNearTheEndsOfTheCoordinateRange) {
    // The rectangle reaches the 16-bit ends, so -32768, one beyond the left edge, still counts as
    // left.
    const AVRect rect{-32767, -32767, 32767, 32767};
    EXPECT_EQ(XCHG_HitTest(-32768, 0, rect), XCHG_HitLeft);
    EXPECT_EQ(XCHG_HitTest(0, 32767, rect), XCHG_HitBottom);
    EXPECT_EQ(XCHG_HitTest(0, 0, rect), XCHG_HitInside);
}

// Empty components survive as doubled separators, so "/C//x" keeps two backslashes. On Windows "C"
// becomes the drive "C:" while "server" gives a "\\\\server" prefix; on the Mac slashes become
// colons and the leading one is dropped.
TEST(XCHG_DIPath2DDPath, ComponentsBecomeThePlatformsPath) {
    const struct {
        const char* diPath;
        const char* expected;
    } cases[] = {
#if GEOMETRY_FLAVOUR_WIN
        {"/C/Apps/Tools/", "C:\\Apps\\Tools\\"},
        {"/server/share/x", "\\\\server\\share\\x"},
        {"/C/", "C:\\"},
        {"/C", "C:"},
        {"/C//x", "C:\\\\x"},
        {"//x", ":\\x"},
#else
        {"/Disk/Folder/File", "Disk:Folder:File"},
        {"/Disk/Folder/", "Disk:Folder:"},
        {"/Disk//File", "Disk::File"},
        {"/Disk", "Disk"},
#endif
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XCHG_DIPath2DDPath(c.diPath), c.expected) << c.diPath;
    }
}

class XCHG_HostVersionChecks : public XCHG_EntryTest {
protected:
    XCHG_HostVersionChecks() { BindAsSetUp(); }
};

TEST_F(XCHG_HostVersionChecks, SixAndSevenByTheMajorVersion) {
    const struct {
        int16_t major;
        int16_t minor;
        bool six;
        bool seven;
    } cases[] = {{5, 1, false, false},
                 {6, 0, true, false},
                 {7, 0, true, true},
                 {8, 0, true, true},
                 {4, 9, false, false}};
    for (const auto& c : cases) {
        host.Viewer().SetVersion(c.major, c.minor);
        EXPECT_EQ(XCHG_RunTimeCheckForAcro6OrHighier(), c.six) << c.major << "." << c.minor;
        EXPECT_EQ(XCHG_RunTimeCheckForAcro7OrHighier(), c.seven) << c.major << "." << c.minor;
    }
}

std::vector<PDPage*> g_releasedPages;

void RecordRelease(PDPage* page) {
    g_releasedPages.push_back(page);
}

// The empty holder releases nothing. Assigning a second page releases the first at once, and
// leaving the scope releases the second, so each page is released exactly once.
TEST_F(XCHG_HostVersionChecks, AnAutoPageReleasesWhatItHoldsOnce) {
    // Routes PDPageRelease to RecordRelease, so the test sees which pages go back.
    standin::InstallHostFunction<kHostTablePDModel, kSelPDPageRelease, &RecordRelease>(
        host.Tables());
    g_releasedPages.clear();
    auto* first = reinterpret_cast<PDPage*>(0x1000);
    auto* second = reinterpret_cast<PDPage*>(0x2000);
    { XCHG_AutoPDPage empty; }
    EXPECT_TRUE(g_releasedPages.empty());
    {
        XCHG_AutoPDPage page;
        page = first;
        EXPECT_EQ(page.Get(), first);
        page = second;
        EXPECT_EQ(g_releasedPages, std::vector<PDPage*>{first});
    }
    EXPECT_EQ(g_releasedPages, (std::vector<PDPage*>{first, second}));
}

#if GEOMETRY_FLAVOUR_MAC
// RestoreChain puts back the file that was current when the guard was made, files[0] here,
// whatever SetupChain made current since.
TEST(XCHG_AutoResFileGuard, RestoresTheFileCurrentWhenItWasMade) {
    standin::TemporaryFolder temp;
    std::vector<SInt16> files;
    for (const char* name : {"A", "B", "C"}) {
        ASSERT_TRUE(standin::MacWriteResourceFile(temp.File(name), {}));
        files.push_back(standin::MacOpenResFileAtPath(temp.File(name), fsRdPerm));
    }
    UseResFile(files[0]);
    {
        XCHG_AutoResFileGuard guard(files[1]);
        EXPECT_EQ(CurResFile(), files[1]);
        guard.SetupChain(files[2]);
        EXPECT_EQ(CurResFile(), files[2]);
        guard.RestoreChain();
        EXPECT_EQ(CurResFile(), files[0]);
        UseResFile(files[2]);
    }
    // Restored once only: the destructor leaves the file made current since.
    EXPECT_EQ(CurResFile(), files[2]);
    {
        XCHG_AutoResFileGuard guard(files[1]);
        guard.SetupChain(files[0]);
    }
    // Without RestoreChain the destructor restores files[2], the file that was current when this
    // guard was made.
    EXPECT_EQ(CurResFile(), files[2]);
    for (SInt16 file : files) {
        CloseResFile(file);
    }
}
#endif

} // namespace
