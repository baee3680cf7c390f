// A host tool: owns the tool record that the host knows, registers it and turns each of the
// record's callbacks into a virtual operation. The record is a member, and its address is what
// the host hands back to the callbacks, so a registered tool must not move.
#pragma once

#include "AcroViewTypes.h"
#include "HostTypes.h"

#include <cstdint>

class XCHG_AVToolObj {
public:
    XCHG_AVToolObj();
    // Neither unregisters the tool nor destroys its callbacks.
    virtual ~XCHG_AVToolObj();
    XCHG_AVToolObj(const XCHG_AVToolObj&) = delete;
    XCHG_AVToolObj& operator=(const XCHG_AVToolObj&) = delete;

    virtual void Activate(uint16_t persistent);
    // True when the tool set the cursor.
    virtual ASBool AdjustCursor(AVPageViewObj* pageView, int32_t x, int32_t y);
    virtual ASBool ComputeEnabled() const;
    virtual void Deactivate();
    virtual void Destroy();
    // True when the tool handled the click.
    virtual ASBool DoClick(AVPageViewObj* pageView, int32_t x, int32_t y, int16_t flags,
                           int16_t clickCount);
    virtual ASBool DoKeyDown(uint16_t key, int16_t flags);
    virtual ASAtom GetType() const = 0;
    virtual void Initialize();
    virtual ASBool IsPersistent() const;

    // Fills the record with the callbacks, registers it with the host, then runs Initialize.
    void Register();
    // Runs Destroy, then destroys the record's callbacks; the host keeps the emptied record.
    void Unregister();

    void PrivateActivate(uint16_t persistent);
    void PrivateDeactivate();

    // The record the host knows; its address stands for the tool in the host's active-tool calls.
    AVTool* GetAVTool() { return &m_record.tool; }
    const AVTool* GetAVTool() const { return &m_record.tool; }
    bool IsActive() const { return m_active != 0; }
#if GEOMETRY_FLAVOUR_WIN
    // While active, the persistence of the last activation; otherwise IsPersistent.
    uint16_t GetPersistence() const;
#endif

    static void cb_PrivateActivate(AVTool* tool, ASBool persistent);
    static void cb_PrivateDeactivate(AVTool* tool);
    static ASBool cb_DoClick(AVTool* tool, AVPageViewObj* pageView, AVDevCoord x, AVDevCoord y,
                             int16_t flags, int16_t clickCount);
    static ASBool cb_AdjustCursor(AVTool* tool, AVPageViewObj* pageView, AVDevCoord x,
                                  AVDevCoord y);
    static ASBool cb_DoKeyDown(AVTool* tool, uint16_t key, int16_t flags);
    static ASAtom cb_GetType(AVTool* tool);
    static ASBool cb_IsPersistent(AVTool* tool);
    static ASBool cb_ComputeEnabled(void* clientData);

private:
    // The record with the way back to its tool: the host holds the record's address.
    struct iRecord {
        AVTool tool;
        XCHG_AVToolObj* owner;
    };

    static XCHG_AVToolObj& FromRecord(AVTool* tool);

    iRecord m_record;
    uint16_t m_active;
    uint16_t m_persistent;
};
