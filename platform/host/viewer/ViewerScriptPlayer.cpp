#include "ViewerScriptPlayer.h"

#include <type_traits>

namespace standin {
namespace {

// Plays one command; true when the script ends here.
bool Play(const ScriptAction& action, ViewerScriptTarget& target, std::ostream& out) {
    return std::visit(
        [&](const auto& command) {
            using Command = std::decay_t<decltype(command)>;
            if constexpr (std::is_same_v<Command, OpenCommand>) {
                target.OpenDocument(command.path);
            } else if constexpr (std::is_same_v<Command, FrontCommand>) {
                target.BringDocumentToFront(command.document);
            } else if constexpr (std::is_same_v<Command, LayoutCommand>) {
                target.SetLayout(command.layout);
            } else if constexpr (std::is_same_v<Command, PageCommand>) {
                target.TurnToPage(command.page);
            } else if constexpr (std::is_same_v<Command, ZoomCommand>) {
                target.Zoom(command.fit, command.factor);
            } else if constexpr (std::is_same_v<Command, ButtonCommand>) {
                target.PressToolButton(command.name);
            } else if constexpr (std::is_same_v<Command, MenuCommand>) {
                target.ChooseMenuItem(command.name);
            } else if constexpr (std::is_same_v<Command, PickCommand>) {
                target.PickListEntry(command.dialog, command.list, command.entry);
            } else if constexpr (std::is_same_v<Command, TypeCommand>) {
                target.TypeIntoField(command.dialog, command.field, command.text);
            } else if constexpr (std::is_same_v<Command, ApplyCommand>) {
                target.PickListEntry(command.dialog, ScriptList::kRegion, command.region);
                target.PressApply(command.dialog);
            } else if constexpr (std::is_same_v<Command, CloseCommand>) {
                target.CloseDialog(command.dialog);
            } else if constexpr (std::is_same_v<Command, PrintDialogCommand>) {
                target.PrintDialog(command.dialog, out);
            } else if constexpr (std::is_same_v<Command, DragCommand>) {
                target.Drag(command.box, command.handle, command.dx, command.dy);
            } else if constexpr (std::is_same_v<Command, SaveCommand>) {
                target.SaveFrontDocument(command.path);
            } else if constexpr (std::is_same_v<Command, PrintBoxesCommand>) {
                target.PrintBoxes(out);
            } else if constexpr (std::is_same_v<Command, CloseDocumentCommand>) {
                target.CloseFrontDocument();
            } else if constexpr (std::is_same_v<Command, PrintToolCommand>) {
                target.PrintActiveTool(out);
            } else if constexpr (std::is_same_v<Command, PrintDrawingCommand>) {
                target.PrintDrawing(out);
            } else if constexpr (std::is_same_v<Command, PictureCommand>) {
                target.WritePicture(command.path);
            } else if constexpr (std::is_same_v<Command, FailCommand>) {
                target.FailNextHostCall(command.table, command.selector, command.error);
            } else {
                static_assert(std::is_same_v<Command, QuitCommand>);
                return true;
            }
            return false;
        },
        action);
}

} // namespace

void PlayViewerScript(const std::vector<ScriptCommand>& commands, const std::string& source,
                      ViewerScriptTarget& target, std::ostream& out) {
    for (const ScriptCommand& command : commands) {
        try {
            if (Play(command.action, target, out)) {
                return;
            }
        } catch (const ViewerActionFailure& failure) {
            throw ViewerScriptError(source, command.line, failure.what());
        }
    }
}

} // namespace standin
