// The stand-in viewer's open documents and the Cos object handles it has handed out. A handle
// is a slot number and that slot's serial number, so a handle of a closed document or a made-up
// one is recognised; the words 0, 0 are the null object. A direct fixed number is a value and
// takes no slot: its handle is its document's id with the top bit set, and the number.
#pragma once

#include "DocumentInput.h"
#include "HostDocument.h"
#include "HostTypes.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace standin {

struct CosObject {
    HostDocument* document; // null for the null object
    QPDFObjectHandle object;
};

class HostDocuments {
public:
    HostDocuments() = default;
    ~HostDocuments();
    HostDocuments(const HostDocuments&) = delete;
    HostDocuments& operator=(const HostDocuments&) = delete;

    // Throws HostError when the file cannot be opened, or is damaged (and, with repair, cannot
    // be repaired).
    HostDocument& Open(const std::string& path, bool repair);
    // Forgets the document and every handle of its objects.
    void Close(const PDDoc* document);
    int OpenCount() const { return static_cast<int>(m_documents.size()); }
    // Files larger than this are read as needed rather than whole at the open.
    void SetLargestWholeRead(size_t bytes) { m_largestWholeRead = bytes; }

    // Each throws HostError for a record that is not one of an open document.
    HostDocument& Of(const PDDoc* document) const;
    HostDocument& Of(const CosDoc* document) const;
    // Also throws when the page is not acquired.
    HostDocument& OfAcquiredPage(const PDPage* page) const;

    // The handle of an object of the document; the same object (indirect, or direct within its
    // container) always gets the same one.
    OPAQUE_64_BITS Handle(HostDocument& document, QPDFObjectHandle object);
    // The handle of a direct fixed number of the document.
    OPAQUE_64_BITS FixedHandle(const HostDocument& document, ASFixed value) const;
    // Throws HostError for a handle that names no live object.
    CosObject Resolve(OPAQUE_64_BITS handle) const;
    // The bytes of a string object; throws HostError for a handle of any other object.
    std::string StringBytes(OPAQUE_64_BITS handle) const;

private:
    struct Slot {
        uint32_t serial;
        HostDocument* document;
        QPDFObjectHandle object;
    };
    using IndirectKey = std::tuple<uint32_t, int, int>;
    static constexpr uint32_t kValueHandle = 0x80000000;

    HostDocument* OpenWithId(uint32_t id) const;

    std::vector<std::unique_ptr<HostDocument>> m_documents;
    uint32_t m_nextDocumentId = 1;
    size_t m_largestWholeRead = kLargestWholeRead;
    std::vector<Slot> m_slots;
    uint32_t m_nextSerial = 1;
    std::map<IndirectKey, size_t> m_indirect;
    // Direct objects by their identity in libqpdf (what isSameObjectAs compares); a slot holds
    // its object, so the identity is not reused while the entry lives.
    std::map<const void*, size_t> m_direct;
};

} // namespace standin
