/*
 * Lets the viewer read and drive a plug-in's dialog items on either flavour. On Windows each query
 * or action goes through the function table from StandinWinDialogInputTable, with the window's
 * platformThing used as an HWND, and actions run inside host.CallPlugin. On the Mac an item is a
 * child of the window record's root control, counted from 1. There typing sets the text directly,
 * picking sets the control's value and then clicks, and a click becomes a mouse-down event through
 * host.Windows().
 */
#include "ViewerDialogInput.h"

#include "HostWindows.h"
#include "ViewerScriptPlayer.h"

#if GEOMETRY_FLAVOUR_WIN
#include "WinScriptedInput.h"
#else
#include "MacWindowRecords.h"
#include "MacWindows.h"
#endif

namespace standin {

#if GEOMETRY_FLAVOUR_WIN

// The module path is not used here; the table is fetched once and every call reads it through
// m_table.
ViewerDialogInput::ViewerDialogInput(const std::string& /*modulePath*/)
    : m_table(StandinWinDialogInputTable()) {}

const StandinWinDialogInput& ViewerDialogInput::Table() const {
    return *m_table;
}

// Returns the first live window whose text equals the title, or null when none does.
AVWindow* ViewerDialogInput::Find(Host& host, const std::string& title) const {
    for (AVWindow* window : host.Windows().LiveWindows()) {
        char text[256] = "";
        Table().getWindowText(static_cast<HWND>(window->platformThing), text, sizeof text);
        if (title == text) {
            return window;
        }
    }
    return nullptr;
}

std::string ViewerDialogInput::ItemText(AVWindow* window, int item) const {
    // Starts empty, so if the table writes nothing the item's text is "".
    char text[256] = "";
    Table().getItemText(static_cast<HWND>(window->platformThing), item, text, sizeof text);
    return text;
}

int ViewerDialogInput::SelectedEntry(AVWindow* window, int item) const {
    return Table().getSelection(static_cast<HWND>(window->platformThing), item);
}

bool ViewerDialogInput::ItemActive(AVWindow* window, int item) const {
    return Table().isItemEnabled(static_cast<HWND>(window->platformThing), item) != 0;
}

PluginCallOutcome ViewerDialogInput::TypeText(Host& host, AVWindow* window, int item,
                                              const std::string& text) const {
    const StandinWinDialogInput& table = Table();
    // The action runs inside host.CallPlugin, and its outcome is the one returned.
    return host.CallPlugin(
        [&] { table.typeText(static_cast<HWND>(window->platformThing), item, text.c_str()); });
}

PluginCallOutcome ViewerDialogInput::PickEntry(Host& host, AVWindow* window, int item,
                                               int entry) const {
    const StandinWinDialogInput& table = Table();
    return host.CallPlugin(
        [&] { table.pickEntry(static_cast<HWND>(window->platformThing), item, entry); });
}

PluginCallOutcome ViewerDialogInput::Click(Host& host, AVWindow* window, int item) const {
    const StandinWinDialogInput& table = Table();
    return host.CallPlugin(
        [&] { table.clickButton(static_cast<HWND>(window->platformThing), item); });
}

#else

namespace {

WindowRef PlatformWindow(AVWindow* window) {
    return static_cast<WindowRef>(window->platformThing);
}

// The control of a dialog item: its position among the root control's children.
ControlRef Control(AVWindow* window, int item) {
    // Throws ViewerActionFailure when the window has no record, has no root control, or the item
    // lies outside 1 to the number of children; for example, item 3 of a two-child root fails.
    WindowRef platform = PlatformWindow(window);
    if (!platform || !platform->root || item < 1 ||
        item > static_cast<int>(platform->root->children.size())) {
        throw ViewerActionFailure("the dialog has no item " + std::to_string(item));
    }
    return platform->root->children[static_cast<size_t>(item - 1)];
}

} // namespace

// The Mac flavour needs no setup.
ViewerDialogInput::ViewerDialogInput(const std::string&) {}

AVWindow* ViewerDialogInput::Find(Host& host, const std::string& title) const {
    for (AVWindow* window : host.Windows().LiveWindows()) {
        WindowRef platform = PlatformWindow(window);
        // Windows without a platform record are skipped.
        if (platform && platform->title == title) {
            return window;
        }
    }
    return nullptr;
}

std::string ViewerDialogInput::ItemText(AVWindow* window, int item) const {
    return Control(window, item)->text;
}

int ViewerDialogInput::SelectedEntry(AVWindow* window, int item) const {
    // The control's value counts from 1, with 0 for none, so 0 becomes -1 and 3 becomes entry 2.
    return Control(window, item)->value - 1;
}

bool ViewerDialogInput::ItemActive(AVWindow* window, int item) const {
    return Control(window, item)->active;
}

PluginCallOutcome ViewerDialogInput::TypeText(Host&, AVWindow* window, int item,
                                              const std::string& text) const {
    ControlRef control = Control(window, item);
    // Sets the text without calling the plug-in, puts the caret after the last character, and
    // returns an empty outcome.
    control->text = text;
    control->selectionStart = control->selectionEnd = static_cast<SInt16>(text.size());
    return PluginCallOutcome{};
}

PluginCallOutcome ViewerDialogInput::PickEntry(Host& host, AVWindow* window, int item,
                                               int entry) const {
    // Entry 0 is stored as value 1; the click that follows is what lets the plug-in see the
    // change.
    Control(window, item)->value = entry + 1;
    return Click(host, window, item);
}

PluginCallOutcome ViewerDialogInput::Click(Host& host, AVWindow* window, int item) const {
    const Rect& control = Control(window, item)->bounds;
    const Rect& frame = PlatformWindow(window)->bounds;
    EventRecord event{};
    event.what = 1; // mouse down
    // Aims at the control's middle in global coordinates: with a frame left of 100 and a control
    // from 10 to 30, h is 120. MouseDown then gets the point relative to the frame again.
    event.where.h = static_cast<SInt16>(frame.left + (control.left + control.right) / 2);
    event.where.v = static_cast<SInt16>(frame.top + (control.top + control.bottom) / 2);
    return host.Windows().MouseDown(window, event.where.h - frame.left, event.where.v - frame.top,
                                    &event);
}

#endif

} // namespace standin
