// A damaged file that libqpdf repairs opens, is edited and saves as qpdf itself would write it,
// with a warning; a file that holds an object the save would write as null is refused.
#include "SamplePdf.h"
#include "ViewerEndToEnd.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {

using standin::LiteralPdf;
using standin::RunExternalTool;
using standin::ShellQuoted;
using standin_test::ViewerEndToEnd;
using standin_test::ViewerRun;
using ::testing::HasSubstr;
using ::testing::Not;

const std::string kContent = "BT /F1 24 Tf 72 700 Td (Hello repaired) Tj ET\n";
const std::string kFont = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";

// A page that shows text in a font, the content stream and the font in objects 4 and 5.
std::vector<std::string> TextPage(const std::string& contentStream = "",
                                  const std::string& font = kFont,
                                  const std::string& pageEntries = "") {
    return {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources "
            "<< /Font << /F1 5 0 R >> >>" +
                pageEntries + " >>",
            contentStream.empty() ? "<< /Length " + std::to_string(kContent.size()) +
                                        " >>\nstream\n" + kContent + "endstream"
                                  : contentStream,
            font};
}

// Replaces the first occurrence of the text with one of the same length, so that no offset moves.
void Overwrite(std::string* bytes, const std::string& text, const std::string& with) {
    ASSERT_EQ(text.size(), with.size());
    const size_t at = bytes->find(text);
    ASSERT_NE(at, std::string::npos) << text;
    bytes->replace(at, text.size(), with);
}

// The cross-reference entry of the object, 20 bytes long.
std::string* XrefEntry(std::string* bytes, int object, std::string* entry) {
    const size_t table = bytes->find("\nxref\n");
    const size_t first = bytes->find('\n', table + 6) + 1;
    *entry = bytes->substr(first + 20 * static_cast<size_t>(object), 20);
    return bytes;
}

void MoveXrefEntry(std::string* bytes, int object, int by) {
    std::string entry;
    XrefEntry(bytes, object, &entry);
    char moved[21];
    std::snprintf(moved, sizeof moved, "%010ld 00000 n \n", std::stol(entry.substr(0, 10)) + by);
    Overwrite(bytes, entry, moved);
}

void SetXrefEntry(std::string* bytes, int object, const std::string& to) {
    std::string entry;
    XrefEntry(bytes, object, &entry);
    Overwrite(bytes, entry, to);
}

// Points the object's cross-reference entry at the first occurrence of the text.
void PointXrefEntryAt(std::string* bytes, int object, const std::string& text) {
    const size_t at = bytes->find(text);
    ASSERT_NE(at, std::string::npos) << text;
    char entry[21];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", at);
    SetXrefEntry(bytes, object, entry);
}

// Spoils startxref's offset (nines of the same width), so that libqpdf finds no cross-reference
// table there and rebuilds it at the open.
void BreakStartxref(std::string* bytes) {
    const size_t at = bytes->rfind("startxref\n") + 10;
    const size_t end = bytes->find('\n', at);
    bytes->replace(at, end - at, std::string(end - at, '9'));
}

class ViewerRepairedSave : public ViewerEndToEnd {
protected:
    // The script trims every page and the run saves the front document.
    ViewerRun TrimAndSave(const std::string& input, const std::string& output) {
        return Viewer("button TALV:QUIV_TrimToolButton\ntrim unit points\n"
                      "trim type width 500\ntrim type height 700\n"
                      "trim type x-offset -50\ntrim type y-offset -50\ntrim apply all\n",
                      "--open " + ShellQuoted(input) + " --save " + ShellQuoted(output));
    }

    // Writes the objects as damaged.pdf in the folder, edited by the function when there is one.
    std::string WriteDamaged(const std::vector<std::string>& objects,
                             const std::function<void(std::string*)>& edit) {
        const std::string path = m_folder.File("damaged.pdf");
        LiteralPdf{objects}.Write(path);
        if (edit) {
            std::string bytes = Contents(path);
            edit(&bytes);
            std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        }
        return path;
    }

