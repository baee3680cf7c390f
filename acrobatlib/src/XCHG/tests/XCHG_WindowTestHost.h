// A stand-in viewer with the plug-in's own resources as the failsafe source, for the window and
// dialog tests: a window object and a dialog that log their steps, a platform window of the
// flavour, and the host window of a window object.
#pragma once

#include "XCHG_LocaleTestHost.h"

#include "XCHG_AVWindowObj.h"
#include "XCHG_Dialog.h"

#include "PDFL_Exception.h"

#include <functional>
#include <string>
#include <vector>

// Logs every step it gets ("Step" or "Step a b c d" with its numbers); a test may make a step
// run its own code first (to throw, to answer, to look at the report level).
class XCHG_LoggingWindow : public XCHG_AVWindowObj {
public:
    std::vector<std::string> log;
    std::function<void(const std::string& step)> onStep;
    bool willClose = true;
    bool willBeResized = true;
    AVRect resizeTo{0, 0, 0, 0}; // when not all 0, WillBeResized changes the frame to it

    void Initialize() override { Note("Initialize"); }
    void Finalize() override { Note("Finalize"); }
    void WillShow() override { Note("WillShow"); }
    void MouseDown(int32_t x, int32_t y, void*) override { Note("MouseDown", {x, y}); }
    bool WillClose(int16_t quitting) override {
        Note("WillClose", {quitting});
        return willClose;
    }
    void DidActivate() override { Note("DidActivate"); }
    void DidBecomeKey() override { Note("DidBecomeKey"); }
    void DidClose() override { Note("DidClose"); }
    void DidMove(const AVRect& frame) override { Note("DidMove", Numbers(frame)); }
    void KeyDown(int key, void*) override { Note("KeyDown", {key}); }
    void WillResignKey() override { Note("WillResignKey"); }
    void WillDeactivate() override { Note("WillDeactivate"); }
    void Draw(AVRect* update) override { Note("Draw", Numbers(*update)); }
    bool WillBeResized(AVRect* frame) override;
    void DidResize(const AVRect& frame) override { Note("DidResize", Numbers(frame)); }

    static std::vector<int32_t> Numbers(const AVRect& r) {
        return {r.left, r.top, r.right, r.bottom};
    }

private:
    void Note(const std::string& step, const std::vector<int32_t>& numbers = {});
};

// A framework dialog that logs DoAction and MouseDown.
class XCHG_LoggingDialog : public XCHG_Dialog {
public:
    std::vector<std::string> log;
    void DoAction(int item, int flags) override {
        log.push_back("DoAction " + std::to_string(item) + " " + std::to_string(flags));
    }
    void MouseDown(int32_t x, int32_t y, void* event) override {
        log.push_back("MouseDown");
        XCHG_Dialog::MouseDown(x, y, event);
    }
};

// Where the tests' platform windows stand.
inline const AVRect kFrame{100, 50, 400, 250};

// A host window maker that gives no window.
inline AVWindow* NoWindow(int32_t, uint32_t, AVWindowHandler*, ASExtension*, void*) {
    return nullptr;
}

class XCHG_WindowTest : public XCHG_LocaleTest {
protected:
    XCHG_WindowTest();
    ~XCHG_WindowTest() override;

    // A platform window of the flavour with that frame (global coordinates); gone with the test.
    void* NewPlatformWindow(const AVRect& frame);
    // Creates the window object on a new platform window with that frame and empties its log.
    void CreateOn(XCHG_LoggingWindow& window, const AVRect& frame);

    // The host's windows that are live.
    size_t LiveHostWindows() { return host.Windows().LiveWindows().size(); }

    // The report hooks' calls, as "kind class::method".
    std::vector<std::string> reports;

private:
    std::vector<void*> m_platformWindows;
};
