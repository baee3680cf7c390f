/*
 * Makes the trim box tool the only sub-tool, whatever the index, with one static edit dialog.
 * Initialize registers that dialog as a listener of the trim box tool, so each box the tool
 * commits reaches the dialog.
 */
#include "QUIV_TrimTool.h"

#include "QUIV_ToolSet.h"

#include "PDFL_CorCalls.h"

namespace {

constexpr int kTrimDialogResource = 130;

} // namespace

QUIV_EditTrimDialog QUIV_TrimTool::sm_editDialog;

ASAtom QUIV_TrimTool::GetType() const {
    return PDFL_ASAtomFromString("TALV:QUIV_TrimTool");
}

XCHG_AVToolObj* QUIV_TrimTool::GetTool(int) const {
    return &QUIV_ToolSet::sm_trimBoxTool;
}

int QUIV_TrimTool::GetNumTools() const {
    return 1;
}

int QUIV_TrimTool::GetCurrentToolIndex() const {
    return 0;
}

void QUIV_TrimTool::SetCurrentToolIndex(int) {}

void QUIV_TrimTool::Initialize() {
    QUIV_EditDialogTool::Initialize();
    QUIV_ToolSet::sm_trimBoxTool.AddGeometryListener(sm_editDialog);
}

QUIV_EditDialog& QUIV_TrimTool::GetEditDialog() {
    return EnsureDialog(sm_editDialog, kTrimDialogResource);
}
