/*
 * Holds every tool bar and tool button in owning vectors, so the pointers the plug-in gets stay
 * valid; a bar lists raw pointers to the buttons standing on it. The constructor builds the main
 * tool bar first and fills it with host-owned buttons, which Leaks never reports. Plug-in pointers
 * pass through CheckedBar or CheckedButton, which search those vectors. Destroying a button only
 * marks it and takes it off its bar. Click and IsMarked run the button's procedures inside
 * Host::CallPlugin.
 */
#include "HostToolBars.h"

#include "HostErrors.h"
#include "StandinHost.h"

#include <algorithm>

namespace standin {
namespace {

#if GEOMETRY_FLAVOUR_WIN
// The size that RegisterPosition demands of a position record under each geometry flavour.
constexpr int32_t kPositionRecordSize = 40;
#else
constexpr int32_t kPositionRecordSize = 48;
#endif

struct HostButton {
    const char* name;
    bool separator;
};

// The host's own buttons on its main tool bar, in order.
const HostButton kMainToolBarButtons[] = {
    {"Hand", false},
    {"Zoom", false},
    {"endToolsGroup", true},
    {"Find", false},
};

} // namespace

HostToolBars::HostToolBars() {
    // Pushed first, so MainToolBar, which returns the front, finds it.
    m_bars.push_back(std::make_unique<AVToolBarObj>());
    for (const HostButton& host : kMainToolBarButtons) {
        AVToolButtonObj* button = NewButton(host.name, nullptr, host.separator);
        // Marked so that Leaks, which lists buttons not destroyed, skips the host's own.
        button->hostOwned = true;
        AddButton(MainToolBar(), button, false, nullptr);
    }
}

AVToolBarObj* HostToolBars::NewToolBar(const char* name, const char* title) {
    if (!name || !*name || !title) {
        throw HostError(kHostErrorBadArgument, "tool bar without a name or title");
    }
    // FindToolBar skips empty names, so only named bars can clash; the main bar and fly-outs never
    // do.
    if (FindToolBar(name)) {
        throw HostError(kHostErrorBadArgument,
                        std::string("a tool bar named ") + name + " exists already");
    }
    auto bar = std::make_unique<AVToolBarObj>();
    bar->name = name;
    bar->title = title;
    m_bars.push_back(std::move(bar));
    if (Host::Current().Viewer().MajorVersion() == 6) {
        AddToolBarMenu(name, title);
    }
    return m_bars.back().get();
}

void HostToolBars::AddToolBarMenu(const std::string& name, const std::string& title) {
    HostMenus& menus = Host::Current().Menus();
    AVMenu* view = menus.FindMenu("View");
    // Without a View menu the bar is still made, just without its menu.
    if (!view) {
        return;
    }
    // For a bar named "Tools" with title "Tools", the submenu gets the item "Tools:Show" with the
    // text "Show Tools".
    AVMenu* submenu = menus.AddSubmenuItem(view, name, title, name + ":Menu");
    menus.AddItem(submenu, name + ":Show", "Show " + title);
}

AVToolBarObj* HostToolBars::FindToolBar(const std::string& name) const {
    for (const auto& bar : m_bars) {
        if (!bar->name.empty() && bar->name == name) {
            return bar.get();
        }
    }
    return nullptr;
}

AVToolBarObj* HostToolBars::NewFlyout() {
    auto bar = std::make_unique<AVToolBarObj>();
    bar->flyout = true;
    m_bars.push_back(std::move(bar));
    return m_bars.back().get();
}

AVToolButtonObj* HostToolBars::NewButton(const std::string& name, void* icon, bool separator) {
    auto button = std::make_unique<AVToolButtonObj>();
    button->name = name;
    button->icon = icon;
    button->separator = separator;
    m_buttons.push_back(std::move(button));
    return m_buttons.back().get();
}

void HostToolBars::TakeOffBar(AVToolButtonObj* button) {
    if (button->bar) {
        auto& buttons = button->bar->buttons;
        // Erase-remove drops every occurrence of the button from the bar's list.
        buttons.erase(std::remove(buttons.begin(), buttons.end(), button), buttons.end());
        button->bar = nullptr;
    }
}

void HostToolBars::DestroyButton(AVToolButtonObj* button) {
    // A live button still goes through CheckedButton, so a pointer the host never made is rejected
    // before anything changes.
    if (button && !button->destroyed) {
        CheckedButton(button);
    } else if (button) {
        // Destroyed buttons stay in m_buttons, so a second destroy of a real button can be told
        // apart from a stray pointer: only the first kind is noted as a protocol fault, and both
        // throw.
        const bool known = std::any_of(m_buttons.begin(), m_buttons.end(),
                                       [&](const auto& own) { return own.get() == button; });
        if (known) {
            Host::Current().NoteProtocolFault("tool button " + button->name + " destroyed twice");
        }
        throw HostError(kHostErrorBadObject, "tool button destroyed already");
    } else {
        throw HostError(kHostErrorBadArgument, "no tool button to destroy");
    }
    TakeOffBar(button);
    // The record is kept, not freed; this flag is what CheckedButton, FindButton and Leaks test.
    button->destroyed = true;
}

AVToolButtonObj* HostToolBars::ButtonByName(AVToolBarObj* bar, const std::string& name) const {
    for (AVToolButtonObj* button : CheckedBar(bar)->buttons) {
        if (button->name == name) {
            return button;
        }
    }
    return nullptr;
}

void HostToolBars::AddButton(AVToolBarObj* bar, AVToolButtonObj* button, bool before,
                             AVToolButtonObj* other) {
    CheckedBar(bar);
    CheckedButton(button);
    // Rejected up front because TakeOffBar would remove the neighbour itself, and find would then
    // miss it.
    if (other == button) {
        throw HostError(kHostErrorBadArgument, "a tool button placed beside itself");
    }
    if (other && CheckedButton(other)->bar != bar) {
        throw HostError(kHostErrorBadArgument, "the neighbour button is on another tool bar");
    }
    // Taken off first, so a move along the same bar is placed in the list without itself: on [A,
    // B, C], putting A after C gives [B, C, A].
    TakeOffBar(button);
    auto& buttons = bar->buttons;
    auto place = before ? buttons.begin() : buttons.end();
    if (other) {
        // other was checked to stand on this bar, so find lands on a real position and the
        // increment reaches end at most.
        place = std::find(buttons.begin(), buttons.end(), other);
        if (!before) {
            ++place;
        }
    }
    buttons.insert(place, button);
    button->bar = bar;
}

void HostToolBars::SetFlyout(AVToolButtonObj* anchor, AVToolBarObj* flyout) {
    CheckedButton(anchor);
    // Only a bar made by NewFlyout can hang from an anchor.
    if (!CheckedBar(flyout)->flyout) {
        throw HostError(kHostErrorBadArgument, "not a fly-out tool bar");
    }
    anchor->flyout = flyout;
}

bool HostToolBars::IsRoomFor(AVToolBarObj* bar, int16_t buttons, int16_t separators) const {
    CheckedBar(bar);
    // The counts are only checked to be non-negative; otherwise the answer is whatever SetRoom
    // last set.
    return m_room && buttons >= 0 && separators >= 0;
}

void HostToolBars::RegisterPosition(const char* name, ASBool flag,
                                    const AVToolBarPosition* position) {
    if (!name || !position) {
        throw HostError(kHostErrorBadArgument, "tool-bar position without a name or record");
    }
    // A record sized for the other flavour is rejected rather than copied.
    if (position->size != kPositionRecordSize) {
        throw HostError(kHostErrorBadArgument,
                        "tool-bar position record of size " + std::to_string(position->size));
    }
    // The record is copied, so the plug-in's own may go away afterwards.
    m_positions.push_back(ToolBarPositionRecord{name, flag, *position});
}

AVToolButtonObj* HostToolBars::CheckedButton(AVToolButtonObj* button) const {
    if (!button) {
        throw HostError(kHostErrorBadArgument, "no tool button");
    }
    const bool known = std::any_of(m_buttons.begin(), m_buttons.end(),
                                   [&](const auto& own) { return own.get() == button; });
    if (!known || button->destroyed) {
        throw HostError(kHostErrorBadObject, "not a live tool button");
    }
    return button;
}

AVToolBarObj* HostToolBars::CheckedBar(AVToolBarObj* bar) const {
    if (!bar) {
        throw HostError(kHostErrorBadArgument, "no tool bar");
    }
    const bool known = std::any_of(m_bars.begin(), m_bars.end(),
                                   [&](const auto& own) { return own.get() == bar; });
    if (!known) {
        throw HostError(kHostErrorBadObject, "not a tool bar");
    }
    return bar;
}

std::vector<std::string> HostToolBars::Layout(const AVToolBarObj* bar) const {
    std::vector<std::string> names;
    for (const AVToolButtonObj* button : bar->buttons) {
        names.push_back(button->name);
    }
    return names;
}

AVToolButtonObj* HostToolBars::FindButton(const std::string& name) const {
    for (const auto& button : m_buttons) {
        // Requiring a bar skips buttons that were made but never placed.
        if (!button->destroyed && button->bar && button->name == name) {
            return button.get();
        }
    }
    return nullptr;
}

PluginCallOutcome HostToolBars::Click(AVToolButtonObj* button, ToolButtonClick* click) {
    CheckedButton(button);
    ToolButtonClick done;
    Host& host = Host::Current();
    // Both procedures run in one plug-in call. Execute runs only when the button is enabled, and a
    // missing compute-enabled procedure counts as enabled.
    const PluginCallOutcome outcome = host.CallPlugin([&] {
        done.enabled = !button->computeEnabled ||
                       host.CallBack(button->computeEnabled, button->computeEnabledData);
        if (done.enabled && button->execute) {
            host.CallBack(button->execute, button->executeData);
            done.executed = true;
        }
    });
    // Copied even when the call did not return normally, so the flags, which both start false,
    // show how far it got.
    if (click) {
        *click = done;
    }
    return outcome;
}

bool HostToolBars::IsMarked(AVToolButtonObj* button) {
    CheckedButton(button);
    bool marked = false;
    Host& host = Host::Current();
    const PluginCallOutcome outcome = host.CallPlugin([&] {
        marked = button->computeMarked &&
                 host.CallBack(button->computeMarked, button->computeMarkedData);
    });
    // A marked answer counts only when the plug-in call returned normally.
    return outcome.kind == PluginCallOutcome::kReturned && marked;
}

std::vector<std::string> HostToolBars::Leaks() const {
    std::vector<std::string> leaks;
    for (const auto& button : m_buttons) {
        if (!button->hostOwned && !button->destroyed) {
            leaks.push_back("tool button " + button->name + " was not destroyed");
        }
    }
    return leaks;
}

} // namespace standin
