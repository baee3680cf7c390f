// One open document of the stand-in viewer: a PDF file read through libqpdf, its pages as
// acquired with counts, and whether it has changed since it was opened or saved.
#pragma once

#include "DocumentInput.h"
#include "HostTypes.h"
#include "RepairLog.h"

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
    // Takes the repairs that libqpdf made while opening the document.
    HostDocument(uint32_t id, std::unique_ptr<QPDF> pdf, DocumentInput input);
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
    // The problems that libqpdf repaired while opening the file, and in the objects read since,
    // each counted once.
    const RepairLog::Repairs& RepairsAtOpen() const { return m_repairsAtOpen; }
    const RepairLog::Repairs& RepairsSinceOpen() const { return m_repairsSinceOpen; }

    bool IsDirty() const { return m_dirty; }
    void MarkDirty() { m_dirty = true; }
    // Writes the whole document to the path (replacing the file at once) and clears the dirty
    // flag; throws HostError when it cannot. Objects that libqpdf repairs are written repaired,
    // objects that the file does not hold as null. Refused when the file holds an object that
    // cannot be parsed, which would be written as null, and when a file read as needed changed
    // since the open.
    void Save(const std::string& path);

private:
    uint32_t m_id;
    std::unique_ptr<QPDF> m_pdf;
    PDDoc m_pdDoc;
    CosDoc m_cosDoc;
    std::map<int, std::unique_ptr<PDPage>> m_pages;
    std::unordered_set<const PDPage*> m_pageRecords; // for a constant-time ownership test
    DocumentInput m_input;
    RepairLog m_repairLog;
    RepairLog::Repairs m_repairsAtOpen;
    RepairLog::Repairs m_repairsSinceOpen;
    bool m_dirty = false;
    std::string m_fileChange; // how the file read as needed changed, once it did
};

} // namespace standin
