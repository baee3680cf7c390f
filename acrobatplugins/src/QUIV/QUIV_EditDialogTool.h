// A user tool made of box tools, with a box-edit dialog: activating it shows the dialog, and
// while the dialog is open the tool's boxes are drawn over every single-page view.
#pragma once

#include "XCHG_MultiTool.h"

#include "AcroViewTypes.h"
#include "HostTypes.h"

class QUIV_EditDialog;

class QUIV_EditDialogTool : public XCHG_MultiTool {
public:
    QUIV_EditDialogTool();

    void Activate(uint16_t persistent) override;
    ASBool AdjustCursor(AVPageViewObj* pageView, int32_t x, int32_t y) override;
    ASBool ComputeEnabled() const override;
    void Deactivate() override;
    void Destroy() override;
    ASBool DoClick(AVPageViewObj* pageView, int32_t x, int32_t y, int16_t flags,
                   int16_t clickCount) override;
    void Initialize() override;

    // The tool's dialog, its window created on first use.
    virtual QUIV_EditDialog& GetEditDialog() = 0;
    virtual void Notification_AVPageViewDrawProc(AVPageViewObj* pageView, AVRect* updateRect);

    // Every box tool in the view, the current one last; only in single-page layout.
    void Draw(AVPageViewObj* pageView);
    // Every box tool's lines are marked for redraw, then the view is redrawn.
    void Erase(AVPageViewObj* pageView);

    static void cb_Notification_AVPageViewDrawProc(AVPageViewObj* pageView, AVRect* updateRect,
                                                   void* clientData);

protected:
    // Creates the dialog's window from the resource when it has none. A dialog that could not be
    // made is not tried again (every redraw would show the failure again) until the tool is
    // registered anew.
    QUIV_EditDialog& EnsureDialog(QUIV_EditDialog& dialog, int resourceId);

private:
    ASCallback m_drawCallback;
    bool m_dialogCreationFailed;
};
