// The stand-in viewer's page views: page <-> device conversions under rotation and zoom at both
// declaration generations, drawing with inverted outlines and drawing procedures, the scripted
// mouse, notifications and the viewer documents.
#include "HostTestSupport.h"

#include "AcroViewFunctions.h"
#include "HostPageViews.h"
#include "SamplePdf.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace standin;
using namespace standin_test;

namespace {

// Converts whole points to 16.16 fixed by shifting through uint32_t so negative points do not
// left-shift a signed value: Pt(10) is 655360, Pt(-2) is -131072.
constexpr ASFixed Pt(int32_t points) {
    return static_cast<ASFixed>(static_cast<uint32_t>(points) << 16);
}

// Exact equality of all four edges, with no tolerance, so a round trip must come back to the same
// fixed values.
bool SamePage(const ASFixedRect& a, const ASFixedRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Writes sample PDFs into a temporary folder and opens them in the Host's page views; folder is
// declared before host, so the host is destroyed before the files are removed.
class HostPageViewsTest : public ::testing::Test {
protected:
    // A 200 x 100 page (media box) per rotation given.
    AVDoc* OpenPages(const std::vector<int>& rotations) {
        // The media box goes on the page tree, so every page inherits it; only the rotation
        // differs between pages.
        SamplePdf pdf;
        pdf.pageTreeEntries = "/MediaBox [0 0 200 100]";
        pdf.pageEntries.clear();
        for (int rotation : rotations) {
            pdf.pageEntries.push_back("/Rotate " + std::to_string(rotation));
        }
        // The counter gives each call its own file name, so several documents can be open at once.
        const std::string path = folder.File("pages" + std::to_string(files++) + ".pdf");
        pdf.Write(path);
        return host.PageViews().OpenFile(path);
    }

    TemporaryFolder folder;
    Host host;
    int files = 0;
};

TEST_F(HostPageViewsTest, PageAndDeviceRectanglesConvertUnderEachRotationAndZoom) {
    // The page rectangle [10 20 50 80] on a page whose displayed top-left corner is at (20, 20).
    const ASFixedRect page{Pt(10), Pt(80), Pt(50), Pt(20)};
    const struct {
        int rotation;
        double zoom;
        AVRect32 device;
    } rows[] = {
        {0, 1, {30, 40, 70, 100}},     {90, 1, {40, 30, 100, 70}},    {180, 1, {170, 40, 210, 100}},
        {270, 1, {40, 170, 100, 210}}, {0, 2, {40, 60, 120, 180}},    {90, 2, {60, 40, 180, 120}},
        {180, 0.5, {95, 30, 115, 60}}, {270, 0.5, {30, 95, 60, 115}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("rotation " + std::to_string(row.rotation) + " zoom " +
                     std::to_string(row.zoom));
        // A new document per row, so each rotation starts at the default view before the zoom is
        // set.
        AVPageViewObj* view = AV<kSelAVDocGetPageView>(OpenPages({row.rotation}));
        host.PageViews().SetZoom(view, row.zoom);

        ASFixedRect in = page;
        AVRect32 wide{};
        AV<kSelNewerAVPageViewRectToDevice>(view, &in, &wide);
        EXPECT_EQ(wide.left, row.device.left);
        EXPECT_EQ(wide.top, row.device.top);
        EXPECT_EQ(wide.right, row.device.right);
        EXPECT_EQ(wide.bottom, row.device.bottom);
        AVRect16 narrow{};
        // The older selector fills a 16-bit rectangle; these values fit, so it must agree with the
        // 32-bit one.
        AV<kSelOlderAVPageViewRectToDevice>(view, &in, &narrow);
        EXPECT_EQ(narrow.left, row.device.left);
        EXPECT_EQ(narrow.bottom, row.device.bottom);

        // Back to page space, also from a rectangle given with its corners swapped.
        ASFixedRect back{};
        AV<kSelNewerAVPageViewDeviceRectToPage>(view, &wide, &back);
        EXPECT_TRUE(SamePage(back, page));
        // Right/bottom are given as left/top, so the conversion must sort the corners to reach the
        // same page rectangle.
        const AVRect16 swapped{
            static_cast<int16_t>(row.device.right), static_cast<int16_t>(row.device.bottom),
            static_cast<int16_t>(row.device.left), static_cast<int16_t>(row.device.top)};
        ASFixedRect fromSwapped{};
        AV<kSelOlderAVPageViewDeviceRectToPage>(view, &swapped, &fromSwapped);
        EXPECT_TRUE(SamePage(fromSwapped, page));
    }
}

TEST_F(HostPageViewsTest, APageLengthDoesNotDependOnWhereTheMediaBoxLies) {
    // Media boxes written as PDF writers write them, whose decimals are no 16.16 values: the view
    // works in the values that PDPageGetMediaBox gives, so a device span measures the same page
    // length on each of them.
    const char* const kMediaBoxes[] = {"[7.64706 -4.11766 207.64706 95.88234]",
                                       "[0.3 0.7 200.3 100.7]", "[-13.00001 5.5 187 105.5]"};
    const double kZooms[] = {0.3, 1.7, 2.9};
    for (int rotation : {0, 90}) {
        for (double zoom : kZooms) {
            // The page lengths of spans of 1 to 40 device units across and down from the page's
            // displayed corner.
            auto lengths = [&](const std::string& mediaBox) {
                SamplePdf pdf;
                pdf.pageTreeEntries = "/MediaBox " + mediaBox;
                pdf.pageEntries = {"/Rotate " + std::to_string(rotation)};
                const std::string path = folder.File("box" + std::to_string(files++) + ".pdf");
                pdf.Write(path);
                AVPageViewObj* view = AV<kSelAVDocGetPageView>(host.PageViews().OpenFile(path));
                host.PageViews().SetZoom(view, zoom);
                std::vector<int64_t> measured;
                for (int32_t span = 1; span <= 40; ++span) {
                    for (const AVRect32& device :
                         {AVRect32{20, 20, 20 + span, 20}, AVRect32{20, 20, 20, 20 + span}}) {
                        ASFixedRect page{};
                        AV<kSelNewerAVPageViewDeviceRectToPage>(view, &device, &page);
                        // Width plus height in fixed units, so the span counts on whichever page
                        // axis the rotation maps it to.
                        measured.push_back(int64_t{page.right} - page.left +
                                           (int64_t{page.top} - page.bottom));
                    }
                }
                return measured;
            };
            // The media box at the origin gives the reference lengths each shifted box must match
            // exactly.
            const std::vector<int64_t> expected = lengths("[0 0 200 100]");
            for (const char* mediaBox : kMediaBoxes) {
                SCOPED_TRACE(std::string(mediaBox) + " rotation " + std::to_string(rotation) +
                             " zoom " + std::to_string(zoom));
                EXPECT_EQ(lengths(mediaBox), expected);
            }
        }
    }
}

TEST_F(HostPageViewsTest, ADeviceMoveTurnsIntoThePageMoveThatTheConversionsGive) {
    // 10 device units right and 4 down at zoom 2 from the page's displayed top-left corner.
    const struct {
        int rotation;
        int x;
        int y;
    } rows[] = {{0, 5, -2}, {90, 2, 5}, {180, -5, 2}, {270, -2, -5}};
    for (const auto& row : rows) {
        SCOPED_TRACE("rotation " + std::to_string(row.rotation));
        AVPageViewObj* view = AV<kSelAVDocGetPageView>(OpenPages({row.rotation}));
        // At zoom 2 a move of 10 right and 4 down is 5 and 2 page units; at rotation 0 the y is -2
        // because device y grows down while page y grows up.
        host.PageViews().SetZoom(view, 2);
        double x = 0;
        double y = 0;
        DeviceMoveToPage(*view, 10, 4, &x, &y);
        EXPECT_EQ(x, row.x);
        EXPECT_EQ(y, row.y);
        // Two degenerate rectangles 10 right and 4 down apart; their page difference must equal
        // the move DeviceMoveToPage gave.
        const ASFixedRect from = DeviceRectToPage(*view, {20, 20, 20, 20});
        const ASFixedRect to = DeviceRectToPage(*view, {30, 24, 30, 24});
        EXPECT_EQ(to.left - from.left, Pt(row.x));
        EXPECT_EQ(to.top - from.top, Pt(row.y));
    }
}

TEST_F(HostPageViewsTest, OlderSelectorsClampDeviceValuesToSixteenBits) {
    AVPageViewObj* view = AV<kSelAVDocGetPageView>(OpenPages({0}));
    // At zoom 400 the page's right edge lands at 20 + 200 * 400 and its bottom at 20 + 100 * 400,
    // both beyond int16_t.
    host.PageViews().SetZoom(view, 400);
    ASFixedRect page{Pt(0), Pt(100), Pt(200), Pt(0)};
    AVRect16 narrow{};
    AV<kSelOlderAVPageViewRectToDevice>(view, &page, &narrow);
    // The left edge stays at the displayed corner, 20, which fits.
    EXPECT_EQ(narrow.left, 20);
    EXPECT_EQ(narrow.right, INT16_MAX);
    EXPECT_EQ(narrow.bottom, INT16_MAX);
}

TEST_F(HostPageViewsTest, ZoomTakesPositiveFixedFactorsAndFitsThePageAsTurned) {
    // The 200 x 100 page in the 800 x 1000 aperture, with 20 units around it: 760 x 960.
    AVDoc* document = OpenPages({0, 90});
    AVPageViewObj* view = AV<kSelAVDocGetPageView>(document);
    // The 200 x 100 page fits 760 x 960 at min(760/200, 960/100) = min(3.8, 9.6) = 3.8.
    EXPECT_DOUBLE_EQ(FitZoom(*view), 3.8);
    host.PageViews().GoToPage(view, 1);
    // Page 1 is turned 90, so it shows as 100 x 200: min(7.6, 4.8) = 4.8.
    EXPECT_DOUBLE_EQ(FitZoom(*view), 4.8);

    // Zero, negative, below kSmallestZoom and 32768 each throw HostError.
    for (double refused : {0.0, -1.0, kSmallestZoom / 2, 32768.0}) {
        EXPECT_THROW(host.PageViews().SetZoom(view, refused), HostError) << refused;
    }
    // Both bounds themselves are taken and stored exactly.
    for (double taken : {kSmallestZoom, kLargestZoom}) {
        host.PageViews().SetZoom(view, taken);
        EXPECT_EQ(view->zoom, taken);
    }
}

// One call of a drawing procedure, with the update area widened to 32 bits and a flag telling
// which procedure made it.
struct DrawCall {
    AVPageViewObj* view;
    AVRect32 update;
    void* clientData;
    bool wide;
};
// Global because the drawing procedures are plain function pointers; each test clears it before
// reading it.
std::vector<DrawCall> g_drawCalls;

void DrawWide(AVPageViewObj* view, AVRect32* update, void* clientData) {
    g_drawCalls.push_back({view, *update, clientData, true});
}

void DrawNarrow(AVPageViewObj* view, AVRect16* update, void* clientData) {
    // Widens the 16-bit update rectangle so both kinds of call can be compared alike.
    g_drawCalls.push_back(
        {view, {update->left, update->top, update->right, update->bottom}, clientData, false});
}

TEST_F(HostPageViewsTest, DrawNowRunsTheDrawingProceduresOverTheInvalidArea) {
    AVPageViewObj* view = AV<kSelAVDocGetPageView>(OpenPages({0}));
    int data = 0;
    AV<kSelNewerAVAppRegisterForPageViewDrawing>(&DrawWide, static_cast<void*>(&data));
    AV<kSelOlderAVAppRegisterForPageViewDrawing>(&DrawNarrow, static_cast<void*>(&data));
    // Cleared after registering, so only calls made by the drawing steps below are counted.
    g_drawCalls.clear();

    AV<kSelAVPageViewDrawNow>(view);
    EXPECT_TRUE(g_drawCalls.empty()) << "nothing was invalid";

    AVRect32 first{10, 20, 11, 300};
    AVRect16 second{5, 40, 400, 41};
    AV<kSelNewerAVPageViewInvalidateRect>(view, &first);
    AV<kSelOlderAVPageViewInvalidateRect>(view, &second);
    // The two invalid rectangles are merged: left min(10, 5) = 5, top min(20, 40) = 20, right
    // max(11, 400) = 400, bottom max(300, 41) = 300.
    AV<kSelAVPageViewDrawNow>(view);
    ASSERT_EQ(g_drawCalls.size(), 2u);
    for (const DrawCall& call : g_drawCalls) {
        EXPECT_EQ(call.view, view);
        EXPECT_EQ(call.clientData, &data);
        EXPECT_EQ(call.update.left, 5);
        EXPECT_EQ(call.update.top, 20);
        EXPECT_EQ(call.update.right, 400);
        EXPECT_EQ(call.update.bottom, 300);
    }
    // Procedures run in the order they were registered, the 32-bit one first.
    EXPECT_TRUE(g_drawCalls[0].wide);
    EXPECT_FALSE(g_drawCalls[1].wide);

    // Unregistering by function pointer removes only DrawWide; DrawNarrow stays.
    AV<kSelAVAppUnregisterForPageViewDrawing>(reinterpret_cast<void*>(&DrawWide));
    g_drawCalls.clear();
    host.PageViews().Redraw(view);
    ASSERT_EQ(g_drawCalls.size(), 1u);
    EXPECT_FALSE(g_drawCalls[0].wide);
    // Redraw paints the whole view, so the update reaches the aperture's right edge.
    EXPECT_EQ(g_drawCalls[0].update.right, view->aperture.right);

    // A second unregister of the same procedure is a protocol fault, not an error raised.
    AV<kSelAVAppUnregisterForPageViewDrawing>(reinterpret_cast<void*>(&DrawWide));
    const std::vector<std::string> faults{"page-view drawing unregistered without registration"};
    EXPECT_EQ(host.ProtocolFaults(), faults);
    host.ExpectProtocolFaults(faults);
}

TEST_F(HostPageViewsTest, DrawingIsRecordedWithItsColourAndInvertingTwiceErases) {
    AVPageViewObj* view = AV<kSelAVDocGetPageView>(OpenPages({0}));
    // Cleared so op indexes count only from the operation begun below.
    host.PageViews().Drawing().ClearOps();
    PDColorValueRec red{1, {0x10000, 0, 0, 0}};
    const AVRect32 box{30, 40, 70, 100};
    const AVRect16 guide{-2, 40, 802, 100};
    int32_t dashes[] = {3, 2};
    AV<kSelAVPageViewBeginOperation>(view);
    AV<kSelAVPageViewSetColor>(view, &red);
    AV<kSelNewerAVPageViewDrawRectOutline>(view, &box, int32_t{1}, dashes, int32_t{2});
    AV<kSelOlderAVPageViewInvertRectOutline>(view, &guide);
    AV<kSelNewerAVPageViewInvertRectOutline>(view, &box);
    // Two outlines are inverted at this point; inverting the guide again erases it.
    EXPECT_EQ(host.PageViews().Drawing().InvertedOutlines(view).size(), 2u);
    AV<kSelOlderAVPageViewInvertRectOutline>(view, &guide);
    AV<kSelAVPageViewEndOperation>(view);

    const std::vector<DrawOp>& ops = host.PageViews().Drawing().Ops();
    // Seven ops are recorded in all; the outline drawn in red is third and the first guide
    // inversion fourth.
    ASSERT_EQ(ops.size(), 7u);
    EXPECT_EQ(ops[2].kind, DrawOp::kDrawRectOutline);
    EXPECT_EQ(ops[2].rect, (DeviceRect{30, 40, 70, 100}));
    EXPECT_EQ(ops[2].color.value[0], 0x10000);
    EXPECT_EQ(ops[2].dashes, (std::vector<int32_t>{3, 2}));
    // The guide reaches past the 800-wide aperture and is recorded unclipped, with -2 and 802
    // kept.
    EXPECT_EQ(ops[3].rect, (DeviceRect{-2, 40, 802, 100}));
    EXPECT_EQ(host.PageViews().Drawing().InvertedOutlines(view),
              (std::vector<DeviceRect>{{30, 40, 70, 100}}));

    // A page change repaints the whole view: the inverted outline is gone.
    EXPECT_EQ(RaisedBy([&] { AV<kSelAVPageViewEndOperation>(view); }), kHostErrorBadArgument);
    host.PageViews().Redraw(view);
    EXPECT_TRUE(host.PageViews().Drawing().InvertedOutlines(view).empty());
}

TEST_F(HostPageViewsTest, ScriptedMouseEndsEveryPollingLoop) {
    AVPageViewObj* view = AV<kSelAVDocGetPageView>(OpenPages({0}));
    // Each scripted point answers one MouseIsStillDown with true and sets the position; after the
    // last point the button reads as released.
    host.PageViews().Mouse().Drag({10, 20}, {{15, 25}, {-40000, 70000}});

    std::vector<std::vector<int32_t>> seen;
    while (AV<kSelAVSysMouseIsStillDown>()) {
        int32_t x = 0, y = 0;
        int16_t x16 = 0, y16 = 0;
        AV<kSelNewerAVPageViewGetMousePosition>(view, &x, &y);
        AV<kSelOlderAVPageViewGetMousePosition>(view, &x16, &y16);
        seen.push_back({x, y, x16, y16});
        // Stops a loop that would never end if the mouse never reported a release.
        ASSERT_LT(seen.size(), 10u);
    }
    EXPECT_EQ(seen, (std::vector<std::vector<int32_t>>{{15, 25, 15, 25},
                                                       {-40000, 70000, INT16_MIN, INT16_MAX}}));
    EXPECT_FALSE(AV<kSelAVSysMouseIsStillDown>());

    // A press with no release scripted still ends.
    host.PageViews().Mouse().Press({1, 1});
    host.PageViews().Mouse().MoveTo({2, 2});
    // One move is scripted, so one true, then false even without a release.
    EXPECT_TRUE(AV<kSelAVSysMouseIsStillDown>());
    EXPECT_FALSE(AV<kSelAVSysMouseIsStillDown>());
}

// One notification heard, with its subject and, for page-view changes, its flags.
struct Heard {
    int32_t notification;
    void* subject;
    int16_t flags;
};
// Global because the notification procedures are plain function pointers.
std::vector<Heard> g_heard;

void PageViewDidChange(AVPageViewObj* view, int16_t flags, void*) {
    g_heard.push_back({kAVPageViewDidChange, view, flags});
}

void FrontDocDidChange(AVDoc* document, void*) {
    g_heard.push_back({kAVAppFrontDocDidChange, document, 0});
}

ASBool CountUpToTwo(AVDoc*, void* clientData) {
    // Returns false on the second call, which stops the enumeration there.
    return ++*static_cast<int*>(clientData) < 2;
}

TEST_F(HostPageViewsTest, NavigationNotifiesAndTheViewFollows) {
    ASExtension* extension = host.Resources().Extension();
    AV<kSelAVAppRegisterNotification>(kAVPageViewDidChange, extension,
                                      reinterpret_cast<void*>(&PageViewDidChange), nullptr);
    AV<kSelAVAppRegisterNotification>(kAVAppFrontDocDidChange, extension,
                                      reinterpret_cast<void*>(&FrontDocDidChange), nullptr);
    g_heard.clear();
    // Each opening brings the new document to the front, giving one front-document notification
    // each.
    AVDoc* first = OpenPages({0, 90, 180});
    AVDoc* second = OpenPages({0});
    EXPECT_EQ(AV<kSelAVAppGetActiveDoc>(), second);
    AVPageViewObj* view = AV<kSelAVDocGetPageView>(first);
    EXPECT_EQ(AV<kSelAVPageViewGetAVDoc>(view), first);

    host.PageViews().GoToPage(view, 2);
    // GoToPage(2) shows the third page, written with /Rotate 180.
    EXPECT_EQ(PD<kSelPDPageGetNumber>(AV<kSelAVPageViewGetPage>(view)), 2);
    EXPECT_EQ(PD<kSelPDPageGetRotate>(AV<kSelAVPageViewGetPage>(view)), 180);
    host.PageViews().SetLayout(view, kLayoutContinuous);
    EXPECT_EQ(AV<kSelAVPageViewGetLayoutMode>(view), kLayoutContinuous);
    host.PageViews().BringToFront(first);
    EXPECT_EQ(AV<kSelAVAppGetActiveDoc>(), first);

    ASSERT_EQ(g_heard.size(), 5u);
    EXPECT_EQ(g_heard[0].subject, first);
    EXPECT_EQ(g_heard[1].subject, second);
    EXPECT_EQ(g_heard[2].notification, kAVPageViewDidChange);
    EXPECT_EQ(g_heard[2].subject, view);
    EXPECT_EQ(g_heard[2].flags & kPageViewPageChanged, kPageViewPageChanged);
    // The layout change notifies too, but without the page-changed flag.
    EXPECT_EQ(g_heard[3].flags & kPageViewPageChanged, 0);
    EXPECT_EQ(g_heard[4].notification, kAVAppFrontDocDidChange);
    EXPECT_EQ(g_heard[4].subject, first);

    int visited = 0;
    OpenPages({0});
    // Three documents are open, yet the callback stops after two.
    AV<kSelAVAppEnumDocs>(&CountUpToTwo, static_cast<void*>(&visited));
    EXPECT_EQ(visited, 2);
}

TEST_F(HostPageViewsTest, OpeningFromAPDFDocumentShowsItsFirstPageInFront) {
    AVDoc* earlier = OpenPages({0});
    const std::string path = folder.File("other.pdf");
    SamplePdf().Write(path);
    PDDoc* document = host.Documents().Open(path, false).AsPDDoc();
    for (HostSelector selector : {kSelOlderAVDocOpenFromPDDoc, kSelNewerAVDocOpenFromPDDoc}) {
        using Proc = HostFunction<kHostTableAcroView, kSelNewerAVDocOpenFromPDDoc>::Proc;
        HFT table = host.Table(kHostTableAcroView, kTableVersion);
        // The raw table is read directly so the older selector, which the AV helper may not reach,
        // is called as well.
        AVDoc* shown = reinterpret_cast<Proc>(table[selector])(document, nullptr);
        // Each call opens a view on the PDDoc rather than reusing the earlier document's view.
        EXPECT_NE(shown, earlier);
        EXPECT_EQ(AV<kSelAVAppGetActiveDoc>(), shown);
        EXPECT_EQ(AV<kSelAVDocGetPDDoc>(shown), document);
        EXPECT_EQ(
            PD<kSelPDPageGetNumber>(AV<kSelAVPageViewGetPage>(AV<kSelAVDocGetPageView>(shown))), 0);
    }
}

TEST_F(HostPageViewsTest, UnknownViewsAndDocumentsAndBadPagesAreRefused) {
    AVDoc* shown = OpenPages({0});
    EXPECT_EQ(AV<kSelAVDocGetPDDoc>(shown)->document->PageCount(), 1);
    // The Host's own address, which is no page view, must be refused.
    AVPageViewObj* bogus = reinterpret_cast<AVPageViewObj*>(&host);
    EXPECT_EQ(RaisedBy([&] { AV<kSelAVPageViewGetPage>(bogus); }), kHostErrorBadObject);
    EXPECT_EQ(RaisedBy([&] { AV<kSelAVDocGetPageView>(reinterpret_cast<AVDoc*>(&host)); }),
              kHostErrorBadObject);
    // The document has one page, so page 1 is out of range and GoToPage throws.
    EXPECT_THROW(host.PageViews().GoToPage(&shown->pageView, 1), HostError);
    // After the refused GoToPage the view still shows page 0.
    EXPECT_EQ(host.PageViews().Docs().CheckedView(&shown->pageView).page->number, 0);
}

TEST_F(HostPageViewsTest, StandardCursorsAreOneRecordPerNumberAndSetCursorsAreKept) {
    AVCursor* arrow = AV<kSelAVSysGetStandardCursor>(int32_t{0});
    // The same number always gives the same record.
    EXPECT_EQ(AV<kSelAVSysGetStandardCursor>(int32_t{0}), arrow);
    EXPECT_NE(AV<kSelAVSysGetStandardCursor>(int32_t{1}), arrow);
    int own = 0;
    AV<kSelAVSysSetCursor>(arrow);
    // A pointer that is no standard cursor is still accepted and kept.
    AV<kSelAVSysSetCursor>(reinterpret_cast<AVCursor*>(&own));
    // Every cursor set is kept in order, standard or not.
    EXPECT_EQ(host.PageViews().Cursors().SetCursors(),
              (std::vector<AVCursor*>{arrow, reinterpret_cast<AVCursor*>(&own)}));
    int32_t number = -1;
    EXPECT_TRUE(host.PageViews().Cursors().IsStandard(arrow, &number));
    EXPECT_EQ(number, 0);
    // The current cursor is the last one set, the test's own, so IsStandard says no.
    EXPECT_FALSE(
        host.PageViews().Cursors().IsStandard(host.PageViews().Cursors().Current(), &number));
}

} // namespace
