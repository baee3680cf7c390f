// A tool made of sub-tools of which one is current: the host sees one tool, and activation and
// every event go to the current sub-tool. The subclass owns the sub-tools and the current index.
#pragma once

#include "XCHG_AVToolObj.h"

class XCHG_MultiTool : public XCHG_AVToolObj {
public:
    void Activate(uint16_t persistent) override;
    ASBool AdjustCursor(AVPageViewObj* pageView, int32_t x, int32_t y) override;
    void Deactivate() override;
    void Destroy() override;
    ASBool DoClick(AVPageViewObj* pageView, int32_t x, int32_t y, int16_t flags,
                   int16_t clickCount) override;
    ASBool DoKeyDown(uint16_t key, int16_t flags) override;
    void Initialize() override;

    // A valid sub-tool for every index below GetNumTools and for the current index.
    virtual XCHG_AVToolObj* GetTool(int index) const = 0;
    virtual int GetNumTools() const = 0;
    virtual int GetCurrentToolIndex() const = 0;
    // Stores the index, nothing else.
    virtual void SetCurrentToolIndex(int index) = 0;

    // Deactivates the current sub-tool, stores the index and, while this tool is active,
    // activates the new current sub-tool.
    void SetCurrentTool(int index);

private:
    XCHG_AVToolObj* CurrentTool() const;
};
