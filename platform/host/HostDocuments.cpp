/*
 * Owns the open documents and maps their Cos objects to 64-bit handles. Normally the first half is
 * a slot number plus one and the second half a serial. When the first half has the kValueHandle
 * bit, it carries a document id and the second half carries a fixed value. {0, 0} stands for a
 * direct null. Indirect objects are found again by document id, object number and generation, and
 * direct ones by libqpdf's object pointer, so the same object keeps its handle. Closing a document
 * blanks its slots to serial 0 but keeps them, so slot numbers are not reused and old handles fail
 * in Resolve.
 */
#include "HostDocuments.h"

#include "DocumentInput.h"
#include "FixedDecimal.h"
#include "HostErrors.h"

#include <qpdf/QPDFExc.hh>

#include <filesystem>

namespace standin {

HostDocuments::~HostDocuments() {
    // Handles go before the documents whose objects they hold.
    m_slots.clear();
}

HostDocument& HostDocuments::Open(const std::string& path, bool repair) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
        throw HostError(kHostErrorCannotOpenFile, "no such file: " + path);
    }
    if (!std::filesystem::is_regular_file(status)) {
        throw HostError(kHostErrorCannotOpenFile, "not a regular file: " + path);
    }
    // Ids are kept below kValueHandle because FixedHandle ORs the id into the first half beside
    // that bit.
    if (m_nextDocumentId >= kValueHandle) {
        throw HostError(kHostErrorCannotOpenFile, "too many documents opened");
    }
    DocumentInput input = DocumentInput::Open(path, m_largestWholeRead);
    auto pdf = std::make_unique<QPDF>();
    pdf->setSuppressWarnings(true);
    // Whether libqpdf tries to recover a damaged file follows the caller's repair flag. Reading
    // all pages here makes damage in the page tree surface at open.
    pdf->setAttemptRecovery(repair);
    try {
        pdf->processInputSource(input.Source());
        pdf->getAllPages();
    } catch (const QPDFExc& e) {
        // libqpdf's system errors map to cannot-open; all other parse errors map to damaged-file.
        const bool system = e.getErrorCode() == qpdf_e_system;
        throw HostError(system ? kHostErrorCannotOpenFile : kHostErrorDamagedFile, e.what());
    } catch (const std::exception& e) {
        throw HostError(kHostErrorDamagedFile, e.what());
    }
    m_documents.push_back(
        std::make_unique<HostDocument>(m_nextDocumentId++, std::move(pdf), std::move(input)));
    return *m_documents.back();
}

void HostDocuments::Close(const PDDoc* document) {
    HostDocument& closing = Of(document);
    for (auto entry = m_direct.begin(); entry != m_direct.end();) {
        // Runs before the slots are blanked, because this test reads the slot's document pointer.
        entry = m_slots[entry->second].document == &closing ? m_direct.erase(entry) : ++entry;
    }
    for (Slot& slot : m_slots) {
        if (slot.document == &closing) {
            slot = Slot{0, nullptr, QPDFObjectHandle()};
        }
    }
    for (auto entry = m_indirect.begin(); entry != m_indirect.end();) {
        // Keys are (document id, object, generation), so the first element alone picks the closing
        // document's entries.
        entry = std::get<0>(entry->first) == closing.Id() ? m_indirect.erase(entry) : ++entry;
    }
    for (auto entry = m_documents.begin(); entry != m_documents.end(); ++entry) {
        if (entry->get() == &closing) {
            m_documents.erase(entry);
            return;
        }
    }
}

HostDocument& HostDocuments::Of(const PDDoc* document) const {
    for (const auto& open : m_documents) {
        if (open->AsPDDoc() == document) {
            return *open;
        }
    }
    throw HostError(kHostErrorBadObject, "not an open document");
}

HostDocument& HostDocuments::Of(const CosDoc* document) const {
    for (const auto& open : m_documents) {
        if (open->AsCosDoc() == document) {
            return *open;
        }
    }
    throw HostError(kHostErrorBadObject, "not the Cos document of an open document");
}

