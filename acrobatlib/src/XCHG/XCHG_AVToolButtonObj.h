// A host tool button: Create makes the button with its icon and help text and turns its three
// host callbacks into the virtual steps below; Destroy takes it all away again. The host is given
// the address of the host-button member as client data, so a created button must not move.
#pragma once

#include "AcroViewTypes.h"
#include "HostTypes.h"

class XCHG_AVToolButtonObj {
public:
    XCHG_AVToolButtonObj();
    // Leaves the host button alone (only Destroy removes it) but frees the icon that a Destroy
    // cut short by a host error left behind.
    virtual ~XCHG_AVToolButtonObj();
    XCHG_AVToolButtonObj(const XCHG_AVToolButtonObj&) = delete;
    XCHG_AVToolButtonObj& operator=(const XCHG_AVToolButtonObj&) = delete;

    virtual ASBool ComputeEnabled() const;
    virtual ASBool ComputeMarked() const;
    // Default: an alert naming the button.
    virtual void Execute();

    // A button that exists is destroyed first; help string id 0 gives no help text.
    void Create(const char* name, int iconId, int helpStringId);
#if GEOMETRY_FLAVOUR_WIN
    // A separator button without icon or callbacks.
    void Create(const char* name);
#endif
    // Destroys the callbacks, the host button and the icon, each when it exists.
    void Destroy();

    // The host button, null while none is created.
    AVToolButtonObj* GetAVToolButton() const {
        return m_host.button;
    }

    static ASBool cb_ComputeEnabled(void* clientData);
    static ASBool cb_ComputeMarked(void* clientData);
    static void cb_Execute(void* clientData);

private:
    // The host button with the way back to its wrapper: the host holds the struct's address.
    struct iHostButton {
        AVToolButtonObj* button;
        XCHG_AVToolButtonObj* owner;
    };

    static XCHG_AVToolButtonObj& FromClientData(void* clientData);

    iHostButton m_host;
    void* m_icon;
    ASCallback m_computeEnabled;
    ASCallback m_computeMarked;
    ASCallback m_execute;
};
