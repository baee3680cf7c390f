/*
 * Forwards each tool event and each activation change to the sub-tool at the index the subclass
 * reports as current. Initialize and Destroy run over every sub-tool, from index 0 up to
 * GetNumTools. When SetCurrentTool switches sub-tools, the old one is deactivated before the index
 * changes, and the new one is activated only while this tool is active.
 */
#include "XCHG_MultiTool.h"

XCHG_AVToolObj* XCHG_MultiTool::CurrentTool() const {
    return GetTool(GetCurrentToolIndex());
}

void XCHG_MultiTool::Activate(uint16_t persistent) {
    CurrentTool()->PrivateActivate(persistent);
}

ASBool XCHG_MultiTool::AdjustCursor(AVPageViewObj* pageView, int32_t x, int32_t y) {
    return CurrentTool()->AdjustCursor(pageView, x, y);
}

void XCHG_MultiTool::Deactivate() {
    CurrentTool()->PrivateDeactivate();
}

void XCHG_MultiTool::Destroy() {
    for (int i = 0; i < GetNumTools(); ++i) {
        GetTool(i)->Destroy();
    }
}

ASBool XCHG_MultiTool::DoClick(AVPageViewObj* pageView, int32_t x, int32_t y, int16_t flags,
                               int16_t clickCount) {
    return CurrentTool()->DoClick(pageView, x, y, flags, clickCount);
}

ASBool XCHG_MultiTool::DoKeyDown(uint16_t key, int16_t flags) {
    return CurrentTool()->DoKeyDown(key, flags);
}

void XCHG_MultiTool::Initialize() {
    for (int i = 0; i < GetNumTools(); ++i) {
        GetTool(i)->Initialize();
    }
}

void XCHG_MultiTool::SetCurrentTool(int index) {
    // This runs even while this tool is inactive, so the old sub-tool gets PrivateDeactivate
    // before the index moves.
    CurrentTool()->PrivateDeactivate();
    SetCurrentToolIndex(index);
    if (IsActive()) {
        // The new sub-tool is marked active too, so that it acts on the events it is sent.
        CurrentTool()->PrivateActivate(IsPersistent());
    }
}
