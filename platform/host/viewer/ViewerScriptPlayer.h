// Plays a parsed script: each command becomes one user action on the viewer. The viewer side is
// the ViewerScriptTarget; the player stops at the first action that fails and names its line.
#pragma once

#include "ViewerScript.h"

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace standin {

// Thrown by a target when an action cannot be done (no such button, the dialog is not open...).
class ViewerActionFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the script's user can do in the viewer. Each operation throws ViewerActionFailure when
// the viewer cannot do it.
class ViewerScriptTarget {
public:
    virtual ~ViewerScriptTarget() = default;

    // Opens the PDF file and makes it the front document.
    virtual void OpenDocument(const std::string& path) = 0;
    // Makes the document (zero-based, in the order opened) the front document.
    virtual void BringDocumentToFront(int document) = 0;
    // Changes the front document's page view.
    virtual void SetLayout(ScriptLayout layout) = 0;
    virtual void TurnToPage(int page) = 0;
    // Sets the zoom of the front page view; fit fits the page into the window.
    virtual void Zoom(bool fit, double factor) = 0;
    // Clicks a tool button or chooses a menu item, by host name.
    virtual void PressToolButton(const std::string& name) = 0;
    virtual void ChooseMenuItem(const std::string& name) = 0;
    // Works one of the plug-in's dialogs.
    virtual void PickListEntry(ScriptDialog dialog, ScriptList list, int entry) = 0;
    virtual void TypeIntoField(ScriptDialog dialog, int field, const std::string& text) = 0;
    virtual void PressApply(ScriptDialog dialog) = 0;
    virtual void CloseDialog(ScriptDialog dialog) = 0;
    // Writes whether the dialog is visible and the texts of its four fields.
    virtual void PrintDialog(ScriptDialog dialog, std::ostream& out) = 0;
    // Presses the mouse at the grip of the box as the front page view shows it, moves it by
    // (dx, dy) device units and releases it; fails when the press or the release lies beyond the
    // flavour's device coordinates, or when the tool takes the press as another grip.
    virtual void Drag(ScriptBox box, ScriptHandle handle, int dx, int dy) = 0;
    virtual void SaveFrontDocument(const std::string& path) = 0;
    // Writes the five boxes of every page of the front document.
    virtual void PrintBoxes(std::ostream& out) = 0;
    // Closes the front document without saving it; the one opened last before it comes to the
    // front.
    virtual void CloseFrontDocument() = 0;
    // Writes the type of the active tool.
    virtual void PrintActiveTool(std::ostream& out) = 0;
    // Writes what was drawn into the page views since the last time, with the colours.
    virtual void PrintDrawing(std::ostream& out) = 0;
    // Writes the front page view as a PNG picture.
    virtual void WritePicture(const std::string& path) = 0;
    // The next call of the host table's selector raises the host error instead of its work.
    virtual void FailNextHostCall(int table, int selector, int32_t error) = 0;
    // The texts of the alerts and notes that the plug-in showed since the last call.
    virtual std::vector<std::string> TakeAlerts() = 0;
};

// The alerts' texts as one line of a message: line breaks become blanks.
std::string AlertsMessage(const std::vector<std::string>& alerts);

// Plays the commands in order; lines printed by the script go to `out`, flushed after each
// action: a write that fails fails the action's line with the system's reason (errno, for an
// `out` over standard output). Returns normally when
// the script ends or reaches "quit"; throws ViewerScriptError naming the line of the first
// action that failed. An action that shows an alert fails with the alert's text unless the line
// before was "expect alert"; after that line, an action that shows none fails.
void PlayViewerScript(const std::vector<ScriptCommand>& commands, const std::string& source,
                      ViewerScriptTarget& target, std::ostream& out);

} // namespace standin
