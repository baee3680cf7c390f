/*
 * Drives the viewer's page views. It keeps the page-view drawing procedures, repaints views
 * through HostDrawing and then runs those procedures, and passes the page-view and front-document
 * notifications to the registrations the host's viewer holds. The operations for tests and scripts
 * first change state in HostAVDocs or on the view. They then wrap the notification and the full
 * repaint in one call into the plug-in and return that call's outcome, so the callbacks see the
 * new state. Notifications and drawing procedures run from copies of their lists.
 */
#include "HostPageViews.h"

#include "HostErrors.h"
#include "StandinHost.h"

#include <algorithm>

namespace standin {
namespace {

using PageViewDidChangeProc = void (*)(AVPageViewObj* view, int16_t flags, void* clientData);
using FrontDocDidChangeProc = void (*)(AVDoc* document, void* clientData);

// Clamps instead of truncating, so 40000 becomes 32767 and -40000 becomes -32768 rather than
// wrapping to the other sign.
int16_t Narrow(int32_t value) {
    return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

// The registrations of one notification, copied: a callback may change the list.
std::vector<HostNotification> RegisteredFor(int32_t notification) {
    std::vector<HostNotification> registered;
    for (const HostNotification& entry : Host::Current().Viewer().Notifications()) {
        if (entry.notification == notification) {
            registered.push_back(entry);
        }
    }
    return registered;
}

// Hands the work to the current host's CallPlugin, which produces the outcome that the public
// operations return.
template <typename Work>
PluginCallOutcome InPlugin(Work&& work) {
    return Host::Current().CallPlugin(std::forward<Work>(work));
}

} // namespace

void HostPageViews::RegisterDrawProc(void* procedure, void* clientData, bool wide) {
    // A null procedure is refused here, so RunDrawProcs never casts and calls a null pointer.
    if (!procedure) {
        throw HostError(kHostErrorBadArgument, "drawing registration without a procedure");
    }
    // Duplicates are kept: a procedure registered twice is called twice, and each unregister
    // removes only the first match.
    m_drawProcs.push_back(DrawProc{procedure, clientData, wide});
}

bool HostPageViews::UnregisterDrawProc(void* procedure) {
    const auto found =
        std::find_if(m_drawProcs.begin(), m_drawProcs.end(),
                     [&](const DrawProc& entry) { return entry.procedure == procedure; });
    if (found == m_drawProcs.end()) {
        return false;
    }
    m_drawProcs.erase(found);
    return true;
}

void HostPageViews::RunDrawProcs(AVPageViewObj& view, const DeviceRect& update) {
    // Copied so that a drawing procedure can register or unregister procedures during the run
    // without invalidating this loop.
    const std::vector<DrawProc> procs = m_drawProcs;
    for (const DrawProc& entry : procs) {
        // Wide procedures get the update rectangle unchanged; the others get each coordinate
        // clamped into 16 bits by Narrow.
        if (entry.wide) {
            AVRect32 rect{update.left, update.top, update.right, update.bottom};
            Host::Current().CallBack(reinterpret_cast<AVPageViewDrawProc32>(entry.procedure), &view,
                                     &rect, entry.clientData);
        } else {
            AVRect16 rect{Narrow(update.left), Narrow(update.top), Narrow(update.right),
                          Narrow(update.bottom)};
            Host::Current().CallBack(reinterpret_cast<AVPageViewDrawProc16>(entry.procedure), &view,
                                     &rect, entry.clientData);
        }
    }
}

void HostPageViews::DrawNow(AVPageViewObj& view) {
    DeviceRect area{};
    // When the view has nothing invalid to take, nothing is repainted and no procedure runs.
    if (m_drawing.TakeInvalidArea(&view, &area)) {
        // The repaint is recorded before the procedures run, so their drawing comes after it; the
        // false flag sets this apart from RepaintWhole, which passes true.
        m_drawing.Repainted(&view, area, false);
        RunDrawProcs(view, area);
    }
}

void HostPageViews::RepaintWhole(AVPageViewObj& view) {
    // The whole aperture serves as the update area, both for the repaint and for the procedures.
    m_drawing.Repainted(&view, view.aperture, true);
    RunDrawProcs(view, view.aperture);
}

void HostPageViews::NotifyPageViewDidChange(AVPageViewObj& view, int16_t flags) {
    for (const HostNotification& entry : RegisteredFor(kAVPageViewDidChange)) {
        Host::Current().CallBack(reinterpret_cast<PageViewDidChangeProc>(entry.procedure), &view,
                                 flags, entry.clientData);
    }
}

void HostPageViews::NotifyFrontDocDidChange(AVDoc* document) {
    for (const HostNotification& entry : RegisteredFor(kAVAppFrontDocDidChange)) {
        Host::Current().CallBack(reinterpret_cast<FrontDocDidChangeProc>(entry.procedure), document,
                                 entry.clientData);
    }
}

AVDoc* HostPageViews::OpenFile(const std::string& path, PluginCallOutcome* outcome) {
    // As a desktop viewer, the viewer repairs what libqpdf can repair.
    HostDocument& document = Host::Current().Documents().Open(path, true);
    return Open(document.AsPDDoc(), outcome);
}

AVDoc* HostPageViews::Open(PDDoc* document, PluginCallOutcome* outcome) {
    AVDoc* shown = m_docs.Open(document);
    // The document is opened before the plug-in call, so the notification and the repaint already
    // find it shown.
    const PluginCallOutcome result = InPlugin([&] {
        NotifyFrontDocDidChange(shown);
        RepaintWhole(shown->pageView);
    });
    // The outcome is optional; a caller passing null gets only the document.
    if (outcome) {
        *outcome = result;
    }
    return shown;
}

PluginCallOutcome HostPageViews::Close(AVDoc* document) {
    // The view is forgotten while the document is still open, because it is reached through the
    // checked document; after Close the notification reports whichever document HostAVDocs then
    // gives as active.
    m_drawing.ForgetView(&m_docs.Checked(document).pageView);
    m_docs.Close(document);
    return InPlugin([&] { NotifyFrontDocDidChange(m_docs.Active()); });
}

PluginCallOutcome HostPageViews::BringToFront(AVDoc* document) {
    // The active document changes before the plug-in is told, so a callback asking for the active
    // document gets this one.
    m_docs.SetActive(document);
    return InPlugin([&] { NotifyFrontDocDidChange(document); });
}

PluginCallOutcome HostPageViews::GoToPage(AVPageViewObj* view, int number) {
    AVPageViewObj& shown = m_docs.CheckedView(view);
    m_docs.ShowPage(shown, number);
    return InPlugin([&] {
        NotifyPageViewDidChange(shown, kPageViewPageChanged);
        RepaintWhole(shown);
    });
}

PluginCallOutcome HostPageViews::SetZoom(AVPageViewObj* view, double zoom) {
    AVPageViewObj& shown = m_docs.CheckedView(view);
    // Written as a negated range test so that NaN, for which every comparison is false, is
    // rejected together with zero, negatives and factors above the 16.16 maximum; 0.5 passes, 1e10
    // throws.
    if (!(zoom >= kSmallestZoom && zoom <= kLargestZoom)) {
        throw HostError(kHostErrorBadArgument, "zoom must be a positive 16.16 factor");
    }
    // Stored before the plug-in call, so the callbacks and drawing procedures see the new zoom.
    shown.zoom = zoom;
    return InPlugin([&] {
        NotifyPageViewDidChange(shown, kPageViewZoomChanged);
        RepaintWhole(shown);
    });
}

PluginCallOutcome HostPageViews::SetLayout(AVPageViewObj* view, int16_t layout) {
    AVPageViewObj& shown = m_docs.CheckedView(view);
    shown.layout = layout;
    return InPlugin([&] {
        NotifyPageViewDidChange(shown, kPageViewLayoutChanged);
        RepaintWhole(shown);
    });
}

PluginCallOutcome HostPageViews::Redraw(AVPageViewObj* view) {
    AVPageViewObj& shown = m_docs.CheckedView(view);
    // Changes no state and sends no notification; it only repaints inside a plug-in call.
    return InPlugin([&] { RepaintWhole(shown); });
}

} // namespace standin
