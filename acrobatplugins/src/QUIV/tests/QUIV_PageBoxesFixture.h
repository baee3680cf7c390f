// A stand-in viewer with the Cos and PDModel tables bound, fixture PDFs in a temporary folder,
// pages acquired for the test and released after it, and the warnings the code logs.
#pragma once

#include "QUIV_HostFixture.h"

#include "GLIB_LogMessage.h"
#include "PDFL_PDCalls.h"

#include "ExternalTool.h"
#include "HostTypes.h"
#include "SamplePdf.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

constexpr ASFixed Pt(int32_t points) {
    return static_cast<ASFixed>(static_cast<uint32_t>(points) << 16);
}

// In the order of a PDF rectangle array.
constexpr ASFixedRect PdfRect(ASFixed left, ASFixed bottom, ASFixed right, ASFixed top) {
    return ASFixedRect{left, top, right, bottom};
}

inline bool operator==(const ASFixedRect& a, const ASFixedRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline void PrintTo(const ASFixedRect& rect, std::ostream* out) {
    *out << std::hex << "[l " << rect.left << " b " << rect.bottom << " r " << rect.right << " t "
         << rect.top << "]" << std::dec;
}

class QUIV_PageBoxesTest : public QUIV_HostFixture {
protected:
    QUIV_PageBoxesTest() : m_previousLog(GLIB_LogMessage::SetHandler(&Capture)) {
        gCosHFT = m_host.Table(kHostTableCos, 0x70000);
        gPDModelHFT = m_host.Table(kHostTablePDModel, 0x70000);
        Logged().clear();
    }

    ~QUIV_PageBoxesTest() override {
        for (PDPage* page : m_pages) {
            PDFL_PDPageRelease(page);
        }
        GLIB_LogMessage::SetHandler(m_previousLog);
        gCosHFT = gPDModelHFT = nullptr;
    }

    template <typename Fixture>
    PDDoc* Open(const Fixture& pdf) {
        const std::string path = m_folder.File("fixture" + std::to_string(m_files++) + ".pdf");
        pdf.Write(path);
        return m_host.Documents().Open(path, false).AsPDDoc();
    }

    PDPage* Page(PDDoc* document, int32_t number) {
        m_pages.push_back(PDFL_PDDocAcquirePage(document, number));
        return m_pages.back();
    }

    // Saves the document into the folder and answers the file's path.
    std::string Save(PDDoc* document, const std::string& name) {
        const std::string path = m_folder.File(name);
        m_host.Documents().Of(document).Save(path);
        return path;
    }

    // What qpdf's JSON shows of the saved file, one line per entry: the box entries of the first
    // page ("page TrimBox l b r t" in 16.16 units, or "indirect") and of its parent node ("tree
    // ..."), and the stamp ("catalog TALV_Tools indirect", "tools Geometry direct", "tools keys
    // ...", "geometry ModDate D:..."). Fails the test when qpdf --check finds fault with the file.
    static std::string QpdfSummary(const std::string& path) {
        const standin::ExternalToolResult check =
            standin::RunExternalTool("qpdf --check " + standin::ShellQuoted(path));
        EXPECT_EQ(check.exitCode, 0) << check.output;
        const standin::ExternalToolResult summary =
            standin::RunExternalTool("qpdf --json " + standin::ShellQuoted(path) +
                                     " | /usr/bin/python3 -c " + standin::ShellQuoted(kSummary));
        EXPECT_EQ(summary.exitCode, 0) << summary.output;
        return summary.output;
    }

    // "SEVERITY|file|message" per entry; the texts here are ASCII.
    static std::vector<std::string>& Logged() {
        static std::vector<std::string> lines;
        return lines;
    }

    standin::TemporaryFolder m_folder;

private:
    static constexpr const char* kSummary = R"(
import json, sys
document = json.load(sys.stdin)
objects = document["qpdf"][1]
def is_ref(value):
    return isinstance(value, str) and value.endswith(" R")
def get(value):
    return objects["obj:" + value]["value"] if is_ref(value) else value
def kind(value):
    return "indirect" if is_ref(value) else "direct"
def boxes(where, entries):
    for key in sorted(entries):
        if key.endswith("Box"):
            value = entries[key]
            numbers = "indirect" if is_ref(value) else " ".join(str(round(n * 65536)) for n in value)
            print(where, key[1:], numbers)
page = get(document["pages"][0]["object"])
boxes("page", page)
boxes("tree", get(page["/Parent"]))
catalog = get(objects["trailer"]["value"]["/Root"])
if "/TALV_Tools" in catalog:
    tools = catalog["/TALV_Tools"]
    print("catalog TALV_Tools", kind(tools))
    tools = get(tools)
    print("tools keys", " ".join(sorted(tools)))
    if "/Geometry" in tools:
        print("tools Geometry", kind(tools["/Geometry"]))
        geometry = get(tools["/Geometry"])
        print("geometry keys", " ".join(sorted(geometry)))
        print("geometry ModDate", get(geometry["/ModDate"]))
)";

    static void Capture(GLIB_SEVERITY severity, const wchar_t* message, const char* file, int) {
        std::string text;
        for (const wchar_t* c = message; *c; ++c) {
            text += static_cast<char>(*c);
        }
        Logged().push_back(std::string(SeverityToStr(severity)) + "|" + file + "|" + text);
    }

    GLIB_LogHandlerPtr m_previousLog;
    std::vector<PDPage*> m_pages;
    int m_files = 0;
};
