/*
 * Wraps one host menu item for the plug-in. PrivateCreate, reached from each Create form, builds
 * the item from a loaded title and a "plugin:name" host name, then registers three host callbacks
 * whose client data is the address of m_menuItem. When the host calls back, the static cb_
 * trampolines turn that address into the owning wrapper through FromClientData and run the virtual
 * ComputeEnabled, ComputeMarked or Execute inside PDFL_CallbackBarrier. Destroy frees the
 * callbacks, the item and the icon in that order, and every Create and the destructor run it.
 */
#include "XCHG_AVMenuItemObj.h"

#include "XCHG_AVCalls.h"
#include "XCHG_Plugin.h"
#include "XCHG_Utils.h"

#include "PDFL_CallbackBarrier.h"
#include "PDFL_CorCalls.h"
#include "PDFL_NoThrowHostCall.h"

#include "GLIB_String.h"

#include "HostTableGlobals.h"

#include <cstdio>
#include <type_traits>

namespace {

// Class label handed to PDFL_CallbackBarrier together with each callback's name.
const char* const kClassName = "XCHG_AVMenuItemObj";
constexpr uint32_t kNameSize = 256;
constexpr uint32_t kTitleSize = 256;
// Buffer for the title in the Execute alert; the alert text adds 64 bytes, enough for the 35 fixed
// characters around a title of up to 99.
constexpr int32_t kAlertTitleSize = 100;

// Clears the handle after destroying it, so a second Destroy skips it.
void DestroyCallback(ASCallback& callback) {
    if (callback) {
        PDFL_ASCallbackDestroy(callback);
        callback = nullptr;
    }
}

} // namespace

// owner is set to this at once, so the record the host later receives leads back to this wrapper.
XCHG_AVMenuItemObj::XCHG_AVMenuItemObj()
    : m_icon(nullptr), m_menuItem{nullptr, this}, m_computeEnabled(nullptr),
      m_computeMarked(nullptr), m_execute(nullptr) {}

// Destroy runs through PDFL_NoThrowHostCall under its own label rather than being called directly
// from the destructor.
XCHG_AVMenuItemObj::~XCHG_AVMenuItemObj() {
    PDFL_NoThrowHostCall("XCHG_AVMenuItemObj::Destroy", [this] { Destroy(); });
}

bool XCHG_AVMenuItemObj::ComputeEnabled() const {
    return true;
}

bool XCHG_AVMenuItemObj::ComputeMarked() const {
    return false;
}

void XCHG_AVMenuItemObj::Execute() {
    char title[kAlertTitleSize] = "";
    XCHG_AVMenuItemGetTitle(m_menuItem.item, title, kAlertTitleSize);
    // Terminates the title even when the host filled all 100 bytes without a terminator.
    title[kAlertTitleSize - 1] = '\0';
    char text[kAlertTitleSize + 64];
    std::snprintf(text, sizeof text, "MenuItem: %s Execute callback invoked", title);
    XCHG_AVAlert(3, text, "OK", nullptr, nullptr, 1);
}

void XCHG_AVMenuItemObj::Create(int titleStringId, const char* name, char shortcut, int16_t flags,
                                int iconId) {
    PrivateCreate(titleStringId, name, nullptr, shortcut, flags, iconId, nullptr);
}

void XCHG_AVMenuItemObj::CreateSubMenu(int titleStringId, const char* name, AVMenu* submenu) {
    PrivateCreate(titleStringId, name, submenu, 0, 0, 0, nullptr);
}

#if GEOMETRY_FLAVOUR_WIN
void XCHG_AVMenuItemObj::Create(int titleStringId, const char* name, char shortcut, int16_t flags,
                                void* icon) {
    PrivateCreate(titleStringId, name, nullptr, shortcut, flags, 0, icon);
}
#endif

