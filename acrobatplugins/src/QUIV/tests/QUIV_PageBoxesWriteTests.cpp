// Writing boxes: direct arrays of fixed numbers that read back bit for bit, in memory, through
// qpdf and after a fresh open; and the visible-area rule of the crop and media box setters.
#include "QUIV_PageBoxesFixture.h"

#include "QUIV_Utils.h"

#include "PDFL_CorCalls.h"
#include "PDFL_CosCalls.h"

#include "HostFunctions.h"

#include <gmock/gmock.h>

#include <optional>
#include <string>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// These tree entries must come back unchanged on the "tree" lines of the saved summary, showing
// that the setters leave inherited boxes on their node.
const char* const kMediaAndCrop = "/MediaBox [0 0 612 792] /CropBox [5 5 607 787]";

// One page under a root node with the given entries; the page's trim box is an indirect array,
// its art box a direct one.
standin::LiteralPdf InheritingPage(const std::string& treeEntries = kMediaAndCrop,
                                   const std::string& pageEntries = "") {
    standin::LiteralPdf pdf;
    // Objects are numbered from 1 in this order, so the page's "/TrimBox 4 0 R" points at the
    // array "[1 1 2 2]".
    pdf.objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 " + treeEntries + " >>",
        "<< /Type /Page /Parent 2 0 R /TrimBox 4 0 R /ArtBox [0 0 1 1] " + pageEntries + " >>",
        "[1 1 2 2]",
    };
    return pdf;
}

// Builds one line in the form QpdfSummary prints: left, bottom, right, top as raw 16.16 integers.
// For example, Pt(5) is printed as 327680.
std::string SummaryLine(const char* where, const char* key, const ASFixedRect& rect) {
    return std::string(where) + " " + key + " " + std::to_string(rect.left) + " " +
           std::to_string(rect.bottom) + " " + std::to_string(rect.right) + " " +
           std::to_string(rect.top) + "\n";
}

TEST_F(QUIV_PageBoxesTest, WrittenBoxesReadBackBitForBitAndLeaveInheritedOnesInPlace) {
    // Fractions down to the last bit, negative values and the ends of the range.
    const ASFixedRect trim = PdfRect(-0x18001, 1, INT32_MAX, 0x12345678);
    // Pt(200) + 0xFFFF is the largest fraction below 201 points.
    const ASFixedRect art = PdfRect(INT32_MIN, -0x7FFF, Pt(100) + 0x8000, Pt(200) + 0xFFFF);
    const ASFixedRect bleed = PdfRect(Pt(-3), Pt(-3), Pt(615), Pt(795));
    PDDoc* document = Open(InheritingPage());
    PDPage* page = Page(document, 0);
    QUIV_SetTrimBox(page, trim);
    QUIV_SetArtBox(page, art);
    QUIV_SetBleedBox(page, bleed);

    ASFixedRect rect;
    EXPECT_TRUE(QUIV_GetTrimBox(page, &rect));
    EXPECT_EQ(rect, trim);
    // The trim setter also writes the private TALV_TrimBox copy with the same value. The readers
    // use that copy when a page has no TrimBox.
    EXPECT_TRUE(
        QUIV_GetRect(PDFL_PDPageGetCosObj(page), PDFL_ASAtomFromString("TALV_TrimBox"), &rect));
    EXPECT_EQ(rect, trim);
    EXPECT_TRUE(QUIV_GetArtBox(page, &rect));
    EXPECT_EQ(rect, art);
    EXPECT_TRUE(QUIV_GetBleedBox(page, &rect));
    EXPECT_EQ(rect, bleed);

    const std::string saved = Save(document, "written.pdf");
    // Lines come sorted by key. TrimBox was an indirect reference before, so seeing numbers here
    // shows the setter wrote a direct array in its place. The tree lines show the inherited crop
    // and media boxes unchanged.
    EXPECT_EQ(QpdfSummary(saved),
              SummaryLine("page", "ArtBox", art) + SummaryLine("page", "BleedBox", bleed) +
                  SummaryLine("page", "TALV_TrimBox", trim) + SummaryLine("page", "TrimBox", trim) +
                  SummaryLine("tree", "CropBox", PdfRect(Pt(5), Pt(5), Pt(607), Pt(787))) +
                  SummaryLine("tree", "MediaBox", PdfRect(0, 0, Pt(612), Pt(792))));

    // A fresh open of the saved file proves the values survive the file itself, not only the
    // objects in memory.
    PDPage* reopened = Page(m_host.Documents().Open(saved, false).AsPDDoc(), 0);
    const struct {
        ASBool (*get)(PDPage*, ASFixedRect*);
        ASFixedRect expected;
    } boxes[] = {{QUIV_GetTrimBox, trim}, {QUIV_GetArtBox, art}, {QUIV_GetBleedBox, bleed}};
    for (const auto& box : boxes) {
        EXPECT_TRUE(box.get(reopened, &rect));
        EXPECT_EQ(rect, box.expected);
    }
}

