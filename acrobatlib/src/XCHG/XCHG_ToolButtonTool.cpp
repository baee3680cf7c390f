/*
 * Binds a host tool button to one tool object that it does not own. Create must run before the
 * button does anything: ComputeMarked and Execute both check ComputeEnabled and the bound pointer
 * first. So the button is neither marked nor acts unless an active document has the
 * kPermissionEdit bit among its permissions.
 */
#include "XCHG_ToolButtonTool.h"

#include "XCHG_AVCalls.h"

#include "PDFL_PDCalls.h"

namespace {

constexpr uint32_t kPermissionEdit = 0x08;
constexpr int32_t kModifierPersistent = 0x08;

} // namespace

XCHG_ToolButtonTool::XCHG_ToolButtonTool() : m_tool(nullptr) {}

XCHG_ToolButtonTool::~XCHG_ToolButtonTool() {
    m_tool = nullptr;
}

void XCHG_ToolButtonTool::Create(XCHG_AVToolObj& tool, const char* name, int iconId,
                                 int helpStringId) {
    XCHG_AVToolButtonObj::Create(name, iconId, helpStringId);
    m_tool = &tool;
}

ASBool XCHG_ToolButtonTool::ComputeEnabled() const {
    if (!m_tool) {
        return false;
    }
    AVDoc* document = XCHG_AVAppGetActiveDoc();
    if (!document) {
        return false;
    }
    PDDoc* pdDocument = XCHG_AVDocGetPDDoc(document);
    return pdDocument && (PDFL_PDDocGetPermissions(pdDocument) & kPermissionEdit) != 0;
}

ASBool XCHG_ToolButtonTool::ComputeMarked() const {
    // An override of ComputeEnabled may answer true without a bound tool.
    if (!ComputeEnabled() || !m_tool) {
        return false;
    }
    return XCHG_AVAppGetActiveTool() == m_tool->GetAVTool();
}

void XCHG_ToolButtonTool::Execute() {
    if (!ComputeEnabled() || !m_tool) {
        return;
    }
    const int32_t modifiers = XCHG_AVSysGetModifiers();
    const ASBool hostPersistent = XCHG_AVToolIsPersistent(m_tool->GetAVTool());
    // The activation is persistent when the kModifierPersistent bit is down or the host already
    // reports the tool as persistent; either one is enough.
    const ASBool persistent = (modifiers & kModifierPersistent) != 0 || hostPersistent;
    XCHG_AVAppSetActiveTool(m_tool->GetAVTool(), persistent);
}
