// The viewer's script language: one user action per line, read completely and checked before
// anything is played. See ParseViewerScript for the lines it knows.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace standin {

// The two dialogs of the plug-in, as the script names them.
enum class ScriptDialog { kGeometry, kTrim };

// The page box, in the plug-in's order (media, crop, trim, art, bleed).
enum class ScriptBox { kMedia, kCrop, kTrim, kArt, kBleed };

// Where a drag grabs the box.
enum class ScriptHandle {
    kLeft,
    kRight,
    kTop,
    kBottom,
    kTopLeft,
    kTopRight,
    kBottomLeft,
    kBottomRight,
    kInside
};

// The page view's layout modes, with the host's numbers.
enum class ScriptLayout { kSinglePage = 1, kContinuous = 2, kFacing = 3 };

// The dialogs' lists; each entry is its zero-based position in the list.
enum class ScriptList { kBox, kUnit, kFieldLayout, kRegion };

struct OpenCommand {
    std::string path;
};
struct FrontCommand {
    int document; // zero-based, in the order opened
};
struct LayoutCommand {
    ScriptLayout layout;
};
struct PageCommand {
    int page; // zero-based
};
struct ZoomCommand {
    bool fit;      // the page's media box, as rotated, fits the window
    double factor; // when not fit: device units per point
};
struct ButtonCommand {
    std::string name; // host name of the tool button
};
struct MenuCommand {
    std::string name; // host name of the menu item
};
struct PickCommand {
    ScriptDialog dialog;
    ScriptList list;
    int entry;
};
struct TypeCommand {
    ScriptDialog dialog;
    int field; // 1 to 4
    std::string text;
};
struct ApplyCommand {
    ScriptDialog dialog;
    int region; // entry of the apply-to list: 0 this, 1 all, 2 even, 3 odd pages
};
struct CloseCommand {
    ScriptDialog dialog;
};
struct PrintDialogCommand {
    ScriptDialog dialog;
};
struct DragCommand {
    ScriptBox box;
    ScriptHandle handle;
    int dx; // device units, right positive
    int dy; // device units, down positive
};
struct SaveCommand {
    std::string path;
};
struct PrintBoxesCommand {};
struct CloseDocumentCommand {};
struct PrintToolCommand {};
struct PrintDrawingCommand {};
struct PictureCommand {
    std::string path;
};
struct QuitCommand {};
// The next action shows an alert: it fails without one, and the alert does not fail it.
struct ExpectAlertCommand {};
// Arms a host error for the next call of a host table's selector, wherever it comes from.
struct FailCommand {
    int table; // index of the host table
    int selector;
    int32_t error;
};

using ScriptAction =
    std::variant<OpenCommand, FrontCommand, LayoutCommand, PageCommand, ZoomCommand, ButtonCommand,
                 MenuCommand, PickCommand, TypeCommand, ApplyCommand, CloseCommand,
                 PrintDialogCommand, DragCommand, SaveCommand, PrintBoxesCommand,
                 CloseDocumentCommand, PrintToolCommand, PrintDrawingCommand, PictureCommand,
                 FailCommand, QuitCommand, ExpectAlertCommand>;

struct ScriptCommand {
    int line; // one-based line of the script
    ScriptAction action;
};

// A line that the script language does not accept, or a command that failed while playing. The
// message starts with the source and the line ("job.script:3: "); line 0 stands for the whole
// source, such as an option of the command line ("--save: ").
class ViewerScriptError : public std::runtime_error {
public:
    ViewerScriptError(const std::string& source, int line, const std::string& message);
    int Line() const { return m_line; }

private:
    int m_line;
};

// Reads a whole script, skipping a leading UTF-8 byte-order mark. `source` names it in messages;
// `documentsOpen` counts the documents open before the script starts (from the command line).
// Throws ViewerScriptError for the first line that is not accepted.
std::vector<ScriptCommand> ParseViewerScript(const std::string& text, const std::string& source,
                                             int documentsOpen);

// The word in double quotes for a message: at most its first 80 bytes, with control bytes,
// quotes and backslashes escaped.
std::string QuoteScriptWord(const std::string& word);

// The script's name of a dialog, "geometry" or "trim".
const char* ScriptDialogName(ScriptDialog dialog);

} // namespace standin
