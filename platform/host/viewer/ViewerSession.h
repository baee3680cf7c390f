// The stand-in viewer as the script's user sees it: documents with page views, tool buttons,
// menu items, the plug-in's dialogs and the mouse, each action run through the viewer's models
// the way the viewer would run it, with the plug-in's callbacks inside calls of their own.
#pragma once

#include "ViewerDialogInput.h"
#include "ViewerScriptPlayer.h"

#include "StandinHost.h"
#include "ViewerPictureChild.h"

#include <string>
#include <vector>

namespace standin {

class ViewerSession : public ViewerScriptTarget {
public:
    // `modulePath` names the loaded plug-in module, whose dialogs the session works.
    ViewerSession(Host& host, const std::string& modulePath);

    void OpenDocument(const std::string& path) override;
    void BringDocumentToFront(int document) override;
    void SetLayout(ScriptLayout layout) override;
    void TurnToPage(int page) override;
    void Zoom(bool fit, double factor) override;
    void PressToolButton(const std::string& name) override;
    void ChooseMenuItem(const std::string& name) override;
    void PickListEntry(ScriptDialog dialog, ScriptList list, int entry) override;
    void TypeIntoField(ScriptDialog dialog, int field, const std::string& text) override;
    void PressApply(ScriptDialog dialog) override;
    void CloseDialog(ScriptDialog dialog) override;
    void PrintDialog(ScriptDialog dialog, std::ostream& out) override;
    void Drag(ScriptBox box, ScriptHandle handle, int dx, int dy) override;
    void SaveFrontDocument(const std::string& path) override;
    void PrintBoxes(std::ostream& out) override;
    void CloseFrontDocument() override;
    void PrintActiveTool(std::ostream& out) override;
    void PrintDrawing(std::ostream& out) override;
    void WritePicture(const std::string& path) override;
    void FailNextHostCall(int table, int selector, int32_t error) override;
    std::vector<std::string> TakeAlerts() override;

    // The time limit of each picture's render, 1 to kMostPictureSeconds.
    void SetPictureSeconds(int seconds) { m_pictureSeconds = seconds; }

private:
    AVDoc* FrontDocument() const;
    // The front document's page view; fails with a message when it shows no page.
    AVPageViewObj& FrontView() const;
    // The dialog's window while it is shown; fails with a message otherwise.
    AVWindow* ShownDialog(ScriptDialog dialog) const;
    // Fails with a message when the dialog's item takes no input.
    void RequireActive(AVWindow* window, int item) const;
    // Fails with a message when no tool that edits the box is active in the view.
    void RequireBoxTool(const AVPageViewObj& view, ScriptBox box);

    Host& m_host;
    ViewerDialogInput m_input;
    std::vector<AVDoc*> m_documents; // in the order opened; null once closed
    size_t m_drawingPrinted = 0;     // drawing operations already printed
    size_t m_alertsTaken;            // alerts that TakeAlerts gave already
    int m_pictureSeconds = kDefaultPictureSeconds;
};

// Throws ViewerActionFailure with the text when the plug-in's callbacks did not return.
void RequireReturned(const PluginCallOutcome& outcome, const std::string& action);

} // namespace standin
