// The stand-in viewer's documents on screen: viewer documents with their page views, what is
// drawn into the views, the page-view drawing procedures, the scripted mouse and the cursors.
// The functions that tests and scripts call (opening, bringing forward, going to a page,
// zooming, changing the layout, redrawing) run the plug-in's callbacks inside a call into the
// plug-in and give its outcome. Clicks go to the active tool through the host's tools, with the
// mouse scripted here first.
#pragma once

#include "HostAVDocs.h"
#include "HostCursors.h"
#include "HostDrawing.h"
#include "HostMouse.h"
#include "HostPageViewsGeometry.h"

#include "AcroViewTypes.h"
#include "HostTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

struct PluginCallOutcome;

class HostPageViews {
public:
    HostAVDocs& Docs() { return m_docs; }
    HostDrawing& Drawing() { return m_drawing; }
    HostMouse& Mouse() { return m_mouse; }
    HostCursors& Cursors() { return m_cursors; }

    // Page-view drawing procedures; the wide ones take 32-bit update rectangles.
    void RegisterDrawProc(void* procedure, void* clientData, bool wide);
    // False when the procedure is not registered.
    bool UnregisterDrawProc(void* procedure);
    int DrawProcCount() const { return static_cast<int>(m_drawProcs.size()); }

    // Inside a host function: the plug-in's callbacks are called directly.
    // Repaints the view's invalid area, if any, and runs the drawing procedures over it.
    void DrawNow(AVPageViewObj& view);
    // Repaints the whole view (ending its inverted outlines) and runs the drawing procedures.
    void RepaintWhole(AVPageViewObj& view);
    void NotifyPageViewDidChange(AVPageViewObj& view, int16_t flags);
    void NotifyFrontDocDidChange(AVDoc* document);

    // For tests and scripts. Opens the PDF file and shows it as the active document.
    AVDoc* OpenFile(const std::string& path, PluginCallOutcome* outcome = nullptr);
    // Shows an open document as the active document.
    AVDoc* Open(PDDoc* document, PluginCallOutcome* outcome = nullptr);
    PluginCallOutcome Close(AVDoc* document);
    PluginCallOutcome BringToFront(AVDoc* document);
    PluginCallOutcome GoToPage(AVPageViewObj* view, int number);
    PluginCallOutcome SetZoom(AVPageViewObj* view, double zoom);
    PluginCallOutcome SetLayout(AVPageViewObj* view, int16_t layout);
    PluginCallOutcome Redraw(AVPageViewObj* view);

private:
    struct DrawProc {
        void* procedure;
        void* clientData;
        bool wide;
    };
    void RunDrawProcs(AVPageViewObj& view, const DeviceRect& update);

    HostAVDocs m_docs;
    HostDrawing m_drawing;
    HostMouse m_mouse;
    HostCursors m_cursors;
    std::vector<DrawProc> m_drawProcs;
};

} // namespace standin