void XCHG_AVMenuItemObj::PrivateCreate(int titleStringId, const char* name, AVMenu* submenu,
                                       char shortcut, int16_t flags, int iconId, void* icon) {
    // Releases any earlier item, icon and callbacks before making new ones.
    Destroy();

    char hostName[kNameSize];
    // The host name is the plug-in's name, a colon and name, held to 256 bytes: plug-in "Tools"
    // and name "Open" give "Tools:Open".
    GLIB_StrMaxCpy(hostName, XCHG_Plugin::GetPlugin()->GetName(), kNameSize);
    GLIB_StrMaxCat(hostName, ":", kNameSize);
    GLIB_StrMaxCat(hostName, name, kNameSize);

    char title[kTitleSize];
    XCHG_LoadString(titleStringId, title, kTitleSize);

    // A nonzero iconId wins over icon; CreateSubMenu passes 0 and null, so a submenu item has no
    // icon.
    m_icon = iconId != 0 ? XCHG_LoadIcon(iconId, true) : icon;
    m_menuItem.item =
        XCHG_AVMenuItemNew(title, hostName, submenu, 0, shortcut, flags, m_icon, gExtensionID);

    // The three callbacks are made before the item is checked, so when the host returns no item
    // they stay held until the next Destroy.
    m_computeEnabled = PDFL_ASCallbackCreateWithExtensionID(
        gExtensionID, reinterpret_cast<void*>(&XCHG_AVMenuItemObj::cb_ComputeEnabled));
    m_computeMarked = PDFL_ASCallbackCreateWithExtensionID(
        gExtensionID, reinterpret_cast<void*>(&XCHG_AVMenuItemObj::cb_ComputeMarked));
    m_execute = PDFL_ASCallbackCreateWithExtensionID(
        gExtensionID, reinterpret_cast<void*>(&XCHG_AVMenuItemObj::cb_Execute));
    if (!m_menuItem.item) {
        return;
    }
    // The client data is the address of m_menuItem.item, which as the first member of a
    // standard-layout iHostItem is the address of the whole record.
    XCHG_AVMenuItemSetComputeEnabledProc(m_menuItem.item,
                                         reinterpret_cast<AVComputeEnabledProc>(m_computeEnabled),
                                         &m_menuItem.item);
    XCHG_AVMenuItemSetComputeMarkedProc(
        m_menuItem.item, reinterpret_cast<AVComputeEnabledProc>(m_computeMarked), &m_menuItem.item);
    XCHG_AVMenuItemSetExecuteProc(m_menuItem.item, reinterpret_cast<AVExecuteProc>(m_execute),
                                  &m_menuItem.item);
}

void XCHG_AVMenuItemObj::Destroy() {
    DestroyCallback(m_computeEnabled);
    DestroyCallback(m_computeMarked);
    DestroyCallback(m_execute);
    if (m_menuItem.item) {
        AVMenuItem* item = m_menuItem.item;
        m_menuItem.item = nullptr;
        // The item is forgotten whatever the removal did.
        PDFL_NoThrowHostCall("AVMenuItemRemove", [item] { XCHG_AVMenuItemRemove(item); });
    }
    if (m_icon) {
        XCHG_DeleteIcon(m_icon, true);
        m_icon = nullptr;
    }
}

XCHG_AVMenuItemObj& XCHG_AVMenuItemObj::FromClientData(void* clientData) {
    static_assert(std::is_standard_layout_v<iHostItem>, "the host item leads its record");
    // Works because the item pointer is the record's first member, so the host's client data is
    // the record's address and owner sits right behind it.
    return *static_cast<iHostItem*>(clientData)->owner;
}

ASBool XCHG_AVMenuItemObj::cb_ComputeEnabled(void* clientData) {
    XCHG_AVMenuItemObj& item = FromClientData(clientData);
    // The wrapper's bool becomes the host's 1 or 0.
    return PDFL_CallbackBarrier(kClassName, "ComputeEnabled",
                                [&item]() -> ASBool { return item.ComputeEnabled() ? 1 : 0; });
}

ASBool XCHG_AVMenuItemObj::cb_ComputeMarked(void* clientData) {
    XCHG_AVMenuItemObj& item = FromClientData(clientData);
    return PDFL_CallbackBarrier(kClassName, "ComputeMarked",
                                [&item]() -> ASBool { return item.ComputeMarked() ? 1 : 0; });
}

void XCHG_AVMenuItemObj::cb_Execute(void* clientData) {
    XCHG_AVMenuItemObj& item = FromClientData(clientData);
    PDFL_CallbackBarrier(kClassName, "Execute", [&item] { item.Execute(); });
}
