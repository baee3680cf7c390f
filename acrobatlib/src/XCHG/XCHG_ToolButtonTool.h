// A tool button bound to a tool: enabled while a document that allows changes is active, marked
// while its tool is the host's active tool, and executing makes its tool active.
#pragma once

#include "XCHG_AVToolButtonObj.h"
#include "XCHG_AVToolObj.h"

class XCHG_ToolButtonTool : public XCHG_AVToolButtonObj {
public:
    XCHG_ToolButtonTool();
    ~XCHG_ToolButtonTool() override;

    // Creates the host button, then binds the tool; the tool is not owned.
    void Create(XCHG_AVToolObj& tool, const char* name, int iconId, int helpStringId);

    ASBool ComputeEnabled() const override;
    ASBool ComputeMarked() const override;
    void Execute() override;

private:
    XCHG_AVToolObj* m_tool;
};
