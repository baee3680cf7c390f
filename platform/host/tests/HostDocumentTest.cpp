#include "ExternalTool.h"
#include "FixedDecimal.h"
#include "HostTestSupport.h"
#include "SamplePdf.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

using namespace standin;
using namespace standin_test;

namespace {

class HostDocumentTest : public ::testing::Test {
protected:
    // Writes and opens the sample before each test; the tests below depend on these exact entries,
    // e.g. page 0 has only a trim box of its own and so takes the node's 600 by 800 media box and
    // its rotation.
    void SetUp() override {
        SamplePdf sample;
        // The node's -90 reads back as 270 on pages without a rotation of their own, and its crop
        // box stays on the node even after saving.
        sample.pageTreeEntries = "/MediaBox [0 0 600 800] /Rotate -90 /CropBox [10 10 590 790]";
        // Pages 0, 1 and 2 in order: page 1's own media box overrides the node's, and the
        // rotations of pages 1 and 2 read back as 90 and 0.
        sample.pageEntries = {"/TrimBox [20 20 580 780]", "/MediaBox [0 0 300 400] /Rotate 450",
                              "/Rotate 45"};
        // Read back by StringBytesOfAStringObjectOnly, and removed in the saved-file test by
        // putting null under its key.
        sample.catalogEntries = "/Marker (catalog)";
        sample.Write(m_path);
        // Opened with true, the same argument under which the truncated file in
        // DamagedFileOpensOnlyWithRepair still opens; the Cos document is kept for making new
        // objects in it.
        m_document = host.Documents().Open(m_path, true).AsPDDoc();
        m_cosDoc = PD<kSelPDDocGetCosDoc>(m_document);
    }

    // Keys go through ASAtomFromString so the host knows them; an atom it never made, like 60000
    // in BadRequestsRaiseHostErrors, is refused.
    ASAtom Atom(const char* name) { return Core<kSelASAtomFromString>(name); }
    // Page numbers start at 0: the sample's pages are 0 to 2, and 3 or -1 raise the out-of-range
    // error.
    PDPage* Acquire(int number) { return PD<kSelPDDocAcquirePage>(m_document, number); }
    // Releases the page at once, so its acquire count goes back to where it was, while the
    // returned Cos handle stays usable until the document closes.
    OPAQUE_64_BITS PageObject(int number) {
        PDPage* page = Acquire(number);
        const OPAQUE_64_BITS object = PD<kSelPDPageGetCosObj>(page);
        PD<kSelPDPageRelease>(page);
        return object;
    }
    // A missing key gives the null object rather than an error.
    OPAQUE_64_BITS Get(OPAQUE_64_BITS dictionary, const char* key) {
        return Cos<kSelCosDictGet>(dictionary, Atom(key));
    }
    int32_t Type(OPAQUE_64_BITS object) { return Cos<kSelCosObjGetType>(object); }
    // Saving clears the document's dirty state, as the saved-file test checks.
    std::string Saved(const std::string& name) {
        const std::string path = m_folder.File(name);
        host.Documents().Of(m_document).Save(path);
        return path;
    }

