// The viewer's windows that the plug-in made over its platform windows: layer, flags, the
// handler record (read in place), owner data, visibility, frame, title, the key window and
// whether a window wants keys. Events that the viewer reports for a window go to the record's
// callbacks, each in a call into the plug-in of its own. A window can be destroyed from inside
// one of its own callbacks: its record stays readable until the host ends, but it is no longer
// live.
#pragma once

#include "AcroViewTypes.h"
#include "HostTypes.h"

#include <memory>
#include <string>
#include <vector>

struct AVWindow {
    int32_t layer = 0;
    uint32_t flags = 0;
    AVWindowHandler* handler = nullptr;
    ASExtension* extension = nullptr;
    void* platformThing = nullptr;
    void* ownerData = nullptr;
    bool visible = false;
    bool wantsKey = false;
    bool live = true;
    AVRect32 frame{0, 0, 0, 0};
    std::string title;
};

namespace standin {

struct PluginCallOutcome;

class HostWindows {
public:
    HostWindows() = default;
    HostWindows(const HostWindows&) = delete;
    HostWindows& operator=(const HostWindows&) = delete;

    // Throws HostError for a missing handler record or a record of the wrong size for the flavour.
    AVWindow* New(int32_t layer, uint32_t flags, AVWindowHandler* handler, ASExtension* extension,
                  void* platformThing);
    // Tells the plug-in to destroy the platform window (its destroy-platform-thing callback,
    // called directly: the caller is a host function that the plug-in called), then ends the
    // window. Throws HostError for a window that is not live.
    void Destroy(AVWindow* window);
    // Throws HostError for anything but a live window.
    AVWindow& Live(AVWindow* window) const;
    // A window the host made, live or ended (its owner data and platform window stay readable).
    // Throws HostError for anything else.
    AVWindow& Known(AVWindow* window) const;
    std::vector<AVWindow*> LiveWindows() const;

    AVWindow* KeyWindow() const { return m_key; }
    // A new key window is told it became key after the former one was told it resigns; both
    // directly.
    void BecomeKey(AVWindow* window);
    void ResignKey(AVWindow* window);

    // The windows that the Win table was told of, in order (null for a dialog that was not made).
    void NoteDialogCreated(void* platformWindow) { m_dialogsCreated.push_back(platformWindow); }
    const std::vector<void*>& DialogsCreated() const { return m_dialogsCreated; }

    // Viewer events, each in a call into the plug-in of its own. A close asks will-close; when
    // the answer is yes the window is told it closed and ends. A resize asks will-be-resized
    // (which may change the frame); when the answer is yes the frame is taken and did-resize
    // follows with it.
    PluginCallOutcome MouseDown(AVWindow* window, int32_t x, int32_t y, void* event);
    PluginCallOutcome KeyDown(AVWindow* window, char key, void* event);
    PluginCallOutcome Draw(AVWindow* window, AVRect update);
    PluginCallOutcome Close(AVWindow* window, bool quitting, bool* closed = nullptr);
    PluginCallOutcome Resize(AVWindow* window, AVRect newFrame, bool* accepted = nullptr);
    PluginCallOutcome Activate(AVWindow* window);
    PluginCallOutcome Deactivate(AVWindow* window);
    PluginCallOutcome AdjustCursor(AVWindow* window, int32_t x, int32_t y);
    PluginCallOutcome PerformEditOp(AVWindow* window, ASAtom operation);
    PluginCallOutcome CanPerformEditOp(AVWindow* window, ASAtom operation, bool* can);

    // Live windows left behind: read it after the unload step.
    std::vector<std::string> Leaks() const;

private:
    void End(AVWindow* window);

    std::vector<std::unique_ptr<AVWindow>> m_windows;
    AVWindow* m_key = nullptr;
    std::vector<void*> m_dialogsCreated;
};

// The frame of the flavour's rectangle and back.
AVRect32 WidenRect(const AVRect& rect);
AVRect NarrowRect(const AVRect32& rect);

} // namespace standin
