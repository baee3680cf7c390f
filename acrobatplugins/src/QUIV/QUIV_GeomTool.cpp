/*
 * Keeps one index into QUIV_ToolSet's five box tools, with the box type as index, and one static
 * dialog built lazily from resource 128. Initialize resets the index to the TrimBox and makes the
 * dialog a geometry listener of each box tool, so every box tool's reports reach it.
 */
#include "QUIV_GeomTool.h"

#include "QUIV_ToolSet.h"

#include "PDFL_CorCalls.h"

namespace {

constexpr int kGeometryDialogResource = 128;
constexpr int kBoxCount = 5;

} // namespace

// One dialog is shared by every QUIV_GeomTool.
QUIV_EditGeomDialog QUIV_GeomTool::sm_editDialog;

QUIV_GeomTool::QUIV_GeomTool() : m_currentIndex(QUIV_TrimBoxType) {}

ASAtom QUIV_GeomTool::GetType() const {
    return PDFL_ASAtomFromString("TALV:QUIV_GeomTool");
}

XCHG_AVToolObj* QUIV_GeomTool::GetTool(int index) const {
    return QUIV_ToolSet::GetTool(static_cast<QUIV_BoxType>(index));
}

int QUIV_GeomTool::GetNumTools() const {
    return kBoxCount;
}

int QUIV_GeomTool::GetCurrentToolIndex() const {
    return m_currentIndex;
}

void QUIV_GeomTool::SetCurrentToolIndex(int index) {
    m_currentIndex = index;
}

void QUIV_GeomTool::Initialize() {
    m_currentIndex = QUIV_TrimBoxType;
    QUIV_EditDialogTool::Initialize();
    // Each call adds the dialog as a listener again.
    for (int index = 0; index < kBoxCount; ++index) {
        QUIV_ToolSet::GetTool(static_cast<QUIV_BoxType>(index))->AddGeometryListener(sm_editDialog);
    }
}

QUIV_EditDialog& QUIV_GeomTool::GetEditDialog() {
    return EnsureDialog(sm_editDialog, kGeometryDialogResource);
}
