/*
 * Wraps a host tool. Register fills the AVTool record held in m_record with host callbacks,
 * registers the record's address and then runs Initialize; Unregister runs Destroy and frees those
 * callbacks. Each static cb_ trampoline gets the record's address from the host, finds the wrapper
 * through FromRecord and calls the matching virtual inside PDFL_CallbackBarrier. PrivateActivate
 * and PrivateDeactivate update m_active and m_persistent before the virtual Activate and
 * Deactivate run, and GetPersistence reads them.
 */
#include "XCHG_AVToolObj.h"

#include "XCHG_AVCalls.h"

#include "PDFL_CallbackBarrier.h"
#include "PDFL_CorCalls.h"

#include "HostTableGlobals.h"

#include <cstring>
#include <type_traits>

namespace {

const char* const kClassName = "XCHG_AVToolObj";

#if GEOMETRY_FLAVOUR_WIN
// Value written into the record's size field, which differs by platform.
constexpr uint32_t kToolRecordSize = 56;
#else
constexpr uint32_t kToolRecordSize = 88;
#endif

// Keeps the procedure type, so the host callback can be stored straight into the record's typed
// field.
template <typename Procedure>
Procedure CreateCallback(Procedure trampoline) {
    return reinterpret_cast<Procedure>(
        PDFL_ASCallbackCreateWithExtensionID(gExtensionID, reinterpret_cast<void*>(trampoline)));
}

// Clears the field after destroying it, so a later check of tool.activate sees the tool as
// unregistered.
template <typename Procedure>
void DestroyCallback(Procedure& callback) {
    if (callback) {
        PDFL_ASCallbackDestroy(reinterpret_cast<ASCallback>(callback));
        callback = nullptr;
    }
}

} // namespace

// m_record is value-initialised and owner is set, so FromRecord can find this tool from the
// record's address.
XCHG_AVToolObj::XCHG_AVToolObj() : m_record(), m_active(0), m_persistent(0) {
    m_record.owner = this;
}

XCHG_AVToolObj::~XCHG_AVToolObj() = default;

// The defaults do nothing or answer false; ComputeEnabled alone answers true.
void XCHG_AVToolObj::Activate(uint16_t) {}

ASBool XCHG_AVToolObj::AdjustCursor(AVPageViewObj*, int32_t, int32_t) {
    return false;
}

ASBool XCHG_AVToolObj::ComputeEnabled() const {
    return true;
}

void XCHG_AVToolObj::Deactivate() {}

void XCHG_AVToolObj::Destroy() {}

ASBool XCHG_AVToolObj::DoClick(AVPageViewObj*, int32_t, int32_t, int16_t, int16_t) {
    return false;
}

ASBool XCHG_AVToolObj::DoKeyDown(uint16_t, int16_t) {
    return false;
}

void XCHG_AVToolObj::Initialize() {}

ASBool XCHG_AVToolObj::IsPersistent() const {
    return false;
}

void XCHG_AVToolObj::Register() {
    AVTool& tool = m_record.tool;
    // Resetting the record leaves every field that is not set below at zero.
    tool = AVTool();
    tool.size = kToolRecordSize;
    tool.activate = CreateCallback(&cb_PrivateActivate);
    tool.deactivate = CreateCallback(&cb_PrivateDeactivate);
    tool.doClick = CreateCallback(&cb_DoClick);
    tool.adjustCursor = CreateCallback(&cb_AdjustCursor);
    tool.doKeyDown = CreateCallback(&cb_DoKeyDown);
    tool.getType = CreateCallback(&cb_GetType);
    tool.isPersistent = CreateCallback(&cb_IsPersistent);
    tool.computeEnabled = CreateCallback(&cb_ComputeEnabled);
    tool.unused32 = nullptr;
    // The enabled callback gets the record itself as client data, which cb_ComputeEnabled casts
    // back to AVTool.
    tool.computeEnabledData = &tool;
    XCHG_AVAppRegisterTool(&tool);
    // Initialize runs only after the host knows the tool.
    Initialize();
}

