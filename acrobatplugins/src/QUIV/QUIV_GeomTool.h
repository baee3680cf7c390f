// The page-geometry tool: edits any one of the five page boxes, chosen in its "Page Geometry"
// dialog (the TrimBox at first).
#pragma once

#include "QUIV_EditDialogTool.h"
#include "QUIV_EditGeomDialog.h"

#include <cstdint>

class QUIV_GeomTool : public QUIV_EditDialogTool {
public:
    QUIV_GeomTool();

    ASAtom GetType() const override;
    XCHG_AVToolObj* GetTool(int index) const override;
    int GetNumTools() const override;
    int GetCurrentToolIndex() const override;
    void SetCurrentToolIndex(int index) override;
    void Initialize() override;
    QUIV_EditDialog& GetEditDialog() override;

    static QUIV_EditGeomDialog sm_editDialog;

private:
    int32_t m_currentIndex;
};
