// One open document of the stand-in viewer: a PDF file read through libqpdf, its pages as
// acquired with counts, and whether it has changed since it was opened or saved.
#pragma once

#include "HostTypes.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>

namespace standin {
class HostDocument;
}

struct CosDoc {
    standin::HostDocument* document;
};

struct PDDoc {
    standin::HostDocument* document;
};

struct PDPage {
    standin::HostDocument* document;
    int number;
    int acquired;
};

namespace standin {

class HostDocument {
public:
    HostDocument(uint32_t id, std::unique_ptr<QPDF> pdf);
    HostDocument(const HostDocument&) = delete;
    HostDocument& operator=(const HostDocument&) = delete;

    uint32_t Id() const { return m_id; }
    QPDF& Pdf() { return *m_pdf; }
    PDDoc* AsPDDoc() { return &m_pdDoc; }
    CosDoc* AsCosDoc() { return &m_cosDoc; }

    int PageCount();
    // Throws HostError for a number out of range.
    QPDFObjectHandle PageObject(int number);
    // The page's dictionary; also throws HostError when the page object could not be read.
    QPDFObjectHandle PageDictionary(int number);

    // The same record for every acquisition of a page; each acquisition is counted.
    PDPage* AcquirePage(int number);
    // Throws HostError when the page is not acquired.
    void ReleasePage(PDPage* page);
    int AcquireCount(int number) const;
    bool OwnsPage(const PDPage* page) const;

    // Throws the permission error when the document's security forbids changing it.
    void RequireModify() const;
    // How many problems libqpdf repaired while opening the file.
    int Repairs() const { return m_repairs; }
    void SetRepairs(int repairs) { m_repairs = repairs; }

    bool IsDirty() const { return m_dirty; }
    void MarkDirty() { m_dirty = true; }
    // Writes the whole document to the path (replacing the file at once) and clears the dirty
    // flag; throws HostError when it cannot.
    // Refused once an object could not be read since the open: it would be written as null.
    void Save(const std::string& path);

private:
    uint32_t m_id;
    std::unique_ptr<QPDF> m_pdf;
    PDDoc m_pdDoc;
    CosDoc m_cosDoc;
    std::map<int, std::unique_ptr<PDPage>> m_pages;
    std::unordered_set<const PDPage*> m_pageRecords; // for a constant-time ownership test
    bool m_dirty = false;
    int m_repairs = 0;
    std::string m_unreadObject; // the first object read as null since the open, if any
};

} // namespace standin
