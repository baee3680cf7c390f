#include "SamplePdf.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <stdexcept>

namespace standin {
namespace {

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
            page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
            page.replaceKey("/Parent", tree);
            page.replaceKey("/Contents", pdf.newStream(std::string("")));
            AddEntries(page, entries);
            kids.appendItem(page);
        }
        tree.replaceKey("/Count",
                        QPDFObjectHandle::newInteger(static_cast<long long>(pageEntries.size())));
        QPDFWriter writer(pdf, path.c_str());
        writer.write();
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("cannot write the sample PDF: ") + e.what());
    }
}

} // namespace standin
