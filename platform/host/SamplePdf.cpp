/*
 * Writes two kinds of test PDF. SamplePdf starts from libqpdf's empty document and merges the
 * caller's entries into the catalog, the root page-tree node and one new page per element;
 * QPDFWriter then lays out the file. LiteralPdf concatenates numbered object bodies and computes
 * the cross-reference table and trailer itself. Both report failure as std::runtime_error.
 */
#include "SamplePdf.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace standin {
namespace {

// Parses the entries as one dictionary and copies each key over, so an entry replaces one of the
// same name already present; a syntax error throws from parse and reaches the catch below.
void AddEntries(QPDFObjectHandle dictionary, const std::string& entries) {
    QPDFObjectHandle parsed = QPDFObjectHandle::parse("<< " + entries + " >>");
    for (const std::string& key : parsed.getKeys()) {
        dictionary.replaceKey(key, parsed.getKey(key));
    }
}

} // namespace

void SamplePdf::Write(const std::string& path) const {
    try {
        QPDF pdf;
        pdf.emptyPDF();
        QPDFObjectHandle root = pdf.getRoot();
        QPDFObjectHandle tree = root.getKey("/Pages");
        AddEntries(root, catalogEntries);
        AddEntries(tree, pageTreeEntries);
        QPDFObjectHandle kids = tree.getKey("/Kids");
        for (const std::string& entries : pageEntries) {
            QPDFObjectHandle page = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            // Type, Parent and an empty content stream are set before the caller's entries, so
            // those entries can override them, for instance to damage Parent.
            page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
            page.replaceKey("/Parent", tree);
            page.replaceKey("/Contents", pdf.newStream(std::string("")));
            AddEntries(page, entries);
            kids.appendItem(page);
        }
        // Set after the pages are added, so this overrides any /Count given in pageTreeEntries.
        tree.replaceKey("/Count",
                        QPDFObjectHandle::newInteger(static_cast<long long>(pageEntries.size())));
        QPDFWriter writer(pdf, path.c_str());
        writer.write();
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("cannot write the sample PDF: ") + e.what());
    }
}

void LiteralPdf::Write(const std::string& path) const {
    std::string text = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object's text is appended, so object i + 1 starts at
        // offsets[i].
        offsets.push_back(text.size());
        text += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = text.size();
    // Entry 0 heads the free list and is counted in the size, so two objects give "0 3" and /Size
    // 3.
    text += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char entry[32];
        // Each entry is exactly 20 bytes: a ten-digit offset, a blank, a five-digit generation, a
        // blank, "n", and a two-byte line end.
        std::snprintf(entry, sizeof(entry), "%010zu 00000 n \n", offset);
        text += entry;
    }
    text += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
            " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    std::ofstream file(path, std::ios::binary);
    file << text;
    // The stream's state after flush also fails when the file could not be opened at all.
    if (!file.flush()) {
        throw std::runtime_error("cannot write the PDF file " + path);
    }
}

} // namespace standin
