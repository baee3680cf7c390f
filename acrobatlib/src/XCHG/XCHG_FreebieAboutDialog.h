// The framework's about box: a modal dialog (resource 20000) with one picture and a line of the
// product-family name and the plug-in's version; a click in it, or closing it, ends it.
#pragma once

#include "XCHG_Dialog.h"

#include <cstdint>

#if GEOMETRY_FLAVOUR_WIN
#include "windows.h"
#endif

class XCHG_FreebieAboutDialog : public XCHG_Dialog {
public:
    XCHG_FreebieAboutDialog();
    ~XCHG_FreebieAboutDialog() override;

    // The string shown as the plug-in's name; the box does not show it.
    void SetName(int nameStringId) { m_nameStringId = nameStringId; }
#if GEOMETRY_FLAVOUR_WIN
    void SetPicture(int pictureId) {
        m_pictureId = pictureId;
    }
#endif

    // Mac: builds the box anew (one still open is destroyed first), places it and shows it.
    // Windows: runs the box as a modal dialog and returns when it has ended.
    void Show() override;
    // Fills the version line (and on Windows the picture) when the window is made.
    void Initialize() override;
    // Ends the box.
    void MouseDown(int32_t x, int32_t y, void* event) override;
#if GEOMETRY_FLAVOUR_WIN
    // Closing the box ends its modal loop instead of destroying the window under it.
    bool WillClose(int16_t quitting) override;
    // A click in the box, or the OK or cancel command (Enter, Escape), ends it.
    LRESULT HandleCommand(UINT message, WPARAM wParam, LPARAM lParam) override;
#endif

private:
#if GEOMETRY_FLAVOUR_WIN
    // Ends the modal loop with that result.
    void End(INT_PTR result);
#endif

    int32_t m_nameStringId;
    // Mac: the dialog item of the picture shown; Windows: the bitmap and its control.
    int32_t m_pictureId;
#if GEOMETRY_FLAVOUR_WIN
    HBITMAP m_bitmap;
#endif
};
