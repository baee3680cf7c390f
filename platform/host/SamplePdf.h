// Small PDF files for tests, written through libqpdf so that tests outside the stand-in need
// not use it.
#pragma once

#include <string>
#include <vector>

namespace standin {

struct SamplePdf {
    // Entries of the root page-tree node in PDF syntax, e.g. "/MediaBox [0 0 612 792]".
    std::string pageTreeEntries = "/MediaBox [0 0 612 792]";
    // Entries of each page dictionary in PDF syntax, one page per element.
    std::vector<std::string> pageEntries = {""};
    // Entries added to the catalog in PDF syntax.
    std::string catalogEntries;

    // Writes the file; throws std::runtime_error when it cannot.
    void Write(const std::string& path) const;
};

// A PDF file written as text from its objects' bodies, numbered from 1 in order, object 1 the
// catalog; for trees the helper above cannot make (deeper trees, indirect boxes, damaged
// "Parent" chains). Written without libqpdf, so that its reading is tested independently.
struct LiteralPdf {
    std::vector<std::string> objects;

    // Writes the file; throws std::runtime_error when it cannot.
    void Write(const std::string& path) const;
};

} // namespace standin
