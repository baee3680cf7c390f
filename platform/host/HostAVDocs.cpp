/*
 * Keeps the viewer documents as owned records in opening order, each showing one acquired page of
 * an open document, and tracks which record is active. Pointers passed in are checked by searching
 * the records; pages are released through their document only while that document is still open.
 */
#include "HostAVDocs.h"

#include "HostDocument.h"
#include "HostErrors.h"
#include "StandinHost.h"

#include <algorithm>

namespace standin {
namespace {

constexpr DeviceRect kDefaultAperture{0, 0, 800, 1000};
constexpr int32_t kPageMargin = 20;

// A document is open when the host's document list can find it; that lookup throws HostError
// otherwise.
bool IsOpen(PDDoc* document) {
    try {
        Host::Current().Documents().Of(document);
        return true;
    } catch (const HostError&) {
        return false;
    }
}

// A page of a document closed meanwhile is gone with it.
void ReleaseShownPage(AVPageViewObj& view) {
    if (view.page && IsOpen(view.document->pdDoc)) {
        view.page->document->ReleasePage(view.page);
    }
    view.page = nullptr;
}

} // namespace

AVDoc* HostAVDocs::Open(PDDoc* document) {
    HostDocument& opened = Host::Current().Documents().Of(document);
    auto shown = std::make_unique<AVDoc>();
    shown->pdDoc = document;
    AVPageViewObj& view = shown->pageView;
    view.document = shown.get();
    view.page = nullptr;
    view.zoom = 1.0;
    view.layout = kLayoutSinglePage;
    view.aperture = kDefaultAperture;
    view.originX = kPageMargin;
    view.originY = kPageMargin;
    if (opened.PageCount() > 0) {
        // A document without pages shows none, so the view's page stays null.
        view.page = opened.AcquirePage(0);
    }
    m_documents.push_back(std::move(shown));
    m_active = m_documents.back().get();
    return m_active;
}

void HostAVDocs::Close(AVDoc* document) {
    AVDoc& closing = Checked(document);
    ReleaseShownPage(closing.pageView);
    // Checked has already thrown for an unknown record, so the search always finds it.
    m_documents.erase(std::find_if(m_documents.begin(), m_documents.end(),
                                   [&](const auto& entry) { return entry.get() == &closing; }));
    if (m_active == &closing) {
        // The most recently opened remaining record becomes active.
        m_active = m_documents.empty() ? nullptr : m_documents.back().get();
    }
}

std::vector<AVDoc*> HostAVDocs::All() const {
    std::vector<AVDoc*> all;
    for (const auto& document : m_documents) {
        all.push_back(document.get());
    }
    return all;
}

AVDoc& HostAVDocs::Checked(AVDoc* document) const {
    for (const auto& entry : m_documents) {
        if (entry.get() == document) {
            return *entry;
        }
    }
    throw HostError(kHostErrorBadObject, "not a viewer document");
}

AVPageViewObj& HostAVDocs::CheckedView(AVPageViewObj* view) const {
    for (const auto& entry : m_documents) {
        if (&entry->pageView == view) {
            return entry->pageView;
        }
    }
    throw HostError(kHostErrorBadObject, "not a page view");
}

void HostAVDocs::ShowPage(AVPageViewObj& view, int number) {
    HostDocument& document = Host::Current().Documents().Of(view.document->pdDoc);
    if (number < 0 || number >= document.PageCount()) {
        throw HostError(kHostErrorOutOfRange, "no such page");
    }
    // The new page is acquired before the old one is released, so if acquiring throws, the view
    // keeps its current page.
    PDPage* page = document.AcquirePage(number);
    ReleaseShownPage(view);
    view.page = page;
}

} // namespace standin
