// The person's hands on the plug-in's dialogs: finding a dialog's window by its title, reading
// and typing the text of an item, picking a list entry and clicking an item. The viewer and the
// module share the operating-system stand-in: on the Mac the viewer reaches the dialogs' records
// through the window that the plug-in gave it and clicks through its window events; on Windows it
// uses the stand-in's input table.
#pragma once

#include "StandinHost.h"

#include "AcroViewTypes.h"

#include <string>

#if GEOMETRY_FLAVOUR_WIN
struct StandinWinDialogInput;
#endif

namespace standin {

class ViewerDialogInput {
public:
    explicit ViewerDialogInput(const std::string& modulePath);

    // The live window of the plug-in's dialog with that title, or null.
    AVWindow* Find(Host& host, const std::string& title) const;
    std::string ItemText(AVWindow* window, int item) const;
    // The zero-based entry chosen in a list item, -1 for none.
    int SelectedEntry(AVWindow* window, int item) const;
    // False when the plug-in made the item inactive (dimmed): it takes no typing or clicks.
    bool ItemActive(AVWindow* window, int item) const;
    // Replaces the item's text, as typing it would.
    PluginCallOutcome TypeText(Host& host, AVWindow* window, int item,
                               const std::string& text) const;
    PluginCallOutcome PickEntry(Host& host, AVWindow* window, int item, int entry) const;
    PluginCallOutcome Click(Host& host, AVWindow* window, int item) const;

private:
#if GEOMETRY_FLAVOUR_WIN
    const StandinWinDialogInput& Table() const;

    const StandinWinDialogInput* m_table;
#endif
};

} // namespace standin
