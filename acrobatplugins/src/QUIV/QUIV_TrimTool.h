// The trim tool: edits the TrimBox through its "Trim Box" dialog.
#pragma once

#include "QUIV_EditDialogTool.h"
#include "QUIV_EditTrimDialog.h"

class QUIV_TrimTool : public QUIV_EditDialogTool {
public:
    ASAtom GetType() const override;
    // The trim box tool, whatever the index.
    XCHG_AVToolObj* GetTool(int index) const override;
    int GetNumTools() const override;
    int GetCurrentToolIndex() const override;
    void SetCurrentToolIndex(int index) override;
    void Initialize() override;
    QUIV_EditDialog& GetEditDialog() override;

    static QUIV_EditTrimDialog sm_editDialog;
};
