// Reading the five boxes over a fixture page tree: inheritance through "Parent", every fall-back,
// indirect boxes, numbers of both kinds, boxes stored by their other two corners, malformed
// entries, and damaged "Parent" chains.
#include "QUIV_PageBoxesFixture.h"

#include "QUIV_BoxType.h"
#include "QUIV_Utils.h"

#include "PDFL_CorCalls.h"
#include "PDFL_CosCalls.h"

#include <gmock/gmock.h>

#include <string>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

ASBool GetBox(QUIV_BoxType box, PDPage* page, ASFixedRect* rect) {
    switch (box) {
    case QUIV_MediaBoxType:
        return QUIV_GetMediaBox(page, rect);
    case QUIV_CropBoxType:
        return QUIV_GetCropBox(page, rect);
    case QUIV_TrimBoxType:
        return QUIV_GetTrimBox(page, rect);
    case QUIV_ArtBoxType:
        return QUIV_GetArtBox(page, rect);
    case QUIV_BleedBoxType:
        return QUIV_GetBleedBox(page, rect);
    }
    return false;
}

const char* const kBoxNames[] = {"MediaBox", "CropBox", "TrimBox", "ArtBox", "BleedBox"};

// Pages in document order: 0-1 under node A (media and crop box), 2-8 under node B (media box
// only), 9 right under the root, which has no media box; the root's trim, art and bleed boxes
// must not reach any page.
standin::LiteralPdf PageTree() {
    standin::LiteralPdf pdf;
    pdf.objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 10 /TrimBox [1 1 2 2] /ArtBox [1 1 2 2] "
        "/BleedBox [1 1 2 2] >>",
        "<< /Type /Pages /Parent 2 0 R /Kids [6 0 R 7 0 R] /Count 2 /MediaBox [0 0 612 792] "
        "/CropBox [10 20 600 780] >>",
        "<< /Type /Pages /Parent 2 0 R /Kids [8 0 R 9 0 R 10 0 R 11 0 R 12 0 R 13 0 R 14 0 R] "
        "/Count 7 /MediaBox [0 0 500 700] >>",
        "<< /Type /Page /Parent 2 0 R >>",
        "<< /Type /Page /Parent 3 0 R >>",
        "<< /Type /Page /Parent 3 0 R /CropBox (not a box) /TrimBox [1 2 3 4 5] "
        "/ArtBox [1 2 /Two 4] /BleedBox [1 2 3 4] >>",
        "<< /Type /Page /Parent 4 0 R >>",
        "<< /Type /Page /Parent 4 0 R /MediaBox [0 0 300 400] /TALV_TrimBox [5 6 7 8] >>",
        "<< /Type /Page /Parent 4 0 R /TrimBox [1 2 3 4] /TALV_TrimBox [5 6 7 8] >>",
        "<< /Type /Page /Parent 4 0 R /CropBox 15 0 R /ArtBox [16 0 R 0 50 60] >>",
        "<< /Type /Page /Parent 4 0 R /MediaBox [612 792 0 0] /BleedBox [600 780 10 20] >>",
        "<< /Type /Page /Parent 4 0 R /ArtBox [-40000 -0.5 40000 100.0625] "
        "/TrimBox [0.25 -1.75 32767 -32767] >>",
        "<< /Type /Page /Parent 4 0 R /CropBox [50 50 450 650] >>",
        "[5 5 100 100]",
        "10",
    };
    return pdf;
}

struct BoxRow {
    int32_t page;
    QUIV_BoxType box;
    ASFixedRect expected;
    bool present;
};

constexpr ASFixedRect kLetter = PdfRect(0, 0, Pt(612), Pt(792));
constexpr ASFixedRect kCropA = PdfRect(Pt(10), Pt(20), Pt(600), Pt(780));
constexpr ASFixedRect kMediaB = PdfRect(0, 0, Pt(500), Pt(700));
constexpr ASFixedRect kIndirectCrop = PdfRect(Pt(5), Pt(5), Pt(100), Pt(100));

const BoxRow kRows[] = {
    // Media and crop box inherited from the node above; trim, art, bleed fall back to the crop.
    {0, QUIV_MediaBoxType, kLetter, true},
    {0, QUIV_CropBoxType, kCropA, true},
    {0, QUIV_TrimBoxType, kCropA, false},
    {0, QUIV_ArtBoxType, kCropA, false},
    {0, QUIV_BleedBoxType, kCropA, false},
    // Malformed entries read as missing; the crop box walk goes on to the parent.
    {1, QUIV_CropBoxType, kCropA, true},
    {1, QUIV_TrimBoxType, kCropA, false},
    {1, QUIV_ArtBoxType, kCropA, false},
    {1, QUIV_BleedBoxType, PdfRect(Pt(1), Pt(2), Pt(3), Pt(4)), true},
    // No crop box in the chain: the media box.
    {2, QUIV_MediaBoxType, kMediaB, true},
    {2, QUIV_CropBoxType, kMediaB, false},
    {2, QUIV_TrimBoxType, kMediaB, false},
    {2, QUIV_ArtBoxType, kMediaB, false},
    {2, QUIV_BleedBoxType, kMediaB, false},
    // The page's own media box wins over the node's; the private trim copy stands in.
    {3, QUIV_MediaBoxType, PdfRect(0, 0, Pt(300), Pt(400)), true},
    {3, QUIV_CropBoxType, PdfRect(0, 0, Pt(300), Pt(400)), false},
    {3, QUIV_TrimBoxType, PdfRect(Pt(5), Pt(6), Pt(7), Pt(8)), true},
    {4, QUIV_TrimBoxType, PdfRect(Pt(1), Pt(2), Pt(3), Pt(4)), true},
    // Indirect arrays and indirect numbers.
    {5, QUIV_CropBoxType, kIndirectCrop, true},
    {5, QUIV_TrimBoxType, kIndirectCrop, false},
    {5, QUIV_ArtBoxType, PdfRect(Pt(10), 0, Pt(50), Pt(60)), true},
    // Stored by the other two corners: normalised.
    {6, QUIV_MediaBoxType, kLetter, true},
    {6, QUIV_BleedBoxType, kCropA, true},
    // Integers saturate beyond 32767; reals keep their fraction.
    {7, QUIV_ArtBoxType, PdfRect(INT32_MIN, -0x8000, INT32_MAX, 0x641000), true},
    {7, QUIV_TrimBoxType, PdfRect(0x4000, Pt(-32767), Pt(32767), -0x1C000), true},
    {8, QUIV_MediaBoxType, kMediaB, true},
    {8, QUIV_CropBoxType, PdfRect(Pt(50), Pt(50), Pt(450), Pt(650)), true},
    // No media box anywhere: the host's media box of the page; nothing of the root's own.
    {9, QUIV_MediaBoxType, kLetter, false},
    {9, QUIV_CropBoxType, kLetter, false},
    {9, QUIV_TrimBoxType, kLetter, false},
    {9, QUIV_ArtBoxType, kLetter, false},
    {9, QUIV_BleedBoxType, kLetter, false},
};

