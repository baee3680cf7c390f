// A real PDF through the PDModel and Cos wrappers: a page dictionary and the catalog changed,
// the file saved by the host, then read by qpdf, poppler's pdfinfo and a fresh open.
#include "PdflTestHost.h"

#include "PDFL_ASCalls.h"
#include "PDFL_CorCalls.h"
#include "PDFL_CosCalls.h"
#include "PDFL_PDCalls.h"

#include "ExternalTool.h"
#include "HostErrors.h"
#include "HostFunctions.h"
#include "SamplePdf.h"
#include "TemporaryFolder.h"

#include <fstream>
#include <functional>
#include <sstream>

namespace {

// The values are 16.16 fixed point, as the expected points below show: 36<<16|0x8000 is 36.5,
// 0x4000 adds .25, 0xC000 adds .75, and 755<<16|0x0001 is 755 plus 1/65536, which pdfinfo's two
// decimals print as 755.00.
const ASFixed kTrimBox[4] = {36 << 16 | 0x8000, 36 << 16 | 0x4000, 575 << 16 | 0xC000,
                             755 << 16 | 0x0001}; // left bottom right top
// Stored with bottom 780 above top 10; pdfinfo is expected to print 0 10 600 780, while the fresh
// read expects the four fields exactly as stored here.
const ASFixedRect kCropBox{0, 780 << 16, 600 << 16, 10 << 16};
const char kStamp[] = "D:20261214140000Z";

class DocumentRoundTripTest : public PdflTest {
protected:
    // A two-page sample: media and crop boxes sit in the page tree, so page 1 inherits them; page
    // 1 has its own ArtBox and no TrimBox, page 2 has /Rotate 90, and the catalog's TALV_Tools is
    // a string.
    DocumentRoundTripTest() {
        standin::SamplePdf sample;
        sample.pageTreeEntries = "/MediaBox [0 0 612 792] /CropBox [5 5 607 787]";
        sample.pageEntries = {"/ArtBox [1 2 3 4]", "/Rotate 90"};
        sample.catalogEntries = "/TALV_Tools (not a dictionary)";
        sample.Write(m_original);
    }

    // Opens through the host's default file system with a C-string path name, passing doRepair as
    // 1 and no authorisation callback.
    PDDoc* Open(const std::string& file) {
        ASFileSysRec* files = PDFL_ASGetDefaultFileSys();
        ASPathNameRec* path = PDFL_ASFileSysCreatePathName(files, PDFL_ASAtomFromString("Cstring"),
                                                           file.c_str(), nullptr);
        return PDFL_PDDocOpen(path, files, nullptr, 1);
    }

    static ASAtom Key(const char* name) { return PDFL_ASAtomFromString(name); }

    // Builds a four-element array of fixed numbers in document.
    static OPAQUE_64_BITS BoxArray(CosDoc* document, const ASFixed (&values)[4]) {
        const OPAQUE_64_BITS array = PDFL_CosNewArray(document, 0, 4);
        for (int32_t i = 0; i < 4; ++i) {
            PDFL_CosArrayPut(array, i, PDFL_CosNewFixed(document, 0, values[i]));
        }
        return array;
    }

    // An ASSERT failure here returns only from this helper, so a wrong type or length skips the
    // element checks while the test goes on.
    static void ExpectBox(OPAQUE_64_BITS dictionary, const char* key, const ASFixed (&values)[4]) {
        const OPAQUE_64_BITS array = PDFL_CosDictGet(dictionary, Key(key));
        ASSERT_EQ(PDFL_CosObjGetType(array), kCosArrayType) << key;
        ASSERT_EQ(PDFL_CosArrayLength(array), 4) << key;
        for (int32_t i = 0; i < 4; ++i) {
            const OPAQUE_64_BITS number = PDFL_CosArrayGet(array, i);
            EXPECT_EQ(PDFL_CosObjGetType(number), kCosFixedType) << key << i;
            EXPECT_EQ(PDFL_CosFixedValue(number), values[i]) << key << i;
        }
    }

