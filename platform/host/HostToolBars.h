// The viewer's tool bars and tool buttons: the main tool bar with the host's own buttons (among
// them "endToolsGroup"), named tool bars made by the plug-in and found by name, fly-out tool bars
// hanging from an anchor button, and buttons with their name, icon, procedures, help text and
// place. Destroyed buttons stay known so that a second destroy is caught; what the plug-in made
// and did not destroy is listed by Leaks.
#pragma once

#include "AcroViewTypes.h"
#include "HostTypes.h"

#include <memory>
#include <string>
#include <vector>

struct AVToolButtonObj {
    std::string name;
    void* icon = nullptr;
    bool separator = false;
    bool hostOwned = false;
    bool destroyed = false;
    AVExecuteProc execute = nullptr;
    void* executeData = nullptr;
    AVComputeEnabledProc computeEnabled = nullptr;
    void* computeEnabledData = nullptr;
    AVComputeEnabledProc computeMarked = nullptr;
    void* computeMarkedData = nullptr;
    std::string helpText;
    AVToolBarObj* flyout = nullptr;
    AVToolBarObj* bar = nullptr; // the bar it stands on, or null
};

struct AVToolBarObj {
    std::string name; // empty for the main tool bar and fly-outs
    std::string title;
    bool flyout = false;
    std::vector<AVToolButtonObj*> buttons;
};

namespace standin {

struct PluginCallOutcome;

// What a click on a tool button did.
struct ToolButtonClick {
    bool enabled = false;
    bool executed = false;
};

// A registered default position of a tool bar.
struct ToolBarPositionRecord {
    std::string name;
    ASBool flag;
    AVToolBarPosition position;
};

class HostToolBars {
public:
    HostToolBars();
    HostToolBars(const HostToolBars&) = delete;
    HostToolBars& operator=(const HostToolBars&) = delete;

    AVToolBarObj* MainToolBar() { return m_bars.front().get(); }
    // On a host 6 the new tool bar also gets its menu: an item named like it in "View", whose
    // submenu holds the one item that shows the tool bar. Throws HostError for a missing name or
    // title, or a name that a tool bar has already.
    AVToolBarObj* NewToolBar(const char* name, const char* title);
    // Null when no tool bar has that name.
    AVToolBarObj* FindToolBar(const std::string& name) const;
    AVToolBarObj* NewFlyout();

    AVToolButtonObj* NewButton(const std::string& name, void* icon, bool separator);
    // Takes the button off its bar. A second destroy is a protocol fault and a host error.
    void DestroyButton(AVToolButtonObj* button);
    // The live button of that name on the bar, or null.
    AVToolButtonObj* ButtonByName(AVToolBarObj* bar, const std::string& name) const;
    // Before or after the other button; without one, at the start (before) or the end (after).
    // A button that stands on a bar moves.
    void AddButton(AVToolBarObj* bar, AVToolButtonObj* button, bool before, AVToolButtonObj* other);
    void SetFlyout(AVToolButtonObj* anchor, AVToolBarObj* flyout);

    // Whether every tool bar answers that it has room for more buttons (true at the start).
    void SetRoom(bool room) { m_room = room; }
    bool IsRoomFor(AVToolBarObj* bar, int16_t buttons, int16_t separators) const;

    // Throws HostError for a record of the wrong size for the flavour.
    void RegisterPosition(const char* name, ASBool flag, const AVToolBarPosition* position);
    const std::vector<ToolBarPositionRecord>& Positions() const { return m_positions; }

    // Throw HostError for a null, unknown or destroyed button or bar.
    AVToolButtonObj* CheckedButton(AVToolButtonObj* button) const;
    AVToolBarObj* CheckedBar(AVToolBarObj* bar) const;

    // The names of the live buttons on the bar, in order.
    std::vector<std::string> Layout(const AVToolBarObj* bar) const;
    // The live button of that name on any bar, fly-outs included, or null.
    AVToolButtonObj* FindButton(const std::string& name) const;
    // Runs the button's compute-enabled procedure and, when it answers true (or is missing),
    // its execute procedure, in a call into the plug-in of its own. Throws HostError for a
    // button that is not live.
    PluginCallOutcome Click(AVToolButtonObj* button, ToolButtonClick* click = nullptr);
    // Runs the compute-marked procedure; false when it has none or fails.
    bool IsMarked(AVToolButtonObj* button);

    // Buttons of the plug-in's that were not destroyed.
    std::vector<std::string> Leaks() const;

private:
    void AddToolBarMenu(const std::string& name, const std::string& title);
    void TakeOffBar(AVToolButtonObj* button);

    std::vector<std::unique_ptr<AVToolBarObj>> m_bars;
    std::vector<std::unique_ptr<AVToolButtonObj>> m_buttons;
    std::vector<ToolBarPositionRecord> m_positions;
    bool m_room = true;
};

} // namespace standin
