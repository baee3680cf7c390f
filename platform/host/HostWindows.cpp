/*
 * Keeps every window the plug-in makes in an owning list for the host's whole life. Destroying or
 * closing a window only marks it not live, so its pointer stays valid and Known still finds it
 * while Live rejects it. Every entry point first checks the window with Live and then calls the
 * handler record's callbacks. Key changes and platform-window destruction call them directly,
 * while viewer events wrap each one in its own CallPlugin and return that outcome. m_key names at
 * most one window and is cleared when that window ends.
 */
#include "HostWindows.h"

#include "HostErrors.h"
#include "StandinHost.h"

#include <algorithm>

namespace standin {
namespace {

#if GEOMETRY_FLAVOUR_WIN
// New rejects a handler record whose size field is not exactly this flavour's value.
constexpr uint32_t kHandlerRecordSize = 64;
#else
constexpr uint32_t kHandlerRecordSize = 76;
#endif

} // namespace

AVRect32 WidenRect(const AVRect& rect) {
    return AVRect32{rect.left, rect.top, rect.right, rect.bottom};
}

// Each coordinate is cast to AVDevCoord, so a round trip through WidenRect keeps a value only when
// it fits that type.
AVRect NarrowRect(const AVRect32& rect) {
    return AVRect{static_cast<AVDevCoord>(rect.left), static_cast<AVDevCoord>(rect.top),
                  static_cast<AVDevCoord>(rect.right), static_cast<AVDevCoord>(rect.bottom)};
}

AVWindow* HostWindows::New(int32_t layer, uint32_t flags, AVWindowHandler* handler,
                           ASExtension* extension, void* platformThing) {
    // The extension is checked before the handler, so a bad extension is the error reported when
    // both are wrong.
    Host::Current().Resources().CheckExtension(extension);
    if (!handler || handler->size != kHandlerRecordSize) {
        throw HostError(kHostErrorBadArgument, "window handler record missing or of wrong size");
    }
    // Each window is heap-allocated and owned by a unique_ptr, so the returned pointer stays valid
    // when m_windows grows and moves its elements.
    auto window = std::make_unique<AVWindow>();
    window->layer = layer;
    window->flags = flags;
    window->handler = handler;
    window->extension = extension;
    window->platformThing = platformThing;
    m_windows.push_back(std::move(window));
    return m_windows.back().get();
}

AVWindow& HostWindows::Live(AVWindow* window) const {
    for (const auto& known : m_windows) {
        if (known.get() == window && known->live) {
            return *known;
        }
    }
    throw HostError(kHostErrorBadObject, "not a live window");
}

// Unlike Live, Known also accepts ended windows, which lets getters read a window's data after it
// closed.
AVWindow& HostWindows::Known(AVWindow* window) const {
    for (const auto& known : m_windows) {
        if (known.get() == window) {
            return *known;
        }
    }
    throw HostError(kHostErrorBadObject, "not a window");
}

std::vector<AVWindow*> HostWindows::LiveWindows() const {
    std::vector<AVWindow*> live;
    for (const auto& window : m_windows) {
        if (window->live) {
            live.push_back(window.get());
        }
    }
    return live;
}

void HostWindows::Destroy(AVWindow* window) {
    AVWindow& live = Live(window);
    // The window ends before the callback runs, so during destroyPlatformThing it is already not
    // live and not key. Windows made with a null platform thing get no callback.
    End(window);
    if (live.handler->destroyPlatformThing && live.platformThing) {
        Host::Current().CallBack(live.handler->destroyPlatformThing, window, live.platformThing);
    }
}

void HostWindows::End(AVWindow* window) {
    // The record is kept, with only its flags cleared. Keeping it lets a callback that destroyed
    // its own window still read the record afterwards.
    window->live = false;
    window->visible = false;
    if (m_key == window) {
        m_key = nullptr;
    }
}

void HostWindows::BecomeKey(AVWindow* window) {
    Live(window);
    if (m_key == window) {
        return;
    }
    AVWindow* former = m_key;
    // m_key changes before willResignKey runs, so the former window's callback already sees the
    // new key window.
    m_key = window;
    if (former && former->live && former->handler->willResignKey) {
        Host::Current().CallBack(former->handler->willResignKey, former);
    }
    // The former window's callback may have destroyed this window or made another key. In either
    // case didBecomeKey is skipped.
    if (window->live && m_key == window && window->handler->didBecomeKey) {
        Host::Current().CallBack(window->handler->didBecomeKey, window);
    }
}

void HostWindows::ResignKey(AVWindow* window) {
    Live(window);
    // Resigning a window that is not key does nothing and calls no callback.
    if (m_key != window) {
        return;
    }
    m_key = nullptr;
    if (window->handler->willResignKey) {
        Host::Current().CallBack(window->handler->willResignKey, window);
    }
}

PluginCallOutcome HostWindows::MouseDown(AVWindow* window, int32_t x, int32_t y, void* event) {
    AVWindow& live = Live(window);
    // A CallPlugin happens even when the handler has no mouseDown, giving an outcome for an empty
    // call.
    return Host::Current().CallPlugin([&] {
        if (live.handler->mouseDown) {
            Host::Current().CallBack(live.handler->mouseDown, window, x, y, event);
        }
    });
}

PluginCallOutcome HostWindows::KeyDown(AVWindow* window, char key, void* event) {
    AVWindow& live = Live(window);
    return Host::Current().CallPlugin([&] {
        if (live.handler->keyDown) {
            Host::Current().CallBack(live.handler->keyDown, window, key, event);
        }
    });
}

PluginCallOutcome HostWindows::Draw(AVWindow* window, AVRect update) {
    AVWindow& live = Live(window);
    return Host::Current().CallPlugin([&] {
        if (live.handler->draw) {
            Host::Current().CallBack(live.handler->draw, window, &update);
        }
    });
}

PluginCallOutcome HostWindows::Close(AVWindow* window, bool quitting, bool* closed) {
    AVWindow& live = Live(window);
    // With no willClose callback the close is taken as agreed.
    bool willClose = true;
    PluginCallOutcome outcome = Host::Current().CallPlugin([&] {
        if (live.handler->willClose) {
            willClose =
                Host::Current().CallBack(live.handler->willClose, window, quitting ? 1 : 0) != 0;
        }
        // The willClose callback may have destroyed the window itself. In that case End and
        // didClose are skipped, yet `closed` still reports true when the answer was yes.
        if (willClose && live.live) {
            // The viewer ends the window itself once it has told the plug-in.
            End(window);
            if (live.handler->didClose) {
                Host::Current().CallBack(live.handler->didClose, window);
            }
        }
    });
    if (closed) {
        *closed = willClose && !live.live;
    }
    return outcome;
}

PluginCallOutcome HostWindows::Resize(AVWindow* window, AVRect newFrame, bool* accepted) {
    AVWindow& live = Live(window);
    bool accept = true;
    PluginCallOutcome outcome = Host::Current().CallPlugin([&] {
        if (live.handler->willBeResized) {
            // newFrame is passed by address, so willBeResized can change it. A callback that turns
            // 0,0,100,100 into 0,0,80,80 and returns yes gets the 80-wide frame stored and sent on
            // to didResize.
            accept = Host::Current().CallBack(live.handler->willBeResized, window, &newFrame) != 0;
        }
        if (accept && live.live) {
            live.frame = WidenRect(newFrame);
            if (live.handler->didResize) {
                Host::Current().CallBack(live.handler->didResize, window, &newFrame);
            }
        }
    });
    // `accepted` gives the answer even when the window was destroyed during the call and the frame
    // was therefore not stored.
    if (accepted) {
        *accepted = accept;
    }
    return outcome;
}

PluginCallOutcome HostWindows::Activate(AVWindow* window) {
    AVWindow& live = Live(window);
    return Host::Current().CallPlugin([&] {
        if (live.handler->didActivate) {
            Host::Current().CallBack(live.handler->didActivate, window);
        }
    });
}

PluginCallOutcome HostWindows::Deactivate(AVWindow* window) {
    AVWindow& live = Live(window);
    return Host::Current().CallPlugin([&] {
        if (live.handler->willDeactivate) {
            Host::Current().CallBack(live.handler->willDeactivate, window);
        }
    });
}

PluginCallOutcome HostWindows::AdjustCursor(AVWindow* window, int32_t x, int32_t y) {
    AVWindow& live = Live(window);
    return Host::Current().CallPlugin([&] {
        if (live.handler->adjustCursor) {
            Host::Current().CallBack(live.handler->adjustCursor, window, x, y);
        }
    });
}

PluginCallOutcome HostWindows::PerformEditOp(AVWindow* window, ASAtom operation) {
    AVWindow& live = Live(window);
    return Host::Current().CallPlugin([&] {
        if (live.handler->performEditOp) {
            Host::Current().CallBack(live.handler->performEditOp, window, operation);
        }
    });
}

PluginCallOutcome HostWindows::CanPerformEditOp(AVWindow* window, ASAtom operation, bool* can) {
    AVWindow& live = Live(window);
    // With no canPerformEditOp callback the answer is false.
    bool answer = false;
    PluginCallOutcome outcome = Host::Current().CallPlugin([&] {
        if (live.handler->canPerformEditOp) {
            answer =
                Host::Current().CallBack(live.handler->canPerformEditOp, window, operation) != 0;
        }
    });
    if (can) {
        *can = answer;
    }
    return outcome;
}

std::vector<std::string> HostWindows::Leaks() const {
    std::vector<std::string> leaks;
    for (const auto& window : m_windows) {
        if (window->live) {
            // A live window of layer 3 reads "window of layer 3 left live".
            leaks.push_back("window of layer " + std::to_string(window->layer) + " left live");
        }
    }
    return leaks;
}

} // namespace standin
