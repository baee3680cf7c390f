/*
 * Builds the framework's about item in the host's menus and shows a remembered dialog when the
 * item is chosen. Install must run before Execute has a dialog to show, and Destroy clears the
 * dialog before the base item goes.
 */
#include "XCHG_AboutMenuItem.h"

#include "XCHG_AVCalls.h"
#include "XCHG_Dialog.h"
#include "XCHG_Plugin.h"

#include "GLIB_String.h"

namespace {

constexpr uint32_t kNameSize = 256;
constexpr int32_t kAppendIndex = 9999;
const char* const kAboutItemName = "AboutExtensions";

} // namespace

XCHG_AboutMenuItem::XCHG_AboutMenuItem() : m_dialog(nullptr) {}

void XCHG_AboutMenuItem::Install(int titleStringId) {
    char name[kNameSize];
    // The item's name is "ExtensionAbout" followed by the plug-in's name, bounded by the 256-byte
    // buffer.
    GLIB_StrMaxCpy(name, "ExtensionAbout", kNameSize);
    GLIB_StrMaxCat(name, XCHG_Plugin::GetPlugin()->GetName(), kNameSize);
    Create(titleStringId, name, 0, 0, 0);

    AVMenuItem* aboutItem =
        XCHG_AVMenubarAcquireMenuItemByName(XCHG_AVAppGetMenubar(), kAboutItemName);
    if (!aboutItem) {
        return;
    }
    AVMenu* submenu = XCHG_AVMenuItemAcquireSubmenu(aboutItem);
    // The about item is released as soon as its submenu is acquired, and the submenu is released
    // once the new item is added.
    XCHG_AVMenuItemRelease(aboutItem);
    if (!submenu) {
        return;
    }
    if (GetAVMenuItem()) {
        XCHG_AVMenuAddMenuItem(submenu, GetAVMenuItem(), kAppendIndex);
    }
    XCHG_AVMenuRelease(submenu);
}

void XCHG_AboutMenuItem::Install(int titleStringId, XCHG_Dialog* dialog) {
    Install(titleStringId);
    m_dialog = dialog;
}

void XCHG_AboutMenuItem::Execute() {
    ShowDialog();
}

void XCHG_AboutMenuItem::ShowDialog() {
    if (m_dialog) {
        m_dialog->Show();
    }
}

void XCHG_AboutMenuItem::Destroy() {
    m_dialog = nullptr;
    XCHG_AVMenuItemObj::Destroy();
}
