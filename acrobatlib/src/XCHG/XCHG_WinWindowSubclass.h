// Takes over the window procedure of an existing window: the class's static procedure receives
// every message of the window, finds the object through the window property
// "XCHG_WinWindowSubclassProp" and calls its virtual WndProc, whose default hands the message to
// the procedure the window had before.
#pragma once

#if GEOMETRY_FLAVOUR_WIN

#include "windows.h"

class XCHG_WinWindowSubclass {
public:
    XCHG_WinWindowSubclass();
    // A window that still exists gets its procedure and user data back and loses the property.
    virtual ~XCHG_WinWindowSubclass();
    XCHG_WinWindowSubclass(const XCHG_WinWindowSubclass&) = delete;
    XCHG_WinWindowSubclass& operator=(const XCHG_WinWindowSubclass&) = delete;

    virtual LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);

    // Detaches from a window held already, then attaches to this one; user data other than 0
    // replaces the window's user-data word.
    void Subclass(HWND window, LONG_PTR userData);
    void Unsubclass();

    static LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // Forgets the window without touching it (it is being destroyed).
    void ForgetSubclassedWindow() { m_subclassedWindow = nullptr; }

private:
    HWND m_subclassedWindow;
    LONG_PTR m_savedProcedure;
    LONG_PTR m_savedUserData;
};

extern const char* const kXCHG_WinWindowSubclassProp;

#endif
