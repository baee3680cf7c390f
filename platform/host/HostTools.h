// The viewer's tools: the records that the plug-in registered (the host reads them in place, so
// a record whose callbacks were all cleared counts as withdrawn), the active tool with the
// persistence it was made active with, and the host's own default tool. Cursor, click and key
// events of the page view go to the active tool's callbacks.
#pragma once

#include "HostToolBars.h"

#include "AcroViewTypes.h"
#include "HostTypes.h"

#include <string>
#include <vector>

namespace standin {

struct PluginCallOutcome;

class HostTools {
public:
    HostTools();
    HostTools(const HostTools&) = delete;
    HostTools& operator=(const HostTools&) = delete;

    // Registering a record again keeps one entry. Throws HostError for a null record or one of
    // the wrong size for the flavour.
    void Register(AVTool* tool);
    // The registered records that are not withdrawn, in registration order.
    std::vector<AVTool*> Registered() const;
    // The tool registered with that type name, or null.
    AVTool* FindByType(const std::string& type) const;

    AVTool* DefaultTool() { return &m_defaultTool; }
    AVTool* ActiveTool() const { return m_active; }
    bool ActiveToolIsPersistent() const { return m_activePersistent; }

    // Deactivates the active tool and activates the new one, calling the plug-in directly (the
    // caller is a host function that the plug-in called, or runs under Host::CallPlugin). Making
    // the active tool active again only updates its persistence: neither callback runs, so a
    // tool is never told twice that it became active. Throws HostError for a null or unknown
    // tool.
    void SetActiveTool(AVTool* tool, bool persistent);
    // The tool's own answer; false when it gives none. Throws HostError for an unknown tool.
    bool IsPersistent(AVTool* tool) const;

    // Host-initiated: the same as SetActiveTool under a call into the plug-in of its own.
    PluginCallOutcome Activate(AVTool* tool, bool persistent);
    // Events of the page view for the active tool, each in a call into the plug-in of its own;
    // *handled (when given) takes the tool's answer.
    PluginCallOutcome AdjustCursor(AVPageViewObj* pageView, AVDevCoord x, AVDevCoord y,
                                   bool* handled = nullptr);
    PluginCallOutcome Click(AVPageViewObj* pageView, AVDevCoord x, AVDevCoord y, int16_t flags,
                            int16_t clickCount, bool* handled = nullptr);
    PluginCallOutcome KeyDown(uint16_t key, int16_t flags, bool* handled = nullptr);
    // The tool's compute-enabled callback with its client data; true when it has none.
    PluginCallOutcome ComputeEnabled(AVTool* tool, bool* enabled);

    // The tool bars and tool buttons.
    HostToolBars& Bars() { return m_bars; }
    const HostToolBars& Bars() const { return m_bars; }

    // What the plug-in left behind: registered tools that still hold callbacks, an active tool
    // that was withdrawn. Read it after the unload step, while the module is still loaded.
    std::vector<std::string> Leaks() const;
    // Notes the leaked tools as protocol faults of the host.
    void ReportLeaks();
    // Notes the leaked tool buttons and tool bars as protocol faults of the host; after the
    // module is closed, since its static objects destroy some of them.
    void ReportToolBarLeaks();
    // Forgets every registered record without reading it, and makes the default tool active
    // without calling anything: for the time after the module that holds the records is closed.
    void ForgetModuleTools();

private:
    bool IsKnown(const AVTool* tool) const;
    static bool IsWithdrawn(const AVTool* tool);
    template <typename Event>
    PluginCallOutcome SendToActive(Event event, bool* handled);

    HostToolBars m_bars;
    AVTool m_defaultTool;
    std::vector<AVTool*> m_registered;
    AVTool* m_active;
    bool m_activePersistent;
};

} // namespace standin