    // Read in binary so the bytes match the file exactly for the truncation and header edits
    // below.
    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    Host host;
    TemporaryFolder m_folder;
    // Declared after m_folder, which members initialise first, because the path is made inside
    // that folder.
    std::string m_path = m_folder.File("sample.pdf");
    PDDoc* m_document = nullptr;
    CosDoc* m_cosDoc = nullptr;
};

TEST_F(HostDocumentTest, PagesAreCountedAcquiredAndReleased) {
    EXPECT_EQ(PD<kSelPDDocGetNumPages>(m_document), 3);
    PDPage* first = Acquire(1);
    PDPage* again = Acquire(1);
    // Acquiring the same page twice gives the same pointer and counts two holds rather than making
    // a second page.
    EXPECT_EQ(first, again);
    HostDocument& document = host.Documents().Of(m_document);
    EXPECT_EQ(document.AcquireCount(1), 2);
    EXPECT_EQ(PD<kSelPDPageGetNumber>(first), 1);
    EXPECT_EQ(PD<kSelPDPageGetDoc>(first), m_document);
    // Every acquire needs its own release: after both, the count is 0.
    PD<kSelPDPageRelease>(first);
    PD<kSelPDPageRelease>(first);
    EXPECT_EQ(document.AcquireCount(1), 0);
    // A page released as often as it was acquired is no longer usable: releasing it again or
    // reading its number raises the page-not-acquired error.
    EXPECT_EQ(RaisedBy([&] { PD<kSelPDPageRelease>(first); }), kHostErrorPageNotAcquired);
    EXPECT_EQ(RaisedBy([&] { PD<kSelPDPageGetNumber>(first); }), kHostErrorPageNotAcquired);
}

TEST_F(HostDocumentTest, RotationAndMediaBoxAreInherited) {
    const struct {
        int page;
        int16_t rotation;
        ASFixedRect mediaBox;
    } rows[] = {
        {0, 270, {0, 800 << 16, 600 << 16, 0}},
        {1, 90, {0, 400 << 16, 300 << 16, 0}},
        {2, 0, {0, 800 << 16, 600 << 16, 0}}, // 45 is no multiple of 90
    };
    for (const auto& row : rows) {
        PDPage* page = Acquire(row.page);
        EXPECT_EQ(PD<kSelPDPageGetRotate>(page), row.rotation) << row.page;
        // Filled with 1s so that a field the call leaves unwritten fails the comparison; fields
        // are left, top, right, bottom, so the node's [0 0 600 800] gives top 800 << 16 and right
        // 600 << 16.
        ASFixedRect box{1, 1, 1, 1};
        PD<kSelPDPageGetMediaBox>(page, &box);
        EXPECT_EQ(box.left, row.mediaBox.left) << row.page;
        EXPECT_EQ(box.top, row.mediaBox.top) << row.page;
        EXPECT_EQ(box.right, row.mediaBox.right) << row.page;
        EXPECT_EQ(box.bottom, row.mediaBox.bottom) << row.page;
        PD<kSelPDPageRelease>(page);
    }
}

TEST_F(HostDocumentTest, MissingKeyReadsAsNullAndKnownTellsPresence) {
    const OPAQUE_64_BITS page = PageObject(0);
    // An absent key reads as the null type and Known says 0, so callers can tell absent from
    // present.
    EXPECT_EQ(Type(Get(page, "ArtBox")), kCosNullType);
    EXPECT_EQ(Cos<kSelCosDictKnown>(page, Atom("ArtBox")), 0);
    EXPECT_EQ(Cos<kSelCosDictKnown>(page, Atom("TrimBox")), 1);
    // Not inherited at the Cos level: the crop box lives in the page tree node.
    EXPECT_EQ(Cos<kSelCosDictKnown>(page, Atom("CropBox")), 0);
    const OPAQUE_64_BITS trimBox = Get(page, "TrimBox");
    EXPECT_EQ(Type(trimBox), kCosArrayType);
    EXPECT_EQ(Cos<kSelCosArrayLength>(trimBox), 4);
    // Index 2 of [20 20 580 780] is the right edge, 580, stored as an integer; the same object
    // still reads as fixed, 580 << 16.
    const OPAQUE_64_BITS right = Cos<kSelCosArrayGet>(trimBox, 2);
    EXPECT_EQ(Type(right), kCosIntegerType);
    EXPECT_EQ(Cos<kSelCosIntegerValue>(right), 580);
    EXPECT_EQ(Cos<kSelCosFixedValue>(right), 580 << 16);
    // Reading outside the array, at its length or below 0, gives null instead of raising, unlike
    // putting, which raises out of range in BadRequestsRaiseHostErrors.
    EXPECT_EQ(Type(Cos<kSelCosArrayGet>(trimBox, 4)), kCosNullType);
    EXPECT_EQ(Type(Cos<kSelCosArrayGet>(trimBox, -1)), kCosNullType);
    EXPECT_EQ(Cos<kSelCosObjGetDoc>(page), m_cosDoc);
    // Only reads happened, so the document is not dirty.
    EXPECT_FALSE(host.Documents().Of(m_document).IsDirty());
}

TEST_F(HostDocumentTest, BadRequestsRaiseHostErrors) {
    const OPAQUE_64_BITS page = PageObject(0);
    const OPAQUE_64_BITS trimBox = Get(page, "TrimBox");
    const OPAQUE_64_BITS number = Cos<kSelCosArrayGet>(trimBox, 0);
    const OPAQUE_64_BITS null{0, 0};
    // A second open of the same file is a separate document, so a number made in it is foreign to
    // m_document.
    PDDoc* other = host.Documents().Open(m_path, true).AsPDDoc();
    CosDoc* otherCos = PD<kSelPDDocGetCosDoc>(other);
    const OPAQUE_64_BITS foreign = Cos<kSelCosNewFixed>(otherCos, 0, 1);
    const std::string damaged = m_folder.File("damaged.pdf");
    // A PDF header followed by no PDF body, for the damaged-file row.
    std::ofstream(damaged) << "%PDF-1.4\nthis is no PDF at all\n";
    // A CosDoc pointer handed over where a PDDoc is wanted; its row expects the bad-object error.
    PDDoc* notADocument = reinterpret_cast<PDDoc*>(m_cosDoc);

    const struct {
        const char* name;
        std::function<void()> call;
        int32_t error;
    } rows[] = {
        {"dictionary get on an array", [&] { Cos<kSelCosDictGet>(trimBox, Atom("Type")); },
         kHostErrorWrongType},
        {"array length of a dictionary", [&] { Cos<kSelCosArrayLength>(page); },
         kHostErrorWrongType},
        {"integer value of an array", [&] { Cos<kSelCosIntegerValue>(trimBox); },
         kHostErrorWrongType},
        {"fixed value of a dictionary", [&] { Cos<kSelCosFixedValue>(page); }, kHostErrorWrongType},
        {"put into a number", [&] { Cos<kSelCosDictPut>(number, Atom("A"), number); },
         kHostErrorWrongType},
        {"made-up object",
         [&] {
             // A handle the host never handed out.
             Type(OPAQUE_64_BITS{9999, 1});
         },
         kHostErrorBadObject},
        {"fixed number of a document never opened",
         [&] {
             // The row names this handle, with its top bit set, a fixed number of a document never
             // opened; reading its type is refused like any unknown handle.
             Type(OPAQUE_64_BITS{0x80000000u | 9999, 1});
         },
         kHostErrorBadObject},
        {"stale serial",
         [&] {
             // The page's own first half with the second half one past the live one no longer
             // names the page.
             Type(OPAQUE_64_BITS{page.first, page.second + 1});
         },
         kHostErrorBadObject},
        {"document of the null object", [&] { Cos<kSelCosObjGetDoc>(null); }, kHostErrorBadObject},
        {"array put past the end", [&] { Cos<kSelCosArrayPut>(trimBox, 5, number); },
         kHostErrorOutOfRange},
        {"array put before the start", [&] { Cos<kSelCosArrayPut>(trimBox, -1, number); },
         kHostErrorOutOfRange},
        {"value of another document", [&] { Cos<kSelCosDictPut>(page, Atom("A"), foreign); },
         kHostErrorOtherDocument},
        {"unknown atom as key", [&] { Cos<kSelCosDictGet>(page, ASAtom{60000}); },
         kHostErrorBadArgument},
        {"string of no text", [&] { Cos<kSelCosNewString>(m_cosDoc, 0, nullptr, 3); },
         kHostErrorBadArgument},
        {"Cos document that is none",
         [&] { Cos<kSelCosDocGetRoot>(reinterpret_cast<CosDoc*>(m_document)); },
         kHostErrorBadObject},
        {"page past the end", [&] { Acquire(3); }, kHostErrorOutOfRange},
        {"page before the start", [&] { Acquire(-1); }, kHostErrorOutOfRange},
        {"document that is none", [&] { PD<kSelPDDocGetNumPages>(notADocument); },
         kHostErrorBadObject},
        {"media box into nothing",
         [&] {
             PDPage* first = Acquire(0);
             PD<kSelPDPageGetMediaBox>(first, nullptr);
         },
         kHostErrorBadArgument},
        {"missing file", [&] { host.Documents().Open(m_folder.File("none.pdf"), true); },
         kHostErrorCannotOpenFile},
        {"damaged file", [&] { host.Documents().Open(damaged, true); }, kHostErrorDamagedFile},
    };
    for (const auto& row : rows) {
        int32_t error = 0;
        // The rows mix direct host calls and calls through tables with no frame pushed, so both
        // exception types are caught; a row that raises nothing leaves 0 and fails its check.
        try {
            row.call();
        } catch (const HostError& e) {
            error = e.Error();
        } catch (const UnhandledHostError& e) {
            error = e.Error();
        }
        EXPECT_EQ(error, row.error) << row.name;
    }
    // Only the fixture's document and the second open of the sample count: the missing and damaged
    // files left no document open.
    EXPECT_EQ(host.Documents().OpenCount(), 2);
}

TEST_F(HostDocumentTest, DamagedFileOpensOnlyWithRepair) {
    const std::string bytes = Bytes(m_path);
    const std::string truncated = m_folder.File("truncated.pdf");
    // Without its cross-reference table the file can only be read by reconstructing it.
    std::ofstream(truncated, std::ios::binary) << bytes.substr(0, bytes.rfind("xref"));
    // Opened with true, the host reconstructs the file and finds all three pages.
    EXPECT_EQ(host.Documents().Open(truncated, true).PageCount(), 3);

    ASPathNameRec* path = host.Resources().NewPath(truncated);
    ASFileSysRec* files = host.Resources().DefaultFileSystem();
    // The plug-in's own PDDocOpen on the same file does not reconstruct it and raises the
    // damaged-file error.
    EXPECT_EQ(RaisedBy([&] { PD<kSelPDDocOpen>(path, files, nullptr, 0); }), kHostErrorDamagedFile);
}

TEST_F(HostDocumentTest, ArraysGrowByPuttingAtTheirLength) {
    // The last argument does not set the length: after three puts the length is 3.
    const OPAQUE_64_BITS array = Cos<kSelCosNewArray>(m_cosDoc, 0, 4);
    for (int32_t i = 0; i < 3; ++i) {
        // Each put at an index equal to the current length appends.
        Cos<kSelCosArrayPut>(array, i, Cos<kSelCosNewFixed>(m_cosDoc, 0, i << 16));
    }
    // A put inside the array replaces: 0x18000 is 1.5, so the values end as 0, 1.5 and 2.
    Cos<kSelCosArrayPut>(array, 1, Cos<kSelCosNewFixed>(m_cosDoc, 0, 0x18000));
    EXPECT_EQ(Cos<kSelCosArrayLength>(array), 3);
    const ASFixed expected[] = {0, 0x18000, 2 << 16};
    for (int32_t i = 0; i < 3; ++i) {
        const OPAQUE_64_BITS item = Cos<kSelCosArrayGet>(array, i);
        // Made by NewFixed, the items read back as fixed, not integer.
        EXPECT_EQ(Type(item), kCosFixedType);
        EXPECT_EQ(Cos<kSelCosFixedValue>(item), expected[i]);
    }
}

// What the stand-in writes, qpdf reads: a fixed number in its shortest text, which reads back bit
// for bit, a string with a NUL, an
// indirect dictionary in the catalog, a key removed by putting null, inherited entries left where
// they were.
TEST_F(HostDocumentTest, ChangesAreSavedAndReadBackByQpdf) {
    // The extremes of 16.16 fixed and the smallest step and its negative check that the shortest
    // decimal text still reads back bit for bit.
    const ASFixed fixedValues[] = {1, -1, 0x7FFFFFFF, static_cast<ASFixed>(0x80000000), 0x01234567};
    const OPAQUE_64_BITS root = Cos<kSelCosDocGetRoot>(m_cosDoc);
    // The second argument asks for an indirect dictionary, so the catalog refers to it rather than
    // holding it inline.
    const OPAQUE_64_BITS tools = Cos<kSelCosNewDict>(m_cosDoc, 1, 1);
    Cos<kSelCosDictPut>(root, Atom("TALV_Tools"), tools);
    const OPAQUE_64_BITS numbers = Cos<kSelCosNewArray>(m_cosDoc, 0, 5);
    for (int32_t i = 0; i < 5; ++i) {
        Cos<kSelCosArrayPut>(numbers, i, Cos<kSelCosNewFixed>(m_cosDoc, 0, fixedValues[i]));
    }
    Cos<kSelCosDictPut>(tools, Atom("Numbers"), numbers);
    Cos<kSelCosDictPut>(tools, Atom("Text"), Cos<kSelCosNewString>(m_cosDoc, 0, "a\0b", 3));
    // Putting the null object removes the key: the JSON below has no /Marker.
    Cos<kSelCosDictPut>(root, Atom("Marker"), OPAQUE_64_BITS{0, 0});
    PDPage* page = Acquire(0);
    // Left 0.5, top 700, right 500, bottom 1; the file holds [left bottom right top], which qpdf
    // shows as 0.5, 1.0, 500.0, 700.0.
    PD<kSelPDPageSetCropBox>(page, ASFixedRect{0x8000, 700 << 16, 500 << 16, 1 << 16});
    PD<kSelPDPageRelease>(page);
    // Each change above marks the document dirty; the save below clears it.
    EXPECT_TRUE(host.Documents().Of(m_document).IsDirty());

    const std::string saved = Saved("saved.pdf");
    EXPECT_FALSE(host.Documents().Of(m_document).IsDirty());
    // qpdf's structural check has to pass with exit code 0 before the content is inspected.
    const ExternalToolResult check = RunExternalTool("qpdf --check " + ShellQuoted(saved));
    EXPECT_EQ(check.exitCode, 0) << check.output;

    const ExternalToolResult json =
        RunExternalTool("qpdf --json=2 --json-key=qpdf " + ShellQuoted(saved));
    ASSERT_EQ(json.exitCode, 0) << json.output;
    // The pretty-printed JSON opens the value on its own line, showing /Numbers was written as an
    // array.
    EXPECT_NE(json.output.find("\"/Numbers\": [\n"), std::string::npos);
    for (ASFixed value : fixedValues) {
        // Each value appears in the text FixedToShortestText gives, e.g. 1.5 for 0x18000 rather
        // than a longer decimal.
        EXPECT_NE(json.output.find(FixedToShortestText(value)), std::string::npos) << value;
    }
    EXPECT_EQ(json.output.find("/Marker"), std::string::npos);
    EXPECT_NE(json.output.find("\"/CropBox\": [\n            0.5,\n            1.0,\n"
                               "            500.0,\n            700.0\n"),
              std::string::npos)
        << json.output;

    // A fresh read through the stand-in.
    HostDocument& fresh = host.Documents().Open(saved, false);
    // Opened with false; the saved file's Cos objects get handles of their own.
    const OPAQUE_64_BITS freshRoot = Cos<kSelCosDocGetRoot>(fresh.AsCosDoc());
    const OPAQUE_64_BITS freshTools = Get(freshRoot, "TALV_Tools");
    EXPECT_EQ(Type(freshTools), kCosDictType);
    const OPAQUE_64_BITS freshNumbers = Get(freshTools, "Numbers");
    for (int32_t i = 0; i < 5; ++i) {
        const OPAQUE_64_BITS item = Cos<kSelCosArrayGet>(freshNumbers, i);
        EXPECT_EQ(Cos<kSelCosFixedValue>(item), fixedValues[i]) << i;
    }
    // Resolve gives the underlying qpdf object, so the string is compared byte for byte with its
    // NUL.
    QPDFObjectHandle text = host.Documents().Resolve(Get(freshTools, "Text")).object;
    EXPECT_EQ(text.getStringValue(), std::string("a\0b", 3));
    PDPage* freshPage = fresh.AcquirePage(0);
    // The save left the inherited entries on the node: the page has no /Rotate of its own, the
    // parent keeps its crop box, and the page still reads 270 from the node's -90.
    EXPECT_FALSE(fresh.PageObject(0).hasKey("/Rotate"));
    EXPECT_TRUE(fresh.PageObject(0).getKey("/Parent").hasKey("/CropBox"));
    EXPECT_EQ(PD<kSelPDPageGetRotate>(freshPage), 270);
}

TEST_F(HostDocumentTest, ClosingForgetsTheDocumentsObjects) {
    const OPAQUE_64_BITS page = PageObject(0);
    EXPECT_EQ(page.first, PageObject(0).first); // an indirect object keeps its handle
    // A direct number, to show that closing forgets direct values as well as indirect objects.
    const OPAQUE_64_BITS number = Cos<kSelCosNewFixed>(m_cosDoc, ASBool{0}, 5 << 16);
    // After closing, the page handle, the direct number and the PDDoc pointer itself each raise
    // the bad-object error.
    host.Documents().Close(m_document);
    EXPECT_EQ(RaisedBy([&] { Type(page); }), kHostErrorBadObject);
    EXPECT_EQ(RaisedBy([&] { Type(number); }), kHostErrorBadObject);
    EXPECT_EQ(RaisedBy([&] { PD<kSelPDDocGetNumPages>(m_document); }), kHostErrorBadObject);
}

// A direct object read again through its container keeps its handle, so reading does not use up
// handles; another object, even of the same value, has a handle of its own.
TEST_F(HostDocumentTest, DirectObjectReadAgainKeepsItsHandle) {
    const auto same = [](OPAQUE_64_BITS a, OPAQUE_64_BITS b) {
        return a.first == b.first && a.second == b.second;
    };
    const OPAQUE_64_BITS page = PageObject(0);
    const OPAQUE_64_BITS trimBox = Get(page, "TrimBox");
    ASSERT_EQ(Type(trimBox), kCosArrayType);
    EXPECT_TRUE(same(Get(page, "TrimBox"), trimBox));
    const OPAQUE_64_BITS left = Cos<kSelCosArrayGet>(trimBox, 0);
    EXPECT_TRUE(same(Cos<kSelCosArrayGet>(trimBox, 0), left));
    EXPECT_FALSE(same(Cos<kSelCosArrayGet>(trimBox, 1), left)); // also 20

    Cos<kSelCosArrayPut>(trimBox, 0, Cos<kSelCosNewFixed>(m_cosDoc, ASBool{0}, 7 << 16));
    const OPAQUE_64_BITS replaced = Cos<kSelCosArrayGet>(trimBox, 0);
    EXPECT_FALSE(same(replaced, left));
    EXPECT_EQ(Cos<kSelCosFixedValue>(replaced), 7 << 16);
    EXPECT_EQ(Cos<kSelCosIntegerValue>(left), 20); // the old handle still names the old object
}

// A direct fixed number is a value: making one takes no handle slot, and it reads back bit for
// bit, names its document and goes into a container as a real number.
TEST_F(HostDocumentTest, DirectFixedNumbersAreValues) {
    // -0x18000 is -1.5 and 612 << 16 is 612; the two extremes of 16.16 fixed close the list.
    const ASFixed values[] = {
        0, 1, -1, 612 << 16, -0x18000, 0x7FFFFFFF, static_cast<ASFixed>(0x80000000)};
    // Length 0: each put below is at the current length, so it appends.
    const OPAQUE_64_BITS array = Cos<kSelCosNewArray>(m_cosDoc, ASBool{0}, int32_t{0});
    int32_t index = 0;
    for (ASFixed value : values) {
        const OPAQUE_64_BITS number = Cos<kSelCosNewFixed>(m_cosDoc, ASBool{0}, value);
        EXPECT_EQ(Type(number), kCosFixedType) << value;
        EXPECT_EQ(Cos<kSelCosFixedValue>(number), value);
        EXPECT_EQ(Cos<kSelCosObjGetDoc>(number), m_cosDoc);
        Cos<kSelCosArrayPut>(array, index, number);
        EXPECT_EQ(Cos<kSelCosFixedValue>(Cos<kSelCosArrayGet>(array, index)), value);
        ++index;
    }
    // Arrays take a slot each: if the thousand numbers made between them took none, the second
    // array's slot is the first's plus one.
    const OPAQUE_64_BITS before = Cos<kSelCosNewArray>(m_cosDoc, ASBool{0}, int32_t{0});
    for (ASFixed value = 0; value < 1000; ++value) {
        Cos<kSelCosNewFixed>(m_cosDoc, ASBool{0}, value);
    }
    const OPAQUE_64_BITS after = Cos<kSelCosNewArray>(m_cosDoc, ASBool{0}, int32_t{0});
    EXPECT_EQ(after.first, before.first + 1);
}

TEST_F(HostDocumentTest, StringBytesOfAStringObjectOnly) {
    const char bytes[] = {'a', '\0', 'b'};
    const OPAQUE_64_BITS text = Cos<kSelCosNewString>(m_cosDoc, ASBool{0}, bytes, int32_t{3});
    // The bytes come back counted, with the NUL inside.
    EXPECT_EQ(host.Documents().StringBytes(text), std::string(bytes, 3));
    const OPAQUE_64_BITS catalog = Cos<kSelCosDocGetRoot>(m_cosDoc);
    EXPECT_EQ(host.Documents().StringBytes(Get(catalog, "Marker")), "catalog");
    try {
        // A dictionary has no bytes: asking raises the wrong-type error, and reaching the next
        // line fails the test.
        host.Documents().StringBytes(catalog);
        ADD_FAILURE() << "the catalog's bytes";
    } catch (const HostError& e) {
        EXPECT_EQ(e.Error(), kHostErrorWrongType);
    }
}

} // namespace