    // The save's warning line about the path, after the path; empty when there is none.
    static std::string SaveWarning(const std::string& output, const std::string& path) {
        const std::string start = "viewer: warning: saved \"" + path + "\" ";
        const size_t at = output.find(start);
        if (at == std::string::npos) {
            return "";
        }
        const size_t from = at + start.size();
        return output.substr(from, output.find('\n', from) - from);
    }

    // The first page's content stream and font dictionary as qpdf reads them, or what was wrong.
    static std::string ContentAndFont(const std::string& path) {
        const standin::ExternalToolResult result = RunExternalTool(
            "qpdf --qdf --object-streams=disable " + ShellQuoted(path) + " - 2>/dev/null");
        // 3: written with warnings, as for stream data that cannot be decoded.
        if (result.exitCode != 0 && result.exitCode != 3) {
            return "qpdf exited with " + std::to_string(result.exitCode);
        }
        const std::string& qdf = result.output;
        const size_t contents = qdf.find("%% Contents for page 1");
        const size_t data = qdf.find("stream\n", contents);
        const size_t dataEnd = qdf.find("endstream", data);
        const size_t font = qdf.find("/Type /Font");
        const size_t fontStart = qdf.rfind("<<", font);
        const size_t fontEnd = qdf.find(">>", font);
        if (contents == std::string::npos || dataEnd == std::string::npos ||
            font == std::string::npos || fontStart == std::string::npos ||
            fontEnd == std::string::npos) {
            return "no content stream or font on page 1";
        }
        return qdf.substr(data, dataEnd - data) + qdf.substr(fontStart, fontEnd - fontStart);
    }
};

TEST_F(ViewerRepairedSave, ADamagedFileThatLibqpdfRepairsSavesAsQpdfWritesIt) {
    struct Row {
        const char* damage;
        std::vector<std::string> objects;
        std::function<void(std::string*)> edit;
        bool warns;
    };
    const std::string streamData = "\nstream\n" + kContent + "endstream";
    // The page refers to an object 6, which the file then does not hold.
    std::vector<std::string> referringToSix = TextPage("", kFont, " /Extra 6 0 R");
    referringToSix.push_back("(six)");
    const Row rows[] = {
        {"a length too long", TextPage("<< /Length 128 >>" + streamData), nullptr, true},
        {"a length too short", TextPage("<< /Length 10 >>" + streamData), nullptr, true},
        {"a length that names a missing object", TextPage("<< /Length 9 0 R >>" + streamData),
         nullptr, true},
        {"stream followed by a carriage return alone",
         TextPage("<< /Length " + std::to_string(kContent.size()) + " >>\nstream\r" + kContent +
                  "endstream"),
         nullptr, true},
        {"a missing endobj", TextPage(),
         [](std::string* bytes) { Overwrite(bytes, "endstream\nendobj", "endstream\n      "); },
         true},
        {"a content stream's xref entry a few bytes off", TextPage(),
         [](std::string* bytes) { MoveXrefEntry(bytes, 4, 3); }, true},
        {"a font's xref entry a few bytes off", TextPage(),
         [](std::string* bytes) { MoveXrefEntry(bytes, 5, -2); }, true},
        {"a duplicated key",
         TextPage("",
                  "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /BaseFont /Helvetica >>"),
         nullptr, true},
        {"an unknown token",
         TextPage("", "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Junk @@@ >>"), nullptr,
         true},
        {"stream data that cannot be decoded",
         TextPage("<< /Length 8 /Filter /LZWDecode >>\nstream\n\xff\xff\xff\xff\xff\xff\xff\xff"
                  "\nendstream"),
         nullptr, true},
        {"a reference to a free entry", referringToSix,
         [](std::string* bytes) { SetXrefEntry(bytes, 6, "0000000000 00001 f \n"); }, false},
        {"a reference to an entry at offset 0", referringToSix,
         [](std::string* bytes) { SetXrefEntry(bytes, 6, "0000000000 00000 n \n"); }, true},
        {"a reference past the table", TextPage("", kFont, " /Extra 60 0 R"), nullptr, false},
        {"a cross-reference table not found", TextPage(), BreakStartxref, true},
        {"a reference to an entry that points inside another object", referringToSix,
         [](std::string* bytes) {
             const std::string six = "6 0 obj\n(six)\nendobj";
             Overwrite(bytes, six, std::string(six.size(), ' '));
             PointXrefEntryAt(bytes, 6, "/BaseFont");
         },
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.damage);
        const std::string input = WriteDamaged(row.objects, row.edit);
        const std::string byQpdf = m_folder.File("by-qpdf.pdf");
        RunExternalTool("qpdf " + ShellQuoted(input) + " " + ShellQuoted(byQpdf));

        const std::string saved = m_folder.File("saved.pdf");
        const ViewerRun run = TrimAndSave(input, saved);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        if (row.warns) {
            EXPECT_THAT(run.output, HasSubstr("viewer: warning: saved \"" + saved + "\" with "))
                << run.output;
        }
        EXPECT_EQ(Boxes(saved)["1 TrimBox"], (std::array<double, 4>{50, 50, 550, 750}));
        EXPECT_EQ(ContentAndFont(saved), ContentAndFont(byQpdf));
        EXPECT_THAT(ContentAndFont(saved), HasSubstr("/BaseFont /Helvetica"));
    }
}

