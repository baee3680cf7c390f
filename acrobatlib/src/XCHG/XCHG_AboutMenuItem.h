// The framework's about item, placed in the host's submenu of plug-in about items (the submenu
// of "AboutExtensions"); choosing it shows the remembered dialog.
#pragma once

#include "XCHG_AVMenuItemObj.h"

class XCHG_Dialog;

class XCHG_AboutMenuItem : public XCHG_AVMenuItemObj {
public:
    XCHG_AboutMenuItem();

    // Creates the item and appends it to the about submenu, when the host has one.
    void Install(int titleStringId);
    // As Install (id), then remembers the dialog (not owned).
    void Install(int titleStringId, XCHG_Dialog* dialog);
    void Execute() override;
    // Shows the remembered dialog; nothing without one.
    void ShowDialog();
    // Forgets the dialog, then destroys the item.
    void Destroy();

private:
    XCHG_Dialog* m_dialog;
};
