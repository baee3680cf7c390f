/*
 * Wraps one host tool button. Create makes the button from a name atom and a loaded icon, then
 * registers three host callbacks whose client data is the address of m_host. The static cb_
 * trampolines turn that address back into the wrapper through FromClientData and run the virtual
 * ComputeEnabled, ComputeMarked or Execute inside PDFL_CallbackBarrier. Destroy frees the
 * callbacks, the button and the icon, and every Create runs it first.
 */
#include "XCHG_AVToolButtonObj.h"

#include "XCHG_AVCalls.h"
#include "XCHG_Utils.h"

#include "PDFL_CallbackBarrier.h"
#include "PDFL_CorCalls.h"

#include "HostTableGlobals.h"

#include <cstdio>
#include <type_traits>

namespace {

const char* const kClassName = "XCHG_AVToolButtonObj";
constexpr uint32_t kHelpTextSize = 256;
// Room for the alert text; snprintf cuts a longer button name short.
constexpr size_t kExecuteTextSize = 256;

ASCallback CreateCallback(void* trampoline) {
    return PDFL_ASCallbackCreateWithExtensionID(gExtensionID, trampoline);
}

void DestroyCallback(ASCallback& callback) {
    if (callback) {
        PDFL_ASCallbackDestroy(callback);
        callback = nullptr;
    }
}

} // namespace

// owner points at this from the start, so the host's client data leads back here.
XCHG_AVToolButtonObj::XCHG_AVToolButtonObj()
    : m_host{nullptr, this}, m_icon(nullptr), m_computeEnabled(nullptr), m_computeMarked(nullptr),
      m_execute(nullptr) {}

XCHG_AVToolButtonObj::~XCHG_AVToolButtonObj() {
    if (m_icon) {
        XCHG_DeleteIcon(m_icon, true);
    }
}

ASBool XCHG_AVToolButtonObj::ComputeEnabled() const {
    return true;
}

ASBool XCHG_AVToolButtonObj::ComputeMarked() const {
    return false;
}

void XCHG_AVToolButtonObj::Execute() {
    // A null name string is shown as empty.
    const char* name = PDFL_ASAtomGetString(XCHG_AVToolButtonGetName(m_host.button));
    char text[kExecuteTextSize];
    std::snprintf(text, sizeof text, "ToolButton: %s Execute callback invoked", name ? name : "");
    XCHG_AVAlert(3, text, "OK", nullptr, nullptr, 1);
}

void XCHG_AVToolButtonObj::Create(const char* name, int iconId, int helpStringId) {
    Destroy();
    const ASAtom atom = PDFL_ASAtomFromString(name);
    // The icon is loaded for any iconId, 0 included.
    m_icon = XCHG_LoadIcon(iconId, true);
    m_host.button = XCHG_AVToolButtonNew(atom, m_icon, 0, 0);
    // Without a host button no callbacks are made, so Destroy then has only the icon to delete.
    if (!m_host.button) {
        return;
    }
    m_computeEnabled = CreateCallback(reinterpret_cast<void*>(&cb_ComputeEnabled));
    m_computeMarked = CreateCallback(reinterpret_cast<void*>(&cb_ComputeMarked));
    m_execute = CreateCallback(reinterpret_cast<void*>(&cb_Execute));
    XCHG_AVToolButtonSetComputeEnabledProc(
        m_host.button, reinterpret_cast<AVComputeEnabledProc>(m_computeEnabled), &m_host.button);
    XCHG_AVToolButtonSetComputeMarkedProc(
        m_host.button, reinterpret_cast<AVComputeEnabledProc>(m_computeMarked), &m_host.button);
    XCHG_AVToolButtonSetExecuteProc(m_host.button, reinterpret_cast<AVExecuteProc>(m_execute),
                                    &m_host.button);
    if (helpStringId != 0) {
        char help[kHelpTextSize];
        // Help text is set only for a nonzero id; the result of XCHG_LoadString is passed straight
        // to the host.
        XCHG_AVToolButtonSetHelpText(m_host.button,
                                     XCHG_LoadString(helpStringId, help, sizeof help));
    }
}

#if GEOMETRY_FLAVOUR_WIN
void XCHG_AVToolButtonObj::Create(const char* name) {
    Destroy();
    // Leaves m_icon and the callbacks null, so Destroy later only destroys the button.
    m_host.button = XCHG_AVToolButtonNew(PDFL_ASAtomFromString(name), nullptr, 0, 1);
}
#endif

void XCHG_AVToolButtonObj::Destroy() {
    // The callbacks go first, then the button, then the icon; each pointer is cleared, so
    // repeating Destroy does nothing.
    DestroyCallback(m_computeEnabled);
    DestroyCallback(m_computeMarked);
    DestroyCallback(m_execute);
    if (m_host.button) {
        XCHG_AVToolButtonDestroy(m_host.button);
        m_host.button = nullptr;
    }
    if (m_icon) {
        XCHG_DeleteIcon(m_icon, true);
        m_icon = nullptr;
    }
}

XCHG_AVToolButtonObj& XCHG_AVToolButtonObj::FromClientData(void* clientData) {
    static_assert(std::is_standard_layout_v<iHostButton>, "the host button leads its holder");
    // Relies on button being the first member of the standard-layout iHostButton, with owner right
    // behind it.
    return *static_cast<iHostButton*>(clientData)->owner;
}

ASBool XCHG_AVToolButtonObj::cb_ComputeEnabled(void* clientData) {
    // Unlike the menu item, the wrapper lookup itself runs inside the barrier.
    return PDFL_CallbackBarrier(kClassName, "ComputeEnabled",
                                [&] { return FromClientData(clientData).ComputeEnabled(); });
}

ASBool XCHG_AVToolButtonObj::cb_ComputeMarked(void* clientData) {
    return PDFL_CallbackBarrier(kClassName, "ComputeMarked",
                                [&] { return FromClientData(clientData).ComputeMarked(); });
}

void XCHG_AVToolButtonObj::cb_Execute(void* clientData) {
    PDFL_CallbackBarrier(kClassName, "Execute", [&] { FromClientData(clientData).Execute(); });
}
