#include "HostDocument.h"

#include "HostErrors.h"
#include "ReplacingFile.h"

#include <qpdf/QPDFWriter.hh>

namespace standin {

HostDocument::HostDocument(uint32_t id, std::unique_ptr<QPDF> pdf)
    : m_id(id), m_pdf(std::move(pdf)), m_pdDoc{this}, m_cosDoc{this} {}

int HostDocument::PageCount() {
    return static_cast<int>(m_pdf->getAllPages().size());
}

QPDFObjectHandle HostDocument::PageObject(int number) {
    const auto& pages = m_pdf->getAllPages();
    if (number < 0 || number >= static_cast<int>(pages.size())) {
        throw HostError(kHostErrorOutOfRange, "page number out of range");
    }
    return pages[static_cast<size_t>(number)];
}

QPDFObjectHandle HostDocument::PageDictionary(int number) {
    QPDFObjectHandle page = PageObject(number);
    if (!page.isDictionary()) {
        throw HostError(kHostErrorDamagedFile,
                        "page " + std::to_string(number + 1) + " cannot be read");
    }
    return page;
}

void HostDocument::RequireModify() const {
    if (!m_pdf->allowModifyOther()) {
        throw HostError(kHostErrorPermission, "the document's security does not allow changes");
    }
}

PDPage* HostDocument::AcquirePage(int number) {
    PageObject(number);
    auto& page = m_pages[number];
    if (!page) {
        page = std::make_unique<PDPage>(PDPage{this, number, 0});
        m_pageRecords.insert(page.get());
    }
    ++page->acquired;
    return page.get();
}

void HostDocument::ReleasePage(PDPage* page) {
    if (!OwnsPage(page) || page->acquired == 0) {
        throw HostError(kHostErrorPageNotAcquired, "release of a page that is not acquired");
    }
    --page->acquired;
}

int HostDocument::AcquireCount(int number) const {
    auto found = m_pages.find(number);
    return found == m_pages.end() ? 0 : found->second->acquired;
}

bool HostDocument::OwnsPage(const PDPage* page) const {
    return m_pageRecords.count(page) != 0;
}

void HostDocument::Save(const std::string& path) {
    // Written beside the target first: the open document may still read from that file.
    ReplacingFile file(path);
    try {
        QPDFWriter writer(*m_pdf);
        writer.setOutputFile(file.TemporaryPath().c_str(), file.Stream(), false);
        writer.write();
    } catch (const std::exception& e) {
        throw HostError(kHostErrorCannotWriteFile, e.what());
    }
    // The open took the repairs' warnings; a warning since means an object read as null.
    if (m_unreadObject.empty() && m_pdf->anyWarnings()) {
        m_unreadObject = m_pdf->getWarnings().front().what();
    }
    if (!m_unreadObject.empty()) {
        throw HostError(kHostErrorDamagedFile,
                        "an object of the document could not be read: " + m_unreadObject);
    }
    file.Commit();
    m_dirty = false;
}

} // namespace standin
