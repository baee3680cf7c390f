// The documents the stand-in viewer shows: each open PDF document shown has one viewer document
// with one page view. The most recently opened or brought forward one is the active document.
#pragma once

#include "HostPageViewsGeometry.h"

#include "AcroViewTypes.h"
#include "HostTypes.h"

#include <memory>
#include <vector>

struct AVDoc {
    PDDoc* pdDoc;
    AVPageViewObj pageView;
};

namespace standin {

class HostAVDocs {
public:
    HostAVDocs() = default;
    HostAVDocs(const HostAVDocs&) = delete;
    HostAVDocs& operator=(const HostAVDocs&) = delete;

    // Shows the document (an open one) on its first page, zoom 1, single-page layout, and makes
    // it the active document.
    AVDoc* Open(PDDoc* document);
    // Releases the page shown and forgets the viewer document; the next one becomes active.
    void Close(AVDoc* document);

    AVDoc* Active() const { return m_active; }
    void SetActive(AVDoc* document) { m_active = &Checked(document); }
    // In the order they were opened.
    std::vector<AVDoc*> All() const;

    // Each throws HostError for a record that is not one of the viewer's.
    AVDoc& Checked(AVDoc* document) const;
    AVPageViewObj& CheckedView(AVPageViewObj* view) const;

    // Shows another page of the document (releasing the one shown, acquiring the new one);
    // throws HostError for a number out of range.
    void ShowPage(AVPageViewObj& view, int number);

private:
    std::vector<std::unique_ptr<AVDoc>> m_documents;
    AVDoc* m_active = nullptr;
};

} // namespace standin
