/*
 * Turns each parsed command into one call on a ViewerScriptTarget and writes out what it printed.
 * Each action prints into its own buffer, and that buffer reaches `out` in one flushed write.
 * After the write, the alerts the target collected are checked against an "expect alert" line
 * placed just before the action. Play maps a variant alternative to its target operation, and
 * WritePrinted turns a failed stream into a ViewerActionFailure. PlayViewerScript rethrows every
 * ViewerActionFailure as a ViewerScriptError that carries the command's script line.
 */
#include "ViewerScriptPlayer.h"

#include <cerrno>
#include <cstring>
#include <sstream>
#include <type_traits>

namespace standin {
namespace {

// Plays one command; true when the script ends here.
bool Play(const ScriptAction& action, ViewerScriptTarget& target, std::ostream& out) {
    // Every alternative needs its own branch. The static_assert in the last branch turns a new
    // ScriptAction alternative without a branch into a compile error, so it cannot silently act as
    // "quit".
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
                // The region entry is picked before Apply is pressed, so Apply works on the chosen
                // pages. If the pick fails, Apply is never pressed.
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
            } else if constexpr (std::is_same_v<Command, ExpectAlertCommand>) {
                // The player keeps the expectation for the next action.
            } else {
                static_assert(std::is_same_v<Command, QuitCommand>);
                return true;
            }
            return false;
        },
        action);
}

// Writes what an action printed and flushes it, so that a write that fails is told with the
// system's reason at the line that printed.
void WritePrinted(const std::string& printed, std::ostream& out) {
    if (printed.empty()) {
        return;
    }
    // Cleared first so that an errno left over from an earlier call is not reported as the reason
    // for this write.
    errno = 0;
    out << printed;
    out.flush();
    if (!out) {
        // Read at once, before building the message can change errno. A stream that fails without
        // setting errno gets the generic reason.
        const int reason = errno;
        throw ViewerActionFailure(
            "cannot write to standard output: " +
            std::string(reason != 0 ? std::strerror(reason) : "the output stream failed"));
    }
}

} // namespace

// Alerts are joined with "; ". Any run of CR and LF inside an alert becomes one blank, added only
// between text that does not already end in a blank. For example, {"Bad\r\nvalue", "Again\n"}
// gives "Bad value; Again", because a trailing line break adds nothing.
std::string AlertsMessage(const std::vector<std::string>& alerts) {
    std::string message;
    for (const std::string& alert : alerts) {
        if (!message.empty()) {
            message += "; ";
        }
        bool lineBreak = false;
        for (const char c : alert) {
            if (c == '\r' || c == '\n') {
                lineBreak = true;
                continue;
            }
            if (lineBreak && !message.empty() && message.back() != ' ') {
                message += ' ';
            }
            lineBreak = false;
            message += c;
        }
    }
    return message;
}

void PlayViewerScript(const std::vector<ScriptCommand>& commands, const std::string& source,
                      ViewerScriptTarget& target, std::ostream& out) {
    // The flag covers exactly the next action that is not an "expect alert" line. Two "expect
    // alert" lines in a row set it just once.
    bool alertExpected = false;
    for (const ScriptCommand& command : commands) {
        if (std::holds_alternative<ExpectAlertCommand>(command.action)) {
            alertExpected = true;
            continue;
        }
        // The buffer is per command, so a failing action's partial output can still be written
        // from the catch below.
        std::ostringstream printed;
        try {
            const bool quit = Play(command.action, target, printed);
            // The write happens inside the try, so a failed write is reported at this command's
            // line like any other failure. On "quit" the function returns before the alert check
            // below, so that action's alerts are not checked.
            WritePrinted(printed.str(), out);
            if (quit) {
                return;
            }
        } catch (const ViewerActionFailure& failure) {
            // What an action printed before it failed still comes out; the failure is told.
            if (!printed.str().empty() && out) {
                out << printed.str() << std::flush;
            }
            throw ViewerScriptError(source, command.line, failure.what());
        }
        // Taken after every action, so each alert is matched to the line that caused it. An action
        // that threw never reaches this point.
        const std::vector<std::string> alerts = target.TakeAlerts();
        if (alertExpected && alerts.empty()) {
            throw ViewerScriptError(source, command.line, "an alert was expected; none came");
        }
        if (!alertExpected && !alerts.empty()) {
            throw ViewerScriptError(source, command.line,
                                    "the plug-in's alert: " + AlertsMessage(alerts));
        }
        alertExpected = false;
    }
}

} // namespace standin
