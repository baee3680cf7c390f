// A window with Control Manager controls built from the classic dialog resources 'DLOG' and
// 'DITL', with the dialog's focus, mouse and key handling. Items are numbered by the 1-based
// position of their control under the window's root control. It never disposes of its window.
#pragma once

#include "Carbon.h"

class UMAC_DialogWindow {
public:
    UMAC_DialogWindow();
    explicit UMAC_DialogWindow(WindowRef window);

    // Font of the controls built afterwards.
    void SetControlFont(const char* fontName, SInt16 size);
    void SetControlFont(SInt16 fontId, SInt16 size);

    // Builds the window and its controls from the 'DLOG' of the current resource file.
    void Create(SInt16 dlogId);
    // Adopts an existing window.
    void Create(WindowRef window);

    WindowRef GetWindow() const { return m_window; }
    ControlRef GetControlByIndex(SInt16 index) const;
    SInt16 GetIndexByControl(ControlRef control) const;

    void HandleUpdate();
    SInt16 HandleMouseDown(const EventRecord& event);
    SInt16 HandleKeyDown(const EventRecord& event);

    // Builds the controls of the 'DITL' of the current resource file.
    void AddDialogItems(SInt16 ditlId);
    void AppendPushButtonItem(const Rect& rect, ConstStr255Param title);
    void AppendCheckBoxItem(const Rect& rect, ConstStr255Param title);
    void AppendRadioButtonItem(const Rect& rect, ConstStr255Param title);
    void AppendStaticTextItem(const Rect& rect, ConstStr255Param text);
    void AppendEditTextItem(const Rect& rect, ConstStr255Param text);
    void AppendResourceControl(const Rect& rect, SInt16 controlId);
    void AppendIcon(const Rect& rect, SInt16 iconId);
    void AppendPicture(const Rect& rect, SInt16 pictureId);

private:
    ControlFontStyleRec FontStyle() const;
    void ApplyFontStyle(ControlRef control) const;

    SInt16 m_controlFontId;
    SInt16 m_controlFontSize;
    WindowRef m_window;
};