    // The box of page 1 as poppler's pdfinfo prints it (two decimals).
    static std::vector<double> PopplerBox(const std::string& file, const char* box) {
        const standin::ExternalToolResult info =
            standin::RunExternalTool("pdfinfo -box -f 1 -l 1 " + standin::ShellQuoted(file));
        EXPECT_EQ(info.exitCode, 0) << info.output;
        std::istringstream lines(info.output);
        std::string line;
        // Matched as a prefix: rfind at position 0 checks only the start of each line.
        const std::string label = std::string("Page    1 ") + box + ":";
        while (std::getline(lines, line)) {
            if (line.rfind(label, 0) == 0) {
                std::istringstream numbers(line.substr(label.size()));
                std::vector<double> values(4);
                numbers >> values[0] >> values[1] >> values[2] >> values[3];
                return values;
            }
        }
        // Reached when pdfinfo lists no such box; the empty result then fails the caller's size
        // check.
        ADD_FAILURE() << "no " << box << " in\n" << info.output;
        return {};
    }

    standin::TemporaryFolder m_folder;
    // Members initialise in declaration order, so m_folder exists before these paths are made from
    // it and before the constructor writes the original there.
    std::string m_original = m_folder.File("original.pdf");
    std::string m_saved = m_folder.File("saved.pdf");
};

TEST_F(DocumentRoundTripTest, ChangedPageAndCatalogAreWhatQpdfPopplerAndAFreshReadSee) {
    PDDoc* document = Open(m_original);
    ASSERT_EQ(PDFL_PDDocGetNumPages(document), 2);
    CosDoc* cosDoc = PDFL_PDDocGetCosDoc(document);

    PDPage* page = PDFL_PDDocAcquirePage(document, 0);
    EXPECT_EQ(PDFL_PDPageGetNumber(page), 0);
    EXPECT_EQ(PDFL_PDPageGetDoc(page), document);
    // The page's own dictionary: entries put here are saved with the document and found again by
    // the fresh read.
    const OPAQUE_64_BITS pageDict = PDFL_PDPageGetCosObj(page);
    EXPECT_EQ(PDFL_CosObjGetDoc(pageDict), cosDoc);
    EXPECT_EQ(PDFL_CosDictKnown(pageDict, Key("TrimBox")), 0);
    PDFL_CosDictPut(pageDict, Key("TrimBox"), BoxArray(cosDoc, kTrimBox));
    // A second fetch of the page's Cos object; the fresh read finds TALV_TrimBox, so this fetch
    // reaches the same dictionary.
    PDFL_CosDictPut(PDFL_PDPageGetCosObj(page), Key("TALV_TrimBox"), BoxArray(cosDoc, kTrimBox));
    // After this put, the fresh read finds no ArtBox on the page.
    PDFL_CosDictPut(pageDict, Key("ArtBox"), OPAQUE_64_BITS{0, 0});
    PDFL_PDPageSetCropBox(page, kCropBox);
    PDFL_PDPageNotifyContentsDidChangeEx(page, 1);
    // Released before the save, because the acquire count checked after the save must be 0.
    PDFL_PDPageRelease(page);

    const OPAQUE_64_BITS catalog = PDFL_CosDocGetRoot(cosDoc);
    // The sample's TALV_Tools is a string, so it is replaced by a new dictionary rather than
    // filled in.
    EXPECT_EQ(PDFL_CosObjGetType(PDFL_CosDictGet(catalog, Key("TALV_Tools"))), kCosStringType);
    const OPAQUE_64_BITS tools = PDFL_CosNewDict(cosDoc, 1, 1);
    PDFL_CosDictPut(catalog, Key("TALV_Tools"), tools);
    const OPAQUE_64_BITS geometry = PDFL_CosNewDict(cosDoc, 0, 1);
    PDFL_CosDictPut(tools, Key("Geometry"), geometry);
    PDFL_CosDictPut(geometry, Key("ModDate"),
                    PDFL_CosNewString(cosDoc, 0, kStamp, sizeof kStamp - 1));

    host.Documents().Of(document).Save(m_saved);
    EXPECT_EQ(host.Documents().Of(document).AcquireCount(0), 0);

    const standin::ExternalToolResult check =
        standin::RunExternalTool("qpdf --check " + standin::ShellQuoted(m_saved));
    EXPECT_EQ(check.exitCode, 0) << check.output;
    const standin::ExternalToolResult catalogText =
        standin::RunExternalTool("qpdf --show-object=1 " + standin::ShellQuoted(m_saved));
    // The saved catalog, object 1, must refer to TALV_Tools as object 3 rather than hold it
    // inline.
    EXPECT_NE(catalogText.output.find("/TALV_Tools 3 0 R"), std::string::npos)
        << catalogText.output;

    const struct {
        const char* box;
        std::vector<double> points;
    } boxes[] = {
        {"TrimBox", {36.5, 36.25, 575.75, 755.0}},
        {"CropBox", {0, 10, 600, 780}},
        {"ArtBox", {0, 10, 600, 780}}, // removed: poppler falls back to the crop box
        {"MediaBox", {0, 0, 612, 792}},
    };
    // Compared within 0.005, because pdfinfo prints two decimals.
    for (const auto& expected : boxes) {
        const std::vector<double> points = PopplerBox(m_saved, expected.box);
        ASSERT_EQ(points.size(), 4u) << expected.box;
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(points[i], expected.points[i], 0.005) << expected.box << i;
        }
    }