TEST_F(QUIV_PageBoxesTest, EachBoxIsReadWithItsInheritanceAndFallBack) {
    PDDoc* document = Open(PageTree());
    for (const BoxRow& row : kRows) {
        ASFixedRect rect{-1, -1, -1, -1};
        const ASBool present = GetBox(row.box, Page(document, row.page), &rect);
        EXPECT_EQ(rect, row.expected) << "page " << row.page << " " << kBoxNames[row.box];
        EXPECT_EQ(present != 0, row.present) << "page " << row.page << " " << kBoxNames[row.box];
    }
}

TEST_F(QUIV_PageBoxesTest, MalformedEntriesLogOneWarningEach) {
    PDDoc* document = Open(PageTree());
    ASFixedRect rect;
    struct Case {
        QUIV_BoxType box;
        const char* warning;
    };
    const Case cases[] = {
        {QUIV_CropBoxType, "QUIV_GetRect: Key CropBox isn't an array of length 4"},
        {QUIV_TrimBoxType, "QUIV_GetRect: Key TrimBox isn't an array of length 4"},
        {QUIV_ArtBoxType, "QUIV_GetRect: ArtBox[ 2 ] isn't a numeric type"},
    };
    for (const Case& c : cases) {
        Logged().clear();
        GetBox(c.box, Page(document, 1), &rect);
        // Trim and art fall back to the crop box, which warns again.
        ASSERT_FALSE(Logged().empty()) << kBoxNames[c.box];
        EXPECT_EQ(Logged().front(), std::string("WARNING|QUIV_Utils|") + c.warning);
    }
    Logged().clear();
    EXPECT_TRUE(QUIV_GetBleedBox(Page(document, 1), &rect));
    EXPECT_TRUE(Logged().empty());
}

TEST_F(QUIV_PageBoxesTest, RectOfANonDictionaryIsZeroWithAWarning) {
    PDDoc* document = Open(PageTree());
    const OPAQUE_64_BITS array =
        PDFL_CosDictGet(PDFL_PDPageGetCosObj(Page(document, 5)), PDFL_ASAtomFromString("CropBox"));
    ASFixedRect rect{1, 1, 1, 1};
    EXPECT_FALSE(QUIV_GetRect(array, PDFL_ASAtomFromString("MediaBox"), &rect));
    EXPECT_EQ(rect, PdfRect(0, 0, 0, 0));
    EXPECT_THAT(Logged(),
                ElementsAre("WARNING|QUIV_Utils|QUIV_GetRect: cosDict isn't a dictionary"));
}

// Page 0's chain comes back to a node it passed; page 1's runs through 300 nodes before it ends.
// Neither has a media box, so the getters fall back to the host's media box of the page.
standin::LiteralPdf DamagedParentChains() {
    standin::LiteralPdf pdf;
    pdf.objects = {
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 5 0 R >>",   "<< /Type /Page /Parent 7 0 R >>",
        "<< /Type /Pages /Parent 6 0 R >>",  "<< /Type /Pages /Parent 5 0 R >>",
    };
    const int chain = 300;
    for (int i = 0; i < chain; ++i) {
        const int parent = i + 1 < chain ? 8 + i : 2;
        pdf.objects.push_back("<< /Type /Pages /Parent " + std::to_string(parent) + " 0 R >>");
    }
    return pdf;
}

TEST_F(QUIV_PageBoxesTest, DamagedParentChainEndsWithAnErrorAndTheFallBack) {
    PDDoc* document = Open(DamagedParentChains());
    struct Case {
        int32_t page;
        const char* error;
    };
    const Case cases[] = {
        {0, "QUIV_GetInheritedRect: the Parent chain loops looking for CropBox"},
        {1, "QUIV_GetInheritedRect: the Parent chain is deeper than 256 looking for CropBox"},
    };
    for (const Case& c : cases) {
        Logged().clear();
        ASFixedRect rect;
        EXPECT_FALSE(QUIV_GetCropBox(Page(document, c.page), &rect)) << c.page;
        EXPECT_EQ(rect, kLetter) << c.page;
        EXPECT_THAT(Logged(), ::testing::Contains(std::string("ERROR|QUIV_Utils|") + c.error))
            << c.page;
        EXPECT_THAT(Logged(), ::testing::Contains(HasSubstr("looking for MediaBox"))) << c.page;
    }
}

} // namespace