namespace {

// A copy of the sample that qpdf encrypts so that nothing may be modified.
TEST_F(HostDocumentTest, ADocumentThatForbidsChangesRaisesThePermissionErrorAndStaysUnchanged) {
    // qpdf encrypts with an empty user password, so the file opens without one, using AES-256 and
    // allowing no modification.
    const std::string locked = m_folder.File("locked.pdf");
    ASSERT_EQ(RunExternalTool("qpdf --encrypt '' owner 256 --modify=none -- " +
                              ShellQuoted(m_path) + " " + ShellQuoted(locked))
                  .exitCode,
              0);
    PDDoc* document = host.Documents().Open(locked, true).AsPDDoc();
    // Bit 0x08 of the permissions, the modify permission of the PDF flags, is clear for the locked
    // copy and set for the plain sample.
    EXPECT_EQ(PD<kSelPDDocGetPermissions>(document) & 0x08u, 0u);
    EXPECT_NE(PD<kSelPDDocGetPermissions>(m_document) & 0x08u, 0u);

    CosDoc* cosDoc = PD<kSelPDDocGetCosDoc>(document);
    PDPage* page = PD<kSelPDDocAcquirePage>(document, 0);
    const OPAQUE_64_BITS dictionary = PD<kSelPDPageGetCosObj>(page);
    const OPAQUE_64_BITS trimBox = Cos<kSelCosDictGet>(dictionary, Atom("TrimBox"));
    // Made before the changes: a direct number in the locked document is allowed, while the
    // indirect dictionary in the last change is refused.
    const OPAQUE_64_BITS number = Cos<kSelCosNewFixed>(cosDoc, false, 5 << 16);
    const ASFixedRect box{0, 100 << 16, 100 << 16, 0};
    const std::function<void()> changes[] = {
        [&] { PD<kSelPDPageSetCropBox>(page, box); },
        [&] { PD<kSelPDPageSetMediaBox>(page, box); },
        [&] { Cos<kSelCosDictPut>(dictionary, Atom("ArtBox"), trimBox); },
        [&] { Cos<kSelCosArrayPut>(trimBox, 0, number); },
        [&] { Cos<kSelCosNewDict>(cosDoc, true, 1); },
    };
    for (const auto& change : changes) {
        EXPECT_EQ(RaisedBy(change), kHostErrorPermission);
    }
    // After the refusals nothing changed: no ArtBox, the trim box still starts at 20, and the
    // document is not dirty.
    EXPECT_EQ(Cos<kSelCosDictKnown>(dictionary, Atom("ArtBox")), 0);
    EXPECT_EQ(Cos<kSelCosFixedValue>(Cos<kSelCosArrayGet>(trimBox, 0)), 20 << 16);
    EXPECT_FALSE(host.Documents().Of(document).IsDirty());
    PD<kSelPDPageRelease>(page);
}

TEST_F(HostDocumentTest, AnUnreadablePageRaisesTheDamagedFileErrorWhenUsed) {
    LiteralPdf damaged;
    // The second kid, object 4, is a string where a page dictionary belongs.
    damaged.objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                       "<< /Type /Pages /Count 2 /Kids [3 0 R 4 0 R] >>",
                       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>", "(not a page)"};
    const std::string path = m_folder.File("damaged.pdf");
    damaged.Write(path);
    PDDoc* document = host.Documents().Open(path, true).AsPDDoc();
    // Acquiring page 1 succeeds; the damage shows only once the page's object is read.
    PDPage* page = PD<kSelPDDocAcquirePage>(document, 1);
    ASFixedRect box{};
    EXPECT_EQ(RaisedBy([&] { PD<kSelPDPageGetCosObj>(page); }), kHostErrorDamagedFile);
    EXPECT_EQ(RaisedBy([&] { PD<kSelPDPageGetMediaBox>(page, &box); }), kHostErrorDamagedFile);
    // Setting a box fails the same way, and the failed set leaves the document clean.
    EXPECT_EQ(RaisedBy([&] { PD<kSelPDPageSetCropBox>(page, box); }), kHostErrorDamagedFile);
    EXPECT_FALSE(host.Documents().Of(document).IsDirty());
    PD<kSelPDPageRelease>(page);
}

} // namespace

