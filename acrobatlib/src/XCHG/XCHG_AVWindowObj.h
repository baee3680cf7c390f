// The framework's wrapper of one host window that stands over a platform window (a Carbon
// window on the Mac, a window handle on Windows). It hands the host a window-handler record of
// 15 callbacks and turns each event into a virtual step; on Windows it also subclasses the
// platform window and turns the window's own messages into the same steps.
#pragma once

#include "AcroViewTypes.h"
#include "HostTypes.h"

#include <cstdint>

#include "XCHG_ResourceSource.h"

#if GEOMETRY_FLAVOUR_WIN
#include "XCHG_WinWindowSubclass.h"

#include "GLIB_String.h"

#include "windows.h"
#endif

class XCHG_AVWindowObj
#if GEOMETRY_FLAVOUR_WIN
    : public XCHG_WinWindowSubclass
#endif
{
public:
    XCHG_AVWindowObj();
    virtual ~XCHG_AVWindowObj();
    XCHG_AVWindowObj(const XCHG_AVWindowObj&) = delete;
    XCHG_AVWindowObj& operator=(const XCHG_AVWindowObj&) = delete;

#if GEOMETRY_FLAVOUR_WIN
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    using XCHG_WinWindowSubclass::WndProc;
#endif
    virtual XCHG_ResourceSource ResourceFile() const;
    virtual void Show();
    virtual void Initialize();
    virtual void Finalize();
    virtual void MouseDown(int32_t x, int32_t y, void* event);
    virtual bool WillClose(int16_t quitting);
    virtual void DidActivate();
    virtual void DidBecomeKey();
    virtual void DidClose();
    virtual void DidMove(const AVRect& frame);
    virtual void DidHide();
    virtual void KeyDown(int key, void* event);
    virtual void WillResignKey();
    virtual void WillShow();
    virtual void WillDeactivate();
    virtual void Draw(AVRect* update);
    virtual bool WillBeResized(AVRect* newFrame);
    virtual void PerformEditOp(int16_t operation);
    virtual bool CanPerformEditOp(int16_t operation);
    virtual void AdjustCursor(int32_t x, int32_t y);
    virtual void DidResize(const AVRect& frame);
    virtual void DestroyPlatformThing(void* platformThing);

    // Makes the wrapper stand on the platform window: a new host window (layer, flags), owner
    // data, (Windows) the 100 ms timer and the subclass, then Initialize.
    void Create(void* platformWindow, int32_t layer, uint32_t flags);
#if GEOMETRY_FLAVOUR_WIN
    // Has the host make a new window and stands on its platform window.
    void Create(int32_t layer, uint32_t flags);
#endif
    // Finalize, then the host window and the handler callbacks go; safe when nothing exists.
    void Destroy();
    bool IsAlive() const {
        return m_avWindow != nullptr;
    }
    AVWindow* GetAVWindow() const {
        return m_avWindow;
    }
    static XCHG_AVWindowObj* GetAVWindowObjFromAVWindow(AVWindow* window);

    void GetFrameRect(AVRect* frame);
    void GetSize(int* width, int* height);
    void SetSize(int width, int height);
    void SetInterior(const AVRect& interior);
#if GEOMETRY_FLAVOUR_WIN
    HWND GetPlatformWindow() const {
        return m_platformWindow;
    }
    void GetPosition(int16_t* x, int16_t* y);
    void SetPosition(int16_t x, int16_t y);
    GLIB_String GetTitle();
#endif

protected:
    void PrivateMouseDown(int32_t x, int32_t y, void* event);
    void PrivateDidClose();
    void PrivateKeyDown(int key, void* event);
    void PrivateDraw(AVRect* update);
    bool PrivateWillBeResized(AVRect* newFrame);
    void PrivateDidResize(AVRect* newFrame);

private:
    void SetupWindowHandler();
    void DestroyHandlerCallback(void** entry);
    void StandOn(AVWindow* window);

    static void cb_PrivateMouseDown(AVWindow* window, int32_t x, int32_t y, void* event);
    static ASBool cb_WillClose(AVWindow* window, ASBool quitting);
    static void cb_PrivateDidClose(AVWindow* window);
    static void cb_DidActivate(AVWindow* window);
    static void cb_DidBecomeKey(AVWindow* window);
    static void cb_PrivateKeyDown(AVWindow* window, char key, void* event);
    static void cb_WillResignKey(AVWindow* window);
    static void cb_WillDeactivate(AVWindow* window);
    static void cb_PrivateDraw(AVWindow* window, AVRect* update);
    static ASBool cb_PrivateWillBeResized(AVWindow* window, AVRect* newFrame);
    static void cb_PerformEditOp(AVWindow* window, ASAtom operation);
    static ASBool cb_CanPerformEditOp(AVWindow* window, ASAtom operation);
    static void cb_AdjustCursor(AVWindow* window, int32_t x, int32_t y);
    static void cb_PrivateDidResize(AVWindow* window, AVRect* newFrame);
    static void cb_DestroyPlatformThing(AVWindow* window, void* platformThing);

    AVWindow* m_avWindow;
    AVWindowHandler m_handler;
    AVRect m_frameBeforeResize;
#if GEOMETRY_FLAVOUR_MAC
    AVRect m_requestedFrame;
#else
    HWND m_platformWindow;
#endif
};