// A released page record is still owned with a count of 0, so it is found here but refused.
HostDocument& HostDocuments::OfAcquiredPage(const PDPage* page) const {
    for (const auto& open : m_documents) {
        if (open->OwnsPage(page)) {
            if (page->acquired == 0) {
                throw HostError(kHostErrorPageNotAcquired, "the page is released");
            }
            return *open;
        }
    }
    throw HostError(kHostErrorBadObject, "not a page of an open document");
}

OPAQUE_64_BITS HostDocuments::Handle(HostDocument& document, QPDFObjectHandle object) {
    // Only a direct null gets the zero handle; an indirect reference to null still gets a slot.
    if (object.isNull() && !object.isIndirect()) {
        return OPAQUE_64_BITS{0, 0};
    }
    if (object.isIndirect()) {
        const QPDFObjGen id = object.getObjGen();
        const IndirectKey key{document.Id(), id.getObj(), id.getGen()};
        auto known = m_indirect.find(key);
        if (known != m_indirect.end()) {
            const Slot& slot = m_slots[known->second];
            // The first half is the slot index plus one, which leaves 0 for the null handle.
            return OPAQUE_64_BITS{static_cast<uint32_t>(known->second + 1), slot.serial};
        }
        m_indirect.emplace(key, m_slots.size());
    } else {
        const void* identity = object.getObjectPtr();
        auto known = m_direct.find(identity);
        if (known != m_direct.end()) {
            const Slot& slot = m_slots[known->second];
            return OPAQUE_64_BITS{static_cast<uint32_t>(known->second + 1), slot.serial};
        }
        m_direct.emplace(identity, m_slots.size());
    }
    // Keeps the slot count, and so the first half of each handle, below kValueHandle, so it cannot
    // be taken for a value handle.
    if (m_slots.size() >= kValueHandle - 1) {
        throw HostError(kHostErrorInternal, "no Cos object handle left");
    }
    m_slots.push_back(Slot{m_nextSerial++, &document, object});
    return OPAQUE_64_BITS{static_cast<uint32_t>(m_slots.size()), m_slots.back().serial};
}

OPAQUE_64_BITS HostDocuments::FixedHandle(const HostDocument& document, ASFixed value) const {
    // The value travels in the handle itself with no slot; its bits are stored unchanged as
    // uint32_t.
    return OPAQUE_64_BITS{kValueHandle | document.Id(), static_cast<uint32_t>(value)};
}

HostDocument* HostDocuments::OpenWithId(uint32_t id) const {
    for (const auto& open : m_documents) {
        if (open->Id() == id) {
            return open.get();
        }
    }
    return nullptr;
}

CosObject HostDocuments::Resolve(OPAQUE_64_BITS handle) const {
    if (handle.first == 0 && handle.second == 0) {
        return CosObject{nullptr, QPDFObjectHandle::newNull()};
    }
    if (handle.first & kValueHandle) {
        HostDocument* document = OpenWithId(handle.first & ~kValueHandle);
        if (!document) {
            throw HostError(kHostErrorBadObject, "not a Cos object of an open document");
        }
        const auto value = static_cast<ASFixed>(handle.second);
        // Each resolve builds a new direct real from the value's shortest decimal text.
        return CosObject{document, QPDFObjectHandle::newReal(FixedToShortestText(value))};
    }
    // Only 1 to the slot count is valid; the index is first minus one.
    if (handle.first == 0 || handle.first > m_slots.size()) {
        throw HostError(kHostErrorBadObject, "not a Cos object");
    }
    const Slot& slot = m_slots[handle.first - 1];
    // Serial 0 marks a slot blanked by Close; any other mismatch is an old handle for that slot.
    if (slot.serial == 0 || slot.serial != handle.second) {
        throw HostError(kHostErrorBadObject, "not a Cos object of an open document");
    }
    return CosObject{slot.document, slot.object};
}

std::string HostDocuments::StringBytes(OPAQUE_64_BITS handle) const {
    CosObject string = Resolve(handle);
    if (!string.object.isString()) {
        throw HostError(kHostErrorWrongType, "not a string");
    }
    // Gives the string's raw bytes, with no text conversion.
    return string.object.getStringValue();
}

} // namespace standin