    PDDoc* fresh = Open(m_saved);
    PDPage* freshPage = PDFL_PDDocAcquirePage(fresh, 0);
    const OPAQUE_64_BITS freshDict = PDFL_PDPageGetCosObj(freshPage);
    ExpectBox(freshDict, "TrimBox", kTrimBox);
    ExpectBox(freshDict, "TALV_TrimBox", kTrimBox);
    ExpectBox(freshDict, "CropBox", {kCropBox.left, kCropBox.bottom, kCropBox.right, kCropBox.top});
    EXPECT_EQ(PDFL_CosDictKnown(freshDict, Key("ArtBox")), 0);
    ASFixedRect media{};
    PDFL_PDPageGetMediaBox(freshPage, &media); // still inherited from the page tree
    EXPECT_EQ(media.right, 612 << 16);
    EXPECT_EQ(media.top, 792 << 16);
    PDFL_PDPageRelease(freshPage);

    PDPage* second = PDFL_PDDocAcquirePage(fresh, 1);
    // Page 2's /Rotate 90 from the sample survives the save.
    EXPECT_EQ(PDFL_PDPageGetRotate(second), 90);
    PDFL_PDPageRelease(second);

    const OPAQUE_64_BITS freshCatalog = PDFL_CosDocGetRoot(PDFL_PDDocGetCosDoc(fresh));
    const OPAQUE_64_BITS freshTools = PDFL_CosDictGet(freshCatalog, Key("TALV_Tools"));
    ASSERT_EQ(PDFL_CosObjGetType(freshTools), kCosDictType);
    const OPAQUE_64_BITS stamp =
        PDFL_CosDictGet(PDFL_CosDictGet(freshTools, Key("Geometry")), Key("ModDate"));
    ASSERT_EQ(PDFL_CosObjGetType(stamp), kCosStringType);
    EXPECT_EQ(host.Documents().StringBytes(stamp), kStamp);
    EXPECT_TRUE(host.ProtocolFaults().empty());
}

// Each bad call runs under the host's frame through CallPlugin, and the host's own error code is
// expected as the outcome.
TEST_F(DocumentRoundTripTest, BadRequestsReachTheHostsFrameAsHostErrors) {
    PDDoc* document = Open(m_original);
    const struct {
        const char* name;
        std::function<void()> call;
        int32_t error;
    } rows[] = {
        {"page out of range", [&] { PDFL_PDDocAcquirePage(document, 2); },
         standin::kHostErrorOutOfRange},
        {"array length of the catalog",
         [&] { PDFL_CosArrayLength(PDFL_CosDocGetRoot(PDFL_PDDocGetCosDoc(document))); },
         standin::kHostErrorWrongType},
        {"damaged file",
         [&] {
             // Overwrites the saved path with a file that has a header and nothing readable after
             // it, then opens it.
             std::ofstream(m_saved) << "%PDF-1.4\ngarbage\n";
             Open(m_saved);
         },
         standin::kHostErrorDamagedFile},
    };
    for (const auto& row : rows) {
        const standin::PluginCallOutcome outcome = host.CallPlugin(row.call);
        EXPECT_EQ(outcome.kind, standin::PluginCallOutcome::kHostError) << row.name;
        EXPECT_EQ(outcome.error, row.error) << row.name;
    }
}

} // namespace