TEST_F(QUIV_PageBoxesTest, WritingIntoANonDictionaryWritesNothing) {
    PDDoc* document = Open(InheritingPage());
    // The ArtBox fetched next is the page's direct four-number array, so QUIV_SetRect is handed
    // something that is not a dictionary.
    const OPAQUE_64_BITS page = PDFL_PDPageGetCosObj(Page(document, 0));
    const OPAQUE_64_BITS art = PDFL_CosDictGet(page, PDFL_ASAtomFromString("ArtBox"));
    // Clears the recorded calls so that only calls made by QUIV_SetRect are checked.
    m_host.ClearCalls();
    QUIV_SetRect(art, PDFL_ASAtomFromString("TrimBox"), PdfRect(0, 0, Pt(1), Pt(1)));
    EXPECT_THAT(Logged(), ::testing::ElementsAre(
                              "WARNING|QUIV_Utils|QUIV_SetRect: cosDict isn't a dictionary"));
    for (const standin::HostCall& call : m_host.Calls()) {
        EXPECT_NE(call.selector, kSelCosDictPut);
        EXPECT_NE(call.selector, kSelCosArrayPut);
    }
    // The array still holds its four numbers, so nothing was put into it.
    EXPECT_EQ(PDFL_CosArrayLength(art), 4);
}

// What the host was asked to do by one setter call.
struct HostRequests {
    // Empty means the host was never asked to set that box.
    std::optional<ASFixedRect> setCropBox;
    std::optional<ASFixedRect> setMediaBox;
    bool contentsChanged = false;
};

// words.at throws if a recorded call has fewer than five words, which fails the test instead of
// reading past the end.
ASFixedRect RectFromWords(const std::vector<uint64_t>& words) {
    // The page, then left, top, right, bottom.
    return ASFixedRect{static_cast<ASFixed>(words.at(1)), static_cast<ASFixed>(words.at(2)),
                       static_cast<ASFixed>(words.at(3)), static_cast<ASFixed>(words.at(4))};
}

// Only PDModel calls count. A later call with the same selector overwrites an earlier one, so the
// last rectangle sent is the one kept.
HostRequests RequestsOf(const std::vector<standin::HostCall>& calls) {
    HostRequests requests;
    for (const standin::HostCall& call : calls) {
        if (call.table != "PDModel") {
            continue;
        }
        if (call.selector == kSelPDPageSetCropBox) {
            requests.setCropBox = RectFromWords(call.words);
        } else if (call.selector == kSelPDPageSetMediaBox) {
            requests.setMediaBox = RectFromWords(call.words);
        } else if (call.selector == kSelPDPageNotifyContentsDidChange) {
            requests.contentsChanged = true;
        }
    }
    return requests;
}

struct VisibleAreaCase {
    const char* name;
    const char* pageEntries; // the page sits under a node with media box [0 0 612 792] only
    bool cropBox;            // the crop box setter, else the media box setter
    ASFixedRect request;
    std::optional<ASFixedRect> host; // what the host is given, if anything
    bool contentsChanged;
};

