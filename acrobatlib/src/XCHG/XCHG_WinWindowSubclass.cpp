/*
 * Takes over a window's procedure. Subclass swaps the window's procedure for the static WndProc
 * and stores this object under a window property. The static WndProc then looks the object up for
 * each message and calls its virtual WndProc. Unsubclass, or the destructor while the window still
 * exists and still points at this object, puts the saved procedure and user-data word back. An
 * exception leaving the virtual handler does not reach the Windows message loop: a HostFrameUnwind
 * is rethrown, and any other is turned into a host error.
 */
#include "XCHG_WinWindowSubclass.h"

#if GEOMETRY_FLAVOUR_WIN

#include "XCHG_Debug.h"

#include "PDFL_CallbackBarrier.h"
#include "PDFL_HostFrames.h"

#include "GLIB_DerivedException.h"

const char* const kXCHG_WinWindowSubclassProp = "XCHG_WinWindowSubclassProp";

// An m_savedUserData of -1 means the window's user-data word was not replaced, so Unsubclass
// leaves it alone.
XCHG_WinWindowSubclass::XCHG_WinWindowSubclass()
    : m_subclassedWindow(nullptr), m_savedProcedure(0), m_savedUserData(-1) {}

XCHG_WinWindowSubclass::~XCHG_WinWindowSubclass() {
    // A window that outlives its object must not reach it through the property any more.
    if (m_subclassedWindow && IsWindow(m_subclassedWindow) &&
        GetPropA(m_subclassedWindow, kXCHG_WinWindowSubclassProp) == this) {
        // Unsubclass clears m_subclassedWindow, so the handle is kept here for removing the
        // property afterwards.
        HWND window = m_subclassedWindow;
        Unsubclass();
        RemovePropA(window, kXCHG_WinWindowSubclassProp);
    }
    m_subclassedWindow = nullptr;
}

LRESULT XCHG_WinWindowSubclass::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcA(reinterpret_cast<WNDPROC>(m_savedProcedure), m_subclassedWindow, message,
                           wParam, lParam);
}

void XCHG_WinWindowSubclass::Subclass(HWND window, LONG_PTR userData) {
    if (m_subclassedWindow) {
        Unsubclass();
    }
    m_subclassedWindow = window;
    // Reset first, so a Subclass with userData 0 never restores a word saved for an earlier
    // window.
    m_savedUserData = -1;
    m_savedProcedure = SetWindowLongPtrA(
        window, GWLP_WNDPROC,
        reinterpret_cast<LONG_PTR>(static_cast<WNDPROC>(&XCHG_WinWindowSubclass::WndProc)));
    // Until this runs, messages reaching the static procedure find no object and go to
    // DefWindowProcA.
    SetPropA(window, kXCHG_WinWindowSubclassProp, this);
    if (userData != 0) {
        m_savedUserData = SetWindowLongPtrA(window, GWLP_USERDATA, userData);
    }
}

void XCHG_WinWindowSubclass::Unsubclass() {
    if (!m_subclassedWindow) {
        return;
    }
    SetWindowLongPtrA(m_subclassedWindow, GWLP_WNDPROC, m_savedProcedure);
    if (m_savedUserData != -1) {
        SetWindowLongPtrA(m_subclassedWindow, GWLP_USERDATA, m_savedUserData);
        m_savedUserData = -1;
    }
    m_subclassedWindow = nullptr;
}

LRESULT XCHG_WinWindowSubclass::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* object =
        static_cast<XCHG_WinWindowSubclass*>(GetPropA(window, kXCHG_WinWindowSubclassProp));
    if (!object) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    // The code raised for any exception other than an XCHG one.
    int32_t error = 1;
    bool unknown = false;
    try {
        return object->WndProc(message, wParam, lParam);
    } catch (const HostFrameUnwind&) {
        // A host error on its way to its frame further out.
        throw;
    } catch (const GLIB_DerivedException<Tag_XCHG_Exception>& e) {
        error = static_cast<int32_t>(e.code());
    } catch (...) {
        unknown = true;
    }
    if (unknown) {
        XCHG_DebugStr("%s::%s caught an unknown exception", "XCHG_WinWindowSubclass", "WndProc");
    }
    // Does not return: the host resumes at its innermost frame.
    iPDFL_RaiseHostError(error);
    return 0;
}

#endif
