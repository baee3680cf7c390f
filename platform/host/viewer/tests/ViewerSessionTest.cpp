// The session's actions on a document in the stand-in host: an inside drag checked against a trim
// tool of the test's own that misplaces the box, and the numbers that `print boxes` writes.
#include "ViewerSession.h"
#include "ViewerScriptPlayer.h"

#include "HostPageViewsGeometry.h"
#include "SamplePdf.h"
#include "StandinHost.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <qpdf/QPDFObjectHandle.hh>

#include <sstream>
#include <string>

namespace standin {
namespace {

#if GEOMETRY_FLAVOUR_WIN
constexpr uint32_t kTrimToolSize = 56;
#else
constexpr uint32_t kTrimToolSize = 88;
#endif

// The trim box of the test's page, [36 36 576 756].
constexpr ASFixed kTrimLeft = 36 << 16;
constexpr ASFixed kTrimBottom = 36 << 16;
constexpr ASFixed kTrimRight = 576 << 16;
constexpr ASFixed kTrimTop = 756 << 16;

// How the test's trim tool turns the mouse's move in device units into the box's page move.
using BoxMove = void (*)(const AVPageViewObj& view, double dx, double dy, double* x, double* y);

void PageLengthMove(const AVPageViewObj& view, double dx, double dy, double* x, double* y) {
    DeviceMoveToPage(view, dx, dy, x, y);
}
void NoMove(const AVPageViewObj&, double, double, double* x, double* y) {
    *x = 0;
    *y = 0;
}
// Device units taken as points, whatever the zoom.
void DeviceUnitMove(const AVPageViewObj&, double dx, double dy, double* x, double* y) {
    *x = dx;
    *y = -dy;
}

BoxMove g_boxMove = &PageLengthMove;

ASAtom TrimToolType(AVTool*) {
    return Host::Current().Atoms().FromString("TALV:QUIV_TrimTool");
}

DeviceRect Shifted(const DeviceRect& rect, int32_t dx, int32_t dy) {
    return DeviceRect{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

// Takes every press as the inside: the box's outline follows the mouse, and at the release the
// box moves by what g_boxMove makes of the mouse's move.
ASBool MoveTrimBox(AVTool*, AVPageViewObj* view, AVDevCoord x, AVDevCoord y, int16_t, int16_t) {
    HostDrawing& drawing = Host::Current().PageViews().Drawing();
    HostMouse& mouse = Host::Current().PageViews().Mouse();
    const DeviceRect box =
        PageRectToDevice(*view, ASFixedRect{kTrimLeft, kTrimTop, kTrimRight, kTrimBottom});
    DeviceRect shown = box;
    drawing.InvertRectOutline(view, shown);
    while (mouse.IsStillDown()) {
        drawing.InvertRectOutline(view, shown);
        shown = Shifted(box, mouse.Position().x - x, mouse.Position().y - y);
        drawing.InvertRectOutline(view, shown);
    }
    drawing.InvertRectOutline(view, shown);

    double moveX = 0;
    double moveY = 0;
    g_boxMove(*view, mouse.Position().x - x, mouse.Position().y - y, &moveX, &moveY);
    QPDFObjectHandle trim = QPDFObjectHandle::newArray();
    for (const double edge : {36 + moveX, 36 + moveY, 576 + moveX, 756 + moveY}) {
        trim.appendItem(QPDFObjectHandle::newReal(edge, 5));
    }
    Host::Current()
        .Documents()
        .Of(view->document->pdDoc)
        .PageDictionary(view->page->number)
        .replaceKey("/TrimBox", trim);
    return true;
}

class ViewerSessionTest : public ::testing::Test {
protected:
    // Opens a one-page file with the page's entries in the session.
    void OpenPage(const std::string& pageTreeEntries, const std::string& pageEntries) {
        SamplePdf pdf;
        pdf.pageTreeEntries = pageTreeEntries;
        pdf.pageEntries = {pageEntries};
        const std::string path = m_folder.File("page" + std::to_string(m_files++) + ".pdf");
        pdf.Write(path);
        m_session.OpenDocument(path);
    }

    // Makes the test's trim tool the active tool.
    void ActivateTrimTool() {
        m_trimTool.size = kTrimToolSize;
        m_trimTool.doClick = &MoveTrimBox;
        m_trimTool.getType = &TrimToolType;
        m_host.Tools().Register(&m_trimTool);
        m_host.Tools().SetActiveTool(&m_trimTool, true);
    }

    // Plays the script; the failure's text, empty when it played to its end.
    std::string Play(const std::string& script, std::ostream& out) {
        try {
            PlayViewerScript(ParseViewerScript(script, "job", 1), "job", m_session, out);
        } catch (const ViewerScriptError& error) {
            return error.what();
        }
        return "";
    }

    TemporaryFolder m_folder;
    int m_files = 0;
    AVTool m_trimTool{}; // outlives the host, which reads the records it knows to its end
    Host m_host;
    ViewerSession m_session{m_host, "module"};
};

TEST_F(ViewerSessionTest, AnInsideDragFailsItsLineWhenTheToolMisplacesTheBox) {
    const struct {
        const char* name;
        BoxMove move;
        const char* failure; // empty when the drag plays
    } kCases[] = {
        {"moved by the page length", &PageLengthMove, ""},
        {"left where it was", &NoMove,
         "job:2: the plug-in left the box at [36 36 576 756], not moved by (5, 3.5) points to "
         "[41 39.5 581 759.5] as the move at the view's zoom shifts it"},
        {"moved by device units", &DeviceUnitMove,
         "job:2: the plug-in moved the box to [46 43 586 763], not by (5, 3.5) points to "
         "[41 39.5 581 759.5] as the move at the view's zoom shifts it"},
    };
    ActivateTrimTool();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        OpenPage("/MediaBox [0 0 612 792]", "/TrimBox [36 36 576 756]");
        g_boxMove = c.move;
        std::ostringstream out;
        EXPECT_EQ(Play("zoom 2\ndrag trim inside 10 -7\nprint boxes\n", out), c.failure);
        if (*c.failure == '\0') {
            EXPECT_NE(out.str().find("TrimBox [41 39.5 581 759.5]"), std::string::npos)
                << out.str();
        }
        m_session.CloseFrontDocument();
    }
    g_boxMove = &PageLengthMove;
}

TEST_F(ViewerSessionTest, PrintBoxesWritesEachEdgeAsTheNumberThatTheFileHolds) {
    // The smallest positive double, 5e-324, in full.
    const std::string kTiny = "0." + std::string(323, '0') + "5";
    const struct {
        std::string written;
        std::string printed;
    } kCases[] = {
        {"612", "612"},
        {"36.0", "36"},
        {"-0.0", "0"},
        {"-36.5", "-36.5"},
        {"0.1", "0.1"},
        {"32767.99998", "32767.99998"},
        {"-32768.00001", "-32768.00001"},
        {"0.00001", "0.00001"},
        {"-0.0000004", "-0.0000004"},
        {"0.000000000123", "0.000000000123"},
        {"100000", "100000"},
        {"123456789.125", "123456789.125"},
        {"1000000000000000", "1000000000000000"},
        {"1180591620717411303424.0", "1180591620717411303424"}, // 2 to the 70th
        {"-" + kTiny, "-" + kTiny},
        // More digits than a double holds: the shortest text of the same double.
        {"0.12345678901234567890", "0.12345678901234568"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.written);
        const std::string& edge = c.written;
        const std::string& printed = c.printed;
        OpenPage("/MediaBox [0 0 612 792]",
                 "/ArtBox [" + edge + " " + edge + " " + edge + " " + edge + "]");
        std::ostringstream out;
        m_session.PrintBoxes(out);
        EXPECT_NE(out.str().find(" ArtBox [" + printed + " " + printed + " " + printed + " " +
                                 printed + "] "),
                  std::string::npos)
            << out.str();
        m_session.CloseFrontDocument();
    }
}

TEST_F(ViewerSessionTest, PrintBoxesWritesInheritedAndNormalisedBoxesExactly) {
    OpenPage("/MediaBox [0 0 595.275591 841.889764] /CropBox [20.000001 10 0.5 800.99999]",
             "/TrimBox [32767.99998 -0.00001 14.17323 21.25984]");
    std::ostringstream out;
    m_session.PrintBoxes(out);
    EXPECT_EQ(out.str(), "page 1: MediaBox [0 0 595.275591 841.889764] CropBox [0.5 10 20.000001 "
                         "800.99999] TrimBox [14.17323 -0.00001 32767.99998 21.25984] ArtBox "
                         "[0.5 10 20.000001 800.99999] BleedBox [0.5 10 20.000001 800.99999]\n");
}

} // namespace
} // namespace standin
