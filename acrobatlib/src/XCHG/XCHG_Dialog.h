// The framework's dialog: a host window whose platform window is built from a dialog resource
// of the plug-in (Mac 'DLOG'/'DITL', Windows dialog template), with operations on its controls
// by item number (Mac: 1-based position of the control in build order; Windows: control
// identifier). A subclass reacts to the user through DoAction.
#pragma once

#include "XCHG_AVWindowObj.h"

#include <cstdint>
#include <vector>

#if GEOMETRY_FLAVOUR_MAC
#include "Carbon.h"

#include "UMAC_DialogWindow.h"
#endif

class XCHG_Dialog : public XCHG_AVWindowObj {
public:
    XCHG_Dialog();
    ~XCHG_Dialog() override;

#if GEOMETRY_FLAVOUR_WIN
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    using XCHG_AVWindowObj::WndProc;
#endif
    XCHG_ResourceSource ResourceFile() const override;
    void Initialize() override;
    void Finalize() override;
    void MouseDown(int32_t x, int32_t y, void* event) override;
    void DidActivate() override;
    void DidBecomeKey() override;
    void WillResignKey() override;
    void DidMove(const AVRect& frame) override;
    void KeyDown(int key, void* event) override;
    void Draw(AVRect* update) override;
    void DestroyPlatformThing(void* platformThing) override;

    virtual void GetTextAreaText(int16_t item, char* buffer, int size);
    virtual void SetControlValue(int16_t item, int value);
    virtual void SetControlPos(int16_t item, int x, int y, int width, int height);
    virtual void SetControlIcon(int16_t item, void* image, bool isBitmap);
    virtual void SetTextAreaText(int item, const char* text);
    // A control was used; default nothing.
    virtual void DoAction(int item, int flags);
    // Mac: the controls get their idle time while the window is key.
    virtual void DoIdle();
#if GEOMETRY_FLAVOUR_WIN
    // WM_COMMAND with notification 0 or 1 goes to DoAction; answers 1 for every WM_COMMAND.
    virtual LRESULT HandleCommand(UINT message, WPARAM wParam, LPARAM lParam);
#endif

    // Builds the dialog from resource id (locale resources first, then the plug-in's own). The
    // parent is not used; a modal dialog on Windows is run by its owner with DialogBoxParamA.
    void Create(int resourceId, AVWindow* parent, bool modal, int flags);
    bool IsModal() const {
        return m_modal;
    }

#if GEOMETRY_FLAVOUR_MAC
    ControlRef GetControlHandle(int16_t item) const;
#else
    HWND GetControlHandle(int16_t item) const;
#endif
    void ActivateControl(int16_t item);
    void DeactivateControl(int16_t item);
    void HideControl(int16_t item);
    void ShowControl(int16_t item);
    void GetControlText(int16_t item, char* buffer, int size);
    void SetControlText(int16_t item, const char* text);
    int GetControlValue(int16_t item);
    void SelectTextAreaText(int16_t item, int start, int end);
    int GetPopupListSelection(int16_t item);
    void SetPopupListSelection(int16_t item, int entry);

#if GEOMETRY_FLAVOUR_WIN
    bool GetCheckBox(int16_t item);
    void SetCheckBox(int16_t item, bool checked);
    bool ToggleCheckBox(int16_t item);
    int GetPopupListItemText(int16_t item, int entry, char* buffer, int size);
    int AppendPopupListItem(int16_t item, const char* text);
    int DeletePopupListItem(int16_t item, int entry);
    int ClearPopupList(int16_t item);
    LONG_PTR GetPopupListItemData(int16_t item, int entry);
    int SetPopupListItemData(int16_t item, int entry, LONG_PTR value);
    int GetListItemCount(int16_t item);
    int GetListSelection(int16_t item);
    int SelectListItem(int16_t item, int entry);
    bool IsListItemSelected(int16_t item, int entry);
    int GetListSelectionCount(int16_t item);
    int GetListSelections(int16_t item, int count, int* entries);
    int AddListItem(int16_t item, const char* text);
    int InsertListItem(int16_t item, int entry, const char* text);
    int DeleteListItem(int16_t item, int entry);
    int ClearList(int16_t item);
    int32_t GetListItemData(int16_t item, int entry) const;
    void SetListItemData(int16_t item, int entry, int32_t value);

    // The dialog procedure of every framework dialog, given the dialog object as the creation
    // parameter.
    static INT_PTR DlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
#else
    static void cb_DoIdle(void* clientData);
#endif

private:
#if GEOMETRY_FLAVOUR_WIN
    LRESULT SendItemMessage(int16_t item, UINT message, WPARAM wParam, LPARAM lParam) const;
    void InsertListItemData(int16_t item, int entry);
    void EraseListItemData(int16_t item, int entry);
    void ClearListItemData(int16_t item);
#else
    // Builds the window from the current resource file; null, with nothing left behind, when
    // that fails.
    WindowRef BuildWindow(int16_t resourceId);
    void SelectTextControlText(ControlRef control, int start, int end);

    // The idle procedure's client data: the callback, and the dialog it belongs to.
    struct IdleRegistration {
        ASCallback callback;
        XCHG_Dialog* dialog;
    };
#endif

    bool m_modal;
    XCHG_ResourceSource m_resourceFile;
    // Rows by control identifier, values by list entry.
    std::vector<std::vector<int32_t>> m_listItemData;
#if GEOMETRY_FLAVOUR_MAC
    UMAC_DialogWindow m_dialogWindow;
    IdleRegistration m_idle;
    ControlRef m_savedFocus;
    ControlEditTextSelectionRec m_savedSelection;
#endif
};
