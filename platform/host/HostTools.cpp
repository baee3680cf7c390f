/*
 * Tracks the tool records the plug-in registered, read in place through stored pointers, and which
 * one is active, starting with the host's built-in default tool. Events reach the active record's
 * callbacks through Host::CallBack, and host-initiated ones are wrapped in Host::CallPlugin by
 * SendToActive. A record counts as withdrawn when all its callbacks are null, and Registered,
 * SetActiveTool and Leaks test this on each call. ForgetModuleTools drops every pointer once the
 * module holding the records is gone.
 */
#include "HostTools.h"

#include "HostErrors.h"
#include "StandinHost.h"

#include <algorithm>

namespace standin {
namespace {

#if GEOMETRY_FLAVOUR_WIN
// Register checks records against this flavour-specific size, and the default tool takes it too.
constexpr uint32_t kToolRecordSize = 56;
#else
constexpr uint32_t kToolRecordSize = 88;
#endif

// The host's own default tool: it takes every event and does nothing with it.
void HandActivate(AVTool*, ASBool) {}
void HandDeactivate(AVTool*) {}
ASBool HandDoClick(AVTool*, AVPageViewObj*, AVDevCoord, AVDevCoord, int16_t, int16_t) {
    return true;
}
ASBool HandAdjustCursor(AVTool*, AVPageViewObj*, AVDevCoord, AVDevCoord) {
    return true;
}
// Keys are left unhandled, while clicks and cursor moves are claimed.
ASBool HandDoKeyDown(AVTool*, uint16_t, int16_t) {
    return false;
}
ASAtom HandGetType(AVTool*) {
    // The atom is looked up by name on each call.
    return Host::Current().Atoms().FromString("Hand");
}
ASBool HandIsPersistent(AVTool*) {
    return true;
}

} // namespace

// The default tool starts active and persistent, the same state ForgetModuleTools restores.
HostTools::HostTools() : m_defaultTool(), m_active(&m_defaultTool), m_activePersistent(true) {
    m_defaultTool.size = kToolRecordSize;
    m_defaultTool.activate = &HandActivate;
    m_defaultTool.deactivate = &HandDeactivate;
    m_defaultTool.doClick = &HandDoClick;
    m_defaultTool.adjustCursor = &HandAdjustCursor;
    m_defaultTool.doKeyDown = &HandDoKeyDown;
    m_defaultTool.getType = &HandGetType;
    m_defaultTool.isPersistent = &HandIsPersistent;
}

bool HostTools::IsWithdrawn(const AVTool* tool) {
    // Any single callback left set keeps the record live, computeEnabled included.
    return !tool->activate && !tool->deactivate && !tool->doClick && !tool->adjustCursor &&
           !tool->doKeyDown && !tool->getType && !tool->isPersistent && !tool->computeEnabled;
}

bool HostTools::IsKnown(const AVTool* tool) const {
    // The default tool is known without being registered, so it can be made active again. It is
    // never in m_registered, so Registered and FindByType never return it.
    return tool == &m_defaultTool ||
           std::find(m_registered.begin(), m_registered.end(), tool) != m_registered.end();
}

void HostTools::Register(AVTool* tool) {
    if (!tool) {
        throw HostError(kHostErrorBadArgument, "tool registered without a record");
    }
    // The size is checked on every call, even for a record already registered.
    if (tool->size != kToolRecordSize) {
        throw HostError(kHostErrorBadArgument, "tool record of size " + std::to_string(tool->size));
    }
    if (!IsKnown(tool)) {
        m_registered.push_back(tool);
    }
}

std::vector<AVTool*> HostTools::Registered() const {
    std::vector<AVTool*> tools;
    for (AVTool* tool : m_registered) {
        if (!IsWithdrawn(tool)) {
            tools.push_back(tool);
        }
    }
    return tools;
}

AVTool* HostTools::FindByType(const std::string& type) const {
    for (AVTool* tool : Registered()) {
        if (!tool->getType) {
            continue;
        }
        // getType is called on each live record in registration order until one's atom names the
        // type; a null name matches nothing.
        const char* name =
            Host::Current().Atoms().ToString(Host::Current().CallBack(tool->getType, tool));
        if (name && type == name) {
            return tool;
        }
    }
    return nullptr;
}

void HostTools::SetActiveTool(AVTool* tool, bool persistent) {
    if (!tool || !IsKnown(tool) || IsWithdrawn(tool)) {
        throw HostError(kHostErrorBadArgument, "not a registered tool");
    }
    // Persistence changes even when the tool is already active.
    m_activePersistent = persistent;
    if (tool == m_active) {
        return;
    }
    AVTool* previous = m_active;
    // m_active switches before either callback runs, so a callback that asks ActiveTool sees the
    // new tool. The old tool is deactivated before the new one is activated.
    m_active = tool;
    if (previous->deactivate) {
        Host::Current().CallBack(previous->deactivate, previous);
    }
    if (tool->activate) {
        Host::Current().CallBack(tool->activate, tool, persistent);
    }
}

bool HostTools::IsPersistent(AVTool* tool) const {
    if (!tool || !IsKnown(tool)) {
        throw HostError(kHostErrorBadArgument, "not a registered tool");
    }
    // A record without isPersistent answers false without a call.
    return tool->isPersistent && Host::Current().CallBack(tool->isPersistent, tool);
}

PluginCallOutcome HostTools::Activate(AVTool* tool, bool persistent) {
    return Host::Current().CallPlugin([&] { SetActiveTool(tool, persistent); });
}

template <typename Event>
PluginCallOutcome HostTools::SendToActive(Event event, bool* handled) {
    // The tool is fixed before the call, so the event goes to the tool that was active when it was
    // sent.
    AVTool* tool = m_active;
    bool answer = false;
    const PluginCallOutcome outcome = Host::Current().CallPlugin([&] { answer = event(tool); });
    // answer stays false when the plug-in call fails before the callback returns.
    if (handled) {
        *handled = answer;
    }
    return outcome;
}

PluginCallOutcome HostTools::AdjustCursor(AVPageViewObj* pageView, AVDevCoord x, AVDevCoord y,
                                          bool* handled) {
    return SendToActive(
        [&](AVTool* tool) {
            return tool->adjustCursor &&
                   Host::Current().CallBack(tool->adjustCursor, tool, pageView, x, y);
        },
        handled);
}

PluginCallOutcome HostTools::Click(AVPageViewObj* pageView, AVDevCoord x, AVDevCoord y,
                                   int16_t flags, int16_t clickCount, bool* handled) {
    return SendToActive(
        [&](AVTool* tool) {
            return tool->doClick &&
                   Host::Current().CallBack(tool->doClick, tool, pageView, x, y, flags, clickCount);
        },
        handled);
}

PluginCallOutcome HostTools::KeyDown(uint16_t key, int16_t flags, bool* handled) {
    return SendToActive(
        [&](AVTool* tool) {
            return tool->doKeyDown && Host::Current().CallBack(tool->doKeyDown, tool, key, flags);
        },
        handled);
}

PluginCallOutcome HostTools::ComputeEnabled(AVTool* tool, bool* enabled) {
    if (!tool || !IsKnown(tool)) {
        throw HostError(kHostErrorBadArgument, "not a registered tool");
    }
    return Host::Current().CallPlugin([&] {
        *enabled = !tool->computeEnabled ||
                   Host::Current().CallBack(tool->computeEnabled, tool->computeEnabledData);
    });
}

std::vector<std::string> HostTools::Leaks() const {
    std::vector<std::string> leaks;
    for (size_t i = 0; i < m_registered.size(); ++i) {
        if (!IsWithdrawn(m_registered[i])) {
            // Tools are numbered from 1 in registration order.
            leaks.push_back("tool " + std::to_string(i + 1) + " still holds its callbacks");
        }
    }
    // The default tool is left out of this check.
    if (m_active != &m_defaultTool && IsWithdrawn(m_active)) {
        leaks.emplace_back("the active tool was withdrawn");
    }
    return leaks;
}

void HostTools::ReportLeaks() {
    for (const std::string& leak : Leaks()) {
        Host::Current().NoteProtocolFault(leak);
    }
}

void HostTools::ReportToolBarLeaks() {
    for (const std::string& leak : m_bars.Leaks()) {
        Host::Current().NoteProtocolFault(leak);
    }
}

void HostTools::ForgetModuleTools() {
    // Nothing is read or called here, since the records' memory and code may already be gone.
    m_registered.clear();
    m_active = &m_defaultTool;
    m_activePersistent = true;
}

} // namespace standin
