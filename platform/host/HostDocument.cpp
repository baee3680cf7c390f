/*
 * Holds one libqpdf document with its input, hands out page records counted per acquisition, and
 * writes the document out. Pages are taken from QPDF's page list on each lookup, so PageObject,
 * PageDictionary and AcquirePage all refuse numbers outside 0 to PageCount() minus one in the same
 * way. Save writes to a temporary file beside the target and commits it only after the input and
 * the repair log have both passed their checks.
 */
#include "HostDocument.h"

#include "HostErrors.h"
#include "ReplacingFile.h"

#include <qpdf/QPDFWriter.hh>

namespace standin {

HostDocument::HostDocument(uint32_t id, std::unique_ptr<QPDF> pdf, DocumentInput input)
    : m_id(id), m_pdf(std::move(pdf)), m_pdDoc{this}, m_cosDoc{this}, m_input(std::move(input)) {
    // This runs in the body, after m_pdf and m_input, which Take reads, have been set.
    m_repairsAtOpen = m_repairLog.Take(*m_pdf, m_input);
}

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
    // Called only for its range check. The record is made once per page number and stays in
    // m_pages after release, with a count of 0. Example: acquiring page 2 twice gives a count of
    // 2; one release leaves 1.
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
    // Ownership is tested first, so a pointer the document did not hand out is never read through.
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
    const RepairLog::Repairs repairs = m_repairLog.Take(*m_pdf, m_input);
    // The first repair is taken from the earliest save made while the tally is still zero and is
    // then kept; counts add up over saves.
    if (m_repairsSinceOpen.count == 0) {
        m_repairsSinceOpen.first = repairs.first;
    }
    m_repairsSinceOpen.count += repairs.count;
    // Once a change is found it is kept, so every later save is refused too, even if
    // ChangeSinceOpen later reports nothing.
    if (m_fileChange.empty()) {
        m_fileChange = m_input.ChangeSinceOpen();
    }
    // These checks come after writing and before Commit: a refused save throws before the target
    // is replaced, and m_dirty stays set.
    if (!m_fileChange.empty()) {
        throw HostError(kHostErrorDamagedFile, "the document's file changed since it was opened (" +
                                                   m_fileChange +
                                                   "), so its objects cannot all be read");
    }
    if (!m_repairLog.LostObject().empty()) {
        throw HostError(kHostErrorDamagedFile,
                        "an object of the document could not be read: " + m_repairLog.LostObject() +
                            "; it would be written as null");
    }
    file.Commit();
    m_dirty = false;
}

} // namespace standin
