// Wrapper of one host menu item. Create makes the item with a localised title and a host name
// prefixed by the plug-in's name, and turns the item's three host callbacks into the virtual
// steps below. The item is not placed in any menu: the caller inserts GetAVMenuItem().
#pragma once

#include "AcroViewTypes.h"
#include "HostTypes.h"

#include <cstdint>

class XCHG_AVMenuItemObj {
public:
    XCHG_AVMenuItemObj();
    virtual ~XCHG_AVMenuItemObj();
    // The host holds the address of the host-item member: the wrapper must not move.
    XCHG_AVMenuItemObj(const XCHG_AVMenuItemObj&) = delete;
    XCHG_AVMenuItemObj& operator=(const XCHG_AVMenuItemObj&) = delete;

    virtual bool ComputeEnabled() const;
    virtual bool ComputeMarked() const;
    // Default: an alert naming the item.
    virtual void Execute();

    // A plain item; icon id 0 means no icon. An item that exists is destroyed first.
    void Create(int titleStringId, const char* name, char shortcut, int16_t flags, int iconId);
    // An item that opens the given menu.
    void CreateSubMenu(int titleStringId, const char* name, AVMenu* submenu);
#if GEOMETRY_FLAVOUR_WIN
    // A plain item with an icon that the caller loaded; the item owns it from now on.
    void Create(int titleStringId, const char* name, char shortcut, int16_t flags, void* icon);
#endif
    // Destroys the callbacks, removes the host item and deletes the icon; safe when nothing exists.
    void Destroy();

    // The host item, null while none is created.
    AVMenuItem* GetAVMenuItem() const {
        return m_menuItem.item;
    }

    static ASBool cb_ComputeEnabled(void* clientData);
    static ASBool cb_ComputeMarked(void* clientData);
    static void cb_Execute(void* clientData);

protected:
    // The common steps of the Create forms: the icon is loaded from iconId unless one is given.
    void PrivateCreate(int titleStringId, const char* name, AVMenu* submenu, char shortcut,
                       int16_t flags, int iconId, void* icon);

private:
    // The host item and, right behind it, its wrapper: the callbacks' client data is the address
    // of the host item, from which the trampolines find the wrapper.
    struct iHostItem {
        AVMenuItem* item;
        XCHG_AVMenuItemObj* owner;
    };
    static XCHG_AVMenuItemObj& FromClientData(void* clientData);

    void* m_icon;
    iHostItem m_menuItem;
    ASCallback m_computeEnabled;
    ASCallback m_computeMarked;
    ASCallback m_execute;
};