namespace {

// An object that cannot be read once the document is open is written as null: the save refuses.
TEST_F(HostDocumentTest, AnObjectThatCannotBeReadAfterTheOpenRefusesTheSave) {
    LiteralPdf literal;
    literal.objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                       "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
                       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>",
                       "<< /Length 8 >>\nstream\n0 0 m S\nendstream"};
    const std::string path = m_folder.File("content.pdf");
    literal.Write(path);
    // The content stream's object is read only when it is written.
    std::string bytes = Bytes(path);
    // Replacing obj with three other letters keeps the length, so every offset in the
    // cross-reference table stays right and only object 4 becomes unreadable.
    const size_t header = bytes.find("4 0 obj");
    ASSERT_NE(header, std::string::npos);
    bytes.replace(header, 7, "4 0 xxx");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    HostDocument& open = host.Documents().Open(path, true);

    const std::string target = m_folder.File("saved.pdf");
    // Trying twice shows that a refused save leaves nothing behind that lets a second one through.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            open.Save(target);
            ADD_FAILURE() << "saved on attempt " << attempt;
        } catch (const HostError& error) {
            EXPECT_EQ(error.Error(), kHostErrorDamagedFile);
            EXPECT_NE(std::string(error.what()).find("could not be read"), std::string::npos);
        }
        // No file exists at the target after either attempt, so a refused save writes nothing at
        // its path.
        EXPECT_FALSE(std::ifstream(target).good()) << attempt;
    }
}

} // namespace