// A crop wholly outside the media box, or narrower than 3 points, reaches the host as a 3-point
// strip. For example, 700..800 past the right edge at 612 becomes 609..612, and 100..102 becomes
// 0..3. Only cases where the visible area grows expect contentsChanged.
const VisibleAreaCase kVisibleAreaCases[] = {
    {"crop as visible now", "", true, PdfRect(-10, -10, Pt(700), Pt(800)), std::nullopt, false},
    {"crop right of the media box", "", true, PdfRect(Pt(700), Pt(100), Pt(800), Pt(500)),
     PdfRect(Pt(609), Pt(100), Pt(612), Pt(500)), false},
    {"crop above the media box", "", true, PdfRect(Pt(100), Pt(900), Pt(500), Pt(1000)),
     PdfRect(Pt(100), Pt(789), Pt(500), Pt(792)), false},
    {"crop 2 points wide inside", "", true, PdfRect(Pt(100), Pt(100), Pt(102), Pt(500)),
     PdfRect(0, Pt(100), Pt(3), Pt(500)), false},
    {"crop 2 points high inside", "", true, PdfRect(Pt(100), Pt(100), Pt(500), Pt(102)),
     PdfRect(Pt(100), 0, Pt(500), Pt(3)), false},
    {"crop shrinks", "", true, PdfRect(Pt(10), Pt(10), Pt(600), Pt(780)),
     PdfRect(Pt(10), Pt(10), Pt(600), Pt(780)), false},
    {"crop grows on the left", "/CropBox [10 20 600 780]", true,
     PdfRect(Pt(5), Pt(20), Pt(600), Pt(780)), PdfRect(Pt(5), Pt(20), Pt(600), Pt(780)), true},
    {"crop grows on the top", "/CropBox [10 20 600 780]", true,
     PdfRect(Pt(10), Pt(20), Pt(600), Pt(790)), PdfRect(Pt(10), Pt(20), Pt(600), Pt(790)), true},
    {"media around an explicit crop", "/CropBox [10 20 600 780]", false,
     PdfRect(0, 0, Pt(700), Pt(800)), std::nullopt, false},
    {"media grows without a crop", "", false, PdfRect(0, 0, Pt(700), Pt(800)),
     PdfRect(0, 0, Pt(700), Pt(800)), true},
    {"media shrinks without a crop", "", false, PdfRect(Pt(10), Pt(10), Pt(600), Pt(780)),
     PdfRect(Pt(10), Pt(10), Pt(600), Pt(780)), false},
    {"crop dragged in from a saturated media box", "/MediaBox [-40000 0 40000 792]", true,
     PdfRect(Pt(-32767), 0, Pt(100), Pt(792)), PdfRect(Pt(-32767), 0, Pt(100), Pt(792)), false},
    {"media cuts into an explicit crop", "/CropBox [10 20 600 780]", false,
     PdfRect(Pt(50), 0, Pt(612), Pt(792)), PdfRect(Pt(50), 0, Pt(612), Pt(792)), false},
};

TEST_F(QUIV_PageBoxesTest, VisibleAreaRuleDecidesWhatTheHostIsToldAndTheEntryKeepsTheRequest) {
    for (const VisibleAreaCase& c : kVisibleAreaCases) {
        // Each case opens a new document so earlier writes cannot leak into it.
        PDDoc* document = Open(InheritingPage("/MediaBox [0 0 612 792]", c.pageEntries));
        PDPage* page = Page(document, 0);
        const char* key = c.cropBox ? "CropBox" : "MediaBox";
        // Clears the calls made while opening and acquiring the page, so only the setter's own
        // calls are checked.
        m_host.ClearCalls();
        if (c.cropBox) {
            QUIV_SetVisibleCropBox(page, c.request);
        } else {
            QUIV_SetVisibleMediaBox(page, c.request);
        }
        const HostRequests requests = RequestsOf(m_host.Calls());
        const std::optional<ASFixedRect>& given =
            c.cropBox ? requests.setCropBox : requests.setMediaBox;
        EXPECT_EQ(given, c.host) << c.name;
        // A crop setter must never ask the host to change the media box, nor a media setter the
        // crop box.
        EXPECT_FALSE(c.cropBox ? requests.setMediaBox : requests.setCropBox) << c.name;
        EXPECT_EQ(requests.contentsChanged, c.contentsChanged) << c.name;

        // The page's own entry holds the request, whatever the host was given.
        ASFixedRect entry;
        // Reads the page's own dictionary directly, with no inheritance or fall-back. It must hold
        // the request even when the host got a strip or nothing.
        EXPECT_TRUE(QUIV_GetRect(PDFL_PDPageGetCosObj(page), PDFL_ASAtomFromString(key), &entry))
            << c.name;
        EXPECT_EQ(entry, c.request) << c.name;
    }
}

TEST_F(QUIV_PageBoxesTest, CropBoxWrittenOnAPageLeavesTheInheritedOneOnItsNode) {
    PDDoc* document = Open(InheritingPage());
    const ASFixedRect request = PdfRect(Pt(20), Pt(30), Pt(400), Pt(500));
    // The page starts with no CropBox of its own and inherits the root node's [5 5 607 787].
    QUIV_SetVisibleCropBox(Page(document, 0), request);
    const std::string summary = QpdfSummary(Save(document, "crop.pdf"));
    EXPECT_THAT(summary, HasSubstr(SummaryLine("page", "CropBox", request)));
    EXPECT_THAT(summary,
                HasSubstr(SummaryLine("tree", "CropBox", PdfRect(Pt(5), Pt(5), Pt(607), Pt(787)))));
    // The summary has no page MediaBox line, so setting the crop box did not copy the inherited
    // media box onto the page.
    EXPECT_THAT(summary, Not(HasSubstr("page MediaBox")));
}

} // namespace