void XCHG_AVToolObj::Unregister() {
    // Destroy runs while the callbacks are still in place.
    Destroy();
    AVTool& tool = m_record.tool;
    // A non-null activate shows that the tool is registered.
    if (tool.activate && XCHG_AVAppGetActiveTool() == &tool) {
        // The host would otherwise keep a tool without callbacks as its active tool.
        XCHG_AVAppSetActiveTool(XCHG_AVAppGetDefaultTool(), true);
    }
    DestroyCallback(tool.activate);
    DestroyCallback(tool.deactivate);
    DestroyCallback(tool.doClick);
    DestroyCallback(tool.adjustCursor);
    DestroyCallback(tool.doKeyDown);
    DestroyCallback(tool.getType);
    DestroyCallback(tool.isPersistent);
    DestroyCallback(tool.computeEnabled);
}

void XCHG_AVToolObj::PrivateActivate(uint16_t persistent) {
    // State is set before Activate, so Activate already sees IsActive as true.
    m_active = 1;
    m_persistent = persistent;
    Activate(persistent);
}

void XCHG_AVToolObj::PrivateDeactivate() {
    m_active = 0;
    Deactivate();
}

#if GEOMETRY_FLAVOUR_WIN
uint16_t XCHG_AVToolObj::GetPersistence() const {
    // Active after an activation with persistent 1 gives 1; inactive gives whatever IsPersistent
    // answers.
    return m_active ? m_persistent : IsPersistent();
}
#endif

XCHG_AVToolObj& XCHG_AVToolObj::FromRecord(AVTool* tool) {
    static_assert(std::is_standard_layout_v<iRecord>, "the record leads its holder");
    // The record is the first member of the standard-layout iRecord, so the host's AVTool address
    // is also the iRecord's, and owner follows it.
    return *reinterpret_cast<iRecord*>(tool)->owner;
}

void XCHG_AVToolObj::cb_PrivateActivate(AVTool* tool, ASBool persistent) {
    // The host's ASBool is passed on as the uint16_t persistence.
    PDFL_CallbackBarrier(kClassName, "PrivateActivate",
                         [&] { FromRecord(tool).PrivateActivate(persistent); });
}

void XCHG_AVToolObj::cb_PrivateDeactivate(AVTool* tool) {
    PDFL_CallbackBarrier(kClassName, "PrivateDeactivate",
                         [&] { FromRecord(tool).PrivateDeactivate(); });
}

ASBool XCHG_AVToolObj::cb_DoClick(AVTool* tool, AVPageViewObj* pageView, AVDevCoord x, AVDevCoord y,
                                  int16_t flags, int16_t clickCount) {
    return PDFL_CallbackBarrier(kClassName, "DoClick", [&] {
        return FromRecord(tool).DoClick(pageView, x, y, flags, clickCount);
    });
}

ASBool XCHG_AVToolObj::cb_AdjustCursor(AVTool* tool, AVPageViewObj* pageView, AVDevCoord x,
                                       AVDevCoord y) {
    return PDFL_CallbackBarrier(kClassName, "AdjustCursor",
                                [&] { return FromRecord(tool).AdjustCursor(pageView, x, y); });
}

ASBool XCHG_AVToolObj::cb_DoKeyDown(AVTool* tool, uint16_t key, int16_t flags) {
    return PDFL_CallbackBarrier(kClassName, "DoKeyDown",
                                [&] { return FromRecord(tool).DoKeyDown(key, flags); });
}

ASAtom XCHG_AVToolObj::cb_GetType(AVTool* tool) {
    return PDFL_CallbackBarrier(kClassName, "GetType", [&] { return FromRecord(tool).GetType(); });
}

ASBool XCHG_AVToolObj::cb_IsPersistent(AVTool* tool) {
    return PDFL_CallbackBarrier(kClassName, "IsPersistent",
                                [&] { return FromRecord(tool).IsPersistent(); });
}

ASBool XCHG_AVToolObj::cb_ComputeEnabled(void* clientData) {
    return PDFL_CallbackBarrier(kClassName, "ComputeEnabled", [&] {
        // The client data is the record stored in Register's computeEnabledData.
        return FromRecord(static_cast<AVTool*>(clientData)).ComputeEnabled();
    });
}