// The warning counts the repairs that the written file holds, made at the open or to objects read
// after it, each once: a second save of the document says the same of its file.
TEST_F(ViewerRepairedSave, EachSaveWarnsOfTheRepairsThatItsFileHolds) {
    struct Row {
        const char* damage;
        std::vector<std::string> objects;
        std::function<void(std::string*)> edit;
        const char* repairs; // how the warning starts after the path
    };
    const std::string tooLong = "<< /Length 128 >>\nstream\n" + kContent + "endstream";
    const Row rows[] = {
        {"a cross-reference table not found", TextPage(), BreakStartxref,
         "with 3 repairs that libqpdf made at the open; the first: file is damaged"},
        {"a length too long", TextPage(tooLong), nullptr,
         "with 3 repairs that libqpdf made to objects read after the open; the first: object 4 "
         "0, offset "},
        {"both", TextPage(tooLong), BreakStartxref,
         "with 6 repairs that libqpdf made (3 at the open, 3 to objects read after it); the "
         "first: file is damaged"},
        // Read again by each save.
        {"stream data that cannot be decoded",
         TextPage("<< /Length 8 /Filter /LZWDecode >>\nstream\n\xff\xff\xff\xff\xff\xff\xff\xff"
                  "\nendstream"),
         nullptr,
         "with 2 repairs that libqpdf made to objects read after the open; the first: offset "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.damage);
        const std::string input = WriteDamaged(row.objects, row.edit);

        const std::string first = m_folder.File("first.pdf");
        const std::string second = m_folder.File("second.pdf");
        const ViewerRun run = Viewer("save " + first + "\n", "--open " + ShellQuoted(input) +
                                                                 " --save " + ShellQuoted(second));
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_THAT(SaveWarning(run.output, first), testing::StartsWith(row.repairs)) << run.output;
        EXPECT_EQ(SaveWarning(run.output, second), SaveWarning(run.output, first)) << run.output;
    }
}

TEST_F(ViewerRepairedSave, AnObjectWhoseHeaderCannotBeParsedRefusesTheSave) {
    for (const std::string object : {"4", "5"}) {
        SCOPED_TRACE(object);
        const std::string input = m_folder.File("damaged.pdf");
        LiteralPdf{TextPage()}.Write(input);
        std::string bytes = Contents(input);
        Overwrite(&bytes, object + " 0 obj", object + " 0 xxx");
        std::ofstream(input, std::ios::binary | std::ios::trunc) << bytes;

        const std::string saved = m_folder.File("saved.pdf");
        const ViewerRun run = TrimAndSave(input, saved);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_EQ(LastLine(run.output),
                  "viewer: --save: cannot save \"" + saved +
                      "\": an object of the document could not be read: object " + object +
                      " 0, offset " + std::to_string(bytes.find(object + " 0 xxx")) +
                      ": its header cannot be parsed; it would be written as null");
        EXPECT_THAT(FolderEntries(m_folder.Path()), Not(testing::Contains("saved.pdf")));
    }
}

} // namespace
