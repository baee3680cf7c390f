/*
 * Plays the script's actions on a simulated host the way a user would. Each operation locates the
 * front document, page view, dialog or active tool through the Host. It drives them with clicks,
 * typing and mouse moves, then turns host errors and plug-in call outcomes into
 * ViewerActionFailure messages that quote the script's words. m_documents keeps the documents in
 * opening order and puts null in place of a closed one, so script indices stay stable.
 * m_alertsTaken and m_drawingPrinted mark how far alerts and drawing have been reported, so
 * TakeAlerts and PrintDrawing return only what is new. Page boxes are read from the PDF by
 * PageBoxes, both for printing and for locating the grip of a drag.
 */
#include "ViewerSession.h"

#include "HostErrors.h"
#include "HostWindows.h"
#include "PageBoxReader.h"
#include "ViewerDrag.h"
#include "ViewerDrawingText.h"
#include "ViewerPicture.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>

namespace standin {
namespace {

// Item numbers of the dialogs: Mac items, Windows control identifiers.
struct DialogItems {
    int apply;
    int field1;
    int region;
    int unit;
    int box;
    int fieldLayout;
};
// The labels of fields 1 to 4 in each dialog.
struct FieldLabels {
    int geometry[4];
    int trim[4];
};
#if GEOMETRY_FLAVOUR_WIN
// Fields 1 to 4 are consecutive items starting at field1: TypeIntoField uses field1 + field - 1,
// and PrintDialog uses field1 + field.
constexpr DialogItems kItems{1001, 1002, 1007, 1008, 1006, 1009};
// The two dialogs place their labels differently, so each dialog has its own label item for field
// 1 to 4.
constexpr FieldLabels kLabels{{1014, 1015, 1012, 1013}, {1012, 1013, 1014, 1015}};
#else
constexpr DialogItems kItems{1, 2, 6, 7, 13, 14};
constexpr FieldLabels kLabels{{8, 9, 10, 11}, {10, 11, 12, 13}};
#endif
const char* DialogTitle(ScriptDialog dialog) {
    return dialog == ScriptDialog::kGeometry ? "Page Geometry" : "Trim Box";
}

// Any list not named in the earlier cases, which leaves kRegion, falls to the default case.
int ListItem(ScriptList list) {
    switch (list) {
    case ScriptList::kBox:
        return kItems.box;
    case ScriptList::kUnit:
        return kItems.unit;
    case ScriptList::kFieldLayout:
        return kItems.fieldLayout;
    default:
        return kItems.region;
    }
}

using Box = PageRectangle;

// The order matches ScriptBox and the indices of PageBoxes, so a ScriptBox cast to size_t indexes
// all three.
const char* const kBoxNames[] = {"MediaBox", "CropBox", "TrimBox", "ArtBox", "BleedBox"};

bool ReadRect(QPDFObjectHandle dictionary, const char* key, Box* box) {
    return ReadRectangle(dictionary.getKey(std::string("/") + key), box);
}

// The page's boxes as the plug-in reads them: the media and crop boxes inherited, the trim box
// also from its private copy, the others falling back to the crop box.
std::array<Box, 5> PageBoxes(QPDFObjectHandle page) {
    // The media box is read first because the crop box falls back to it. Trim, art and bleed then
    // fall back to the crop box, so this order of steps is required.
    std::array<Box, 5> boxes{};
    boxes[0] = PageMediaBoxOf(page);
    if (!ReadRectangle(InheritedRectangle(page, "/CropBox"), &boxes[1])) {
        boxes[1] = boxes[0];
    }
    // The standard TrimBox wins. The private TALV_TrimBox is read only when the page has no
    // readable TrimBox.
    if (!ReadRect(page, "TrimBox", &boxes[2]) && !ReadRect(page, "TALV_TrimBox", &boxes[2])) {
        boxes[2] = boxes[1];
    }
    if (!ReadRect(page, "ArtBox", &boxes[3])) {
        boxes[3] = boxes[1];
    }
    if (!ReadRect(page, "BleedBox", &boxes[4])) {
        boxes[4] = boxes[1];
    }
    return boxes;
}

// The shortest decimal text that reads back as the same value, without an exponent; the largest
// and the smallest values take a few hundred digits.
std::string Number(double value) {
    // 400 bytes hold the fixed-notation text of any finite double, including the few hundred
    // digits needed by the largest and the smallest values.
    char text[400];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    const std::string number(text, written.ptr);
    // Negative zero prints as "-0" and is shown as "0". A value such as -0.5 keeps its sign.
    return number == "-0" ? "0" : number;
}

// The nearest fixed value, saturated at the ends of the range as the plug-in reads numbers.
ASFixed ToFixed(double value) {
    // The value is scaled by 65536 and rounded, so 612.5 becomes 40140800. Anything past the int32
    // range is clamped: 40000 would scale to about 2.6e9 and becomes INT32_MAX.
    const double scaled = std::round(value * 65536.0);
    return static_cast<ASFixed>(std::clamp(scaled, double{INT32_MIN}, double{INT32_MAX}));
}

// The host's message with the script's word quoted as the script's messages quote words,
// wherever the message names it: after its start or a blank, before its end or a colon.
std::string WithWordQuoted(std::string text, const std::string& word) {
    if (word.empty()) {
        return text;
    }
    const std::string quoted = QuoteScriptWord(word);
    // A match counts only as a whole word: at the start or after a blank, and at the end or before
    // a colon. For example, with word a.pdf, "cannot open a.pdf: x" becomes "cannot open "a.pdf":
    // x". A match inside another word, such as "xa.pdf", is skipped one byte at a time. After a
    // replacement the search resumes past the quoted text, so the word inside the quotes is not
    // matched again.
    size_t at = text.find(word);
    while (at != std::string::npos) {
        const size_t end = at + word.size();
        if ((at == 0 || text[at - 1] == ' ') && (end == text.size() || text[end] == ':')) {
            text.replace(at, word.size(), quoted);
            at += quoted.size();
        } else {
            ++at;
        }
        at = text.find(word, at);
    }
    return text;
}

// The reason a file that could not be read gives when it is no PDF file: empty, or without the
// "%PDF-" header in the first 1024 bytes, where readers look for it; the reader's reason stays in
// parentheses. Other files keep the reader's reason.
std::string NotAPdfFileReason(const std::string& path, const std::string& readerReason) {
    // A file that cannot be opened keeps the reader's reason, because nothing more can be learned
    // from it.
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        return readerReason;
    }
    char head[1024];
    file.read(head, sizeof head);
    const std::string start(head, static_cast<size_t>(file.gcount()));
    // A short file leaves the stream failed but not bad, and gcount still gives the bytes that
    // were read. Only a hard read error stops the empty-file verdict.
    if (!file.bad() && start.empty()) {
        return "not a PDF file: the file is empty";
    }
    // A header anywhere in the first 1024 bytes means the file is PDF-like, so the reader's damage
    // reason stands.
    if (file.bad() || start.find("%PDF-") != std::string::npos) {
        return readerReason;
    }
    return "not a PDF file: it has no \"%PDF-\" header (" + readerReason + ")";
}

// A reason without the file's name, for an action that names the file itself: a leading
// "cannot write PATH: ", "cannot read PATH: " or "PATH: " goes, a leading "PATH (PLACE): " (how
// libqpdf places a problem in a file) becomes "PLACE: ", and a trailing ": PATH" goes.
std::string WithoutFileNamed(std::string reason, const std::string& path) {
    // The longer "cannot write/read PATH: " prefixes are tried before the bare "PATH: ", so the
    // whole prefix is removed.
    for (const std::string& leading :
         {"cannot write " + path + ": ", "cannot read " + path + ": ", path + ": "}) {
        if (reason.compare(0, leading.size(), leading) == 0) {
            reason.erase(0, leading.size());
            return reason;
        }
    }
    const std::string placed = path + " (";
    const size_t placeEnd = reason.find("): ", placed.size());
    // With path a.pdf, "a.pdf (offset 12): bad xref" becomes "offset 12: bad xref". The substring
    // before the ")" is kept, followed by the text from the colon on.
    if (reason.compare(0, placed.size(), placed) == 0 && placeEnd != std::string::npos) {
        return reason.substr(placed.size(), placeEnd - placed.size()) + reason.substr(placeEnd + 1);
    }
    const std::string trailing = ": " + path;
    // The strict ">" keeps a reason that is nothing but ": PATH" as it is, so it never becomes
    // empty.
    if (reason.size() > trailing.size() &&
        reason.compare(reason.size() - trailing.size(), trailing.size(), trailing) == 0) {
        reason.erase(reason.size() - trailing.size());
    }
    return reason;
}

// Runs a step of the viewer that may throw its own HostError, as a failed action; `word` is the
// script's word that the step works on, quoted wherever the message repeats it.
template <typename Step>
auto Viewer(const std::string& action, Step step, const std::string& word = "") {
    // The step's result is returned unchanged. Only HostError is converted; any other exception
    // passes through.
    try {
        return step();
    } catch (const HostError& e) {
        throw ViewerActionFailure(action + ": " + WithWordQuoted(e.what(), word));
    }
}

// The tool types that edit page boxes.
const char kTrimToolType[] = "TALV:QUIV_TrimTool";
// kScriptBoxWords follows the ScriptBox order, so an entry of the geometry dialog's box list maps
// straight to a ScriptBox.
const char kGeometryToolType[] = "TALV:QUIV_GeomTool";
const char* const kScriptBoxWords[] = {"media", "crop", "trim", "art", "bleed"};

} // namespace

// Any outcome kind other than a host error or an exception counts as returned. The host's error
// text is added only while a Host exists.
void RequireReturned(const PluginCallOutcome& outcome, const std::string& action) {
    if (outcome.kind == PluginCallOutcome::kHostError) {
        const std::string text =
            Host::Exists() ? ": " + Host::Current().Resources().ErrorText(outcome.error) : "";
        throw ViewerActionFailure(action + ": the plug-in raised host error " +
                                  HostErrorNumberText(outcome.error) + text);
    }
    if (outcome.kind == PluginCallOutcome::kException) {
        throw ViewerActionFailure(action + ": the plug-in let an exception out");
    }
}

// The count starts at the alerts already present when the session is made, so TakeAlerts never
// reports those.
ViewerSession::ViewerSession(Host& host, const std::string& modulePath)
    : m_host(host), m_input(modulePath), m_alertsTaken(host.Viewer().Alerts().size()) {}

AVDoc* ViewerSession::FrontDocument() const {
    AVDoc* document = m_host.PageViews().Docs().Active();
    if (!document) {
        throw ViewerActionFailure("no document is open");
    }
    return document;
}

AVPageViewObj& ViewerSession::FrontView() const {
    AVPageViewObj& view = FrontDocument()->pageView;
    // A document with no page in view cannot be zoomed, dragged or pictured, so those actions fail
    // here first.
    if (!view.page) {
        throw ViewerActionFailure("the front document has no page in view");
    }
    return view;
}

AVWindow* ViewerSession::ShownDialog(ScriptDialog dialog) const {
    AVWindow* window = m_input.Find(m_host, DialogTitle(dialog));
    // A dialog that exists but is hidden counts as not shown, the same as one never made.
    if (!window || !window->visible) {
        throw ViewerActionFailure(std::string("the \"") + DialogTitle(dialog) +
                                  "\" dialog is not shown");
    }
    return window;
}

void ViewerSession::RequireActive(AVWindow* window, int item) const {
    if (!m_input.ItemActive(window, item)) {
        throw ViewerActionFailure("the dialog's fields are inactive");
    }
}

void ViewerSession::RequireBoxTool(const AVPageViewObj& view, ScriptBox box) {
    // The layout is checked before the tool, so a drag in another layout fails with this message
    // whichever tool is active.
    if (view.layout != static_cast<int16_t>(ScriptLayout::kSinglePage)) {
        throw ViewerActionFailure("the box tools take drags in the single page layout only");
    }
    AVTool* tool = m_host.Tools().ActiveTool();
    ASAtom type = 0;
    // The tool's type is asked through CallPlugin, so a plug-in error or exception is reported.
    // When there is no tool or no getType callback, the type is 0.
    RequireReturned(m_host.CallPlugin([&] {
        type = tool && tool->getType ? m_host.CallBack(tool->getType, tool) : 0;
    }),
                    "asking the active tool's type");
    const char* name = m_host.Atoms().ToString(type);
    const std::string typeName = name ? name : "";
    // The trim tool, and a geometry tool whose dialog is missing or has no valid selection, are
    // taken to edit the trim box.
    ScriptBox edited = ScriptBox::kTrim;
    if (typeName == kGeometryToolType) {
        // The geometry tool edits the box chosen in its dialog.
        AVWindow* dialog = m_input.Find(m_host, DialogTitle(ScriptDialog::kGeometry));
        const int entry = dialog ? m_input.SelectedEntry(dialog, kItems.box) : -1;
        if (entry >= 0 && entry < static_cast<int>(std::size(kScriptBoxWords))) {
            edited = static_cast<ScriptBox>(entry);
        }
    } else if (typeName != kTrimToolType) {
        throw ViewerActionFailure("no box tool is active");
    }
    if (box != edited) {
        // For example, dragging the art box while the geometry dialog has the crop box chosen
        // fails with "the geometry tool is not active on the art box".
        throw ViewerActionFailure(box == ScriptBox::kTrim
                                      ? std::string("the trim tool is not active")
                                      : std::string("the geometry tool is not active on the ") +
                                            kScriptBoxWords[static_cast<size_t>(box)] + " box");
    }
}

void ViewerSession::OpenDocument(const std::string& path) {
    PluginCallOutcome outcome;
    const std::string quoted = QuoteScriptWord(path);
    AVDoc* document = nullptr;
    try {
        // A HostError from the host itself is caught here. The plug-in's outcome while opening
        // comes back through `outcome` and is checked last.
        document = m_host.PageViews().OpenFile(path, &outcome);
    } catch (const HostError& e) {
        std::string reason = WithoutFileNamed(e.what(), path);
        // Only a damaged-file error is checked against the file's header. Every other error keeps
        // its reason.
        if (e.Error() == kHostErrorDamagedFile) {
            reason = NotAPdfFileReason(path, reason);
        }
        throw ViewerActionFailure("cannot open " + quoted + ": " + WithWordQuoted(reason, path));
    }
    // The document is recorded before the plug-in outcome is checked. A document that opened keeps
    // its opening-order index even if this action then fails.
    m_documents.push_back(document);
    const int repairs = m_host.Documents().Of(document->pdDoc).RepairsAtOpen().count;
    // Repairs go to standard error as a warning. They neither fail the action nor touch the
    // script's printed output.
    if (repairs > 0) {
        std::fprintf(stderr, "viewer: warning: %s is damaged; opened with %d repair%s\n",
                     quoted.c_str(), repairs, repairs == 1 ? "" : "s");
    }
    RequireReturned(outcome, "opening " + quoted);
}

void ViewerSession::BringDocumentToFront(int document) {
    // A closed document is null here. The message counts from one, so document 0 gives "document 1
    // is not open".
    if (document < 0 || document >= static_cast<int>(m_documents.size()) ||
        !m_documents[static_cast<size_t>(document)]) {
        throw ViewerActionFailure("document " + std::to_string(document + 1) + " is not open");
    }
    RequireReturned(m_host.PageViews().BringToFront(m_documents[static_cast<size_t>(document)]),
                    "bringing the document to the front");
}

void ViewerSession::SetLayout(ScriptLayout layout) {
    AVDoc* document = FrontDocument();
    // Viewer turns the host's own HostError into a failure, and RequireReturned then checks the
    // plug-in outcome that the call returned.
    RequireReturned(Viewer("cannot change the layout",
                           [&] {
                               return m_host.PageViews().SetLayout(&document->pageView,
                                                                   static_cast<int16_t>(layout));
                           }),
                    "changing the layout");
}

void ViewerSession::TurnToPage(int page) {
    AVDoc* document = FrontDocument();
    RequireReturned(Viewer("cannot turn to page " + std::to_string(page + 1),
                           [&] { return m_host.PageViews().GoToPage(&document->pageView, page); }),
                    "turning the page");
}

void ViewerSession::Zoom(bool fit, double factor) {
    AVPageViewObj& view = FrontView();
    // When fit is set, the factor is ignored and FitZoom computes the zoom from the view.
    const double zoom = fit ? FitZoom(view) : factor;
    RequireReturned(Viewer("cannot zoom", [&] { return m_host.PageViews().SetZoom(&view, zoom); }),
                    "zooming");
}

void ViewerSession::PressToolButton(const std::string& name) {
    const std::string quoted = QuoteScriptWord(name);
    AVToolButtonObj* button = m_host.Tools().Bars().FindButton(name);
    if (!button) {
        throw ViewerActionFailure("there is no tool button " + quoted);
    }
    ToolButtonClick click;
    // The plug-in outcome is checked before the enabled flag, so a plug-in failure is reported
    // even for a disabled button.
    RequireReturned(m_host.Tools().Bars().Click(button, &click), "pressing " + quoted);
    if (!click.enabled) {
        throw ViewerActionFailure("the tool button " + quoted + " is disabled");
    }
}

void ViewerSession::ChooseMenuItem(const std::string& name) {
    const std::string quoted = QuoteScriptWord(name);
    const MenuChoice choice = m_host.Menus().Choose(name);
    if (!choice.found) {
        throw ViewerActionFailure("there is no menu item " + quoted);
    }
    // The checks run in a fixed order: not found, then plug-in failure, then disabled. That order
    // decides which message a failing choice gets.
    if (choice.hostError != 0 || choice.exception) {
        throw ViewerActionFailure("choosing " + quoted + ": the plug-in failed");
    }
    if (!choice.enabled) {
        throw ViewerActionFailure("the menu item " + quoted + " is disabled");
    }
}

void ViewerSession::PickListEntry(ScriptDialog dialog, ScriptList list, int entry) {
    AVWindow* window = ShownDialog(dialog);
    RequireActive(window, ListItem(list));
    RequireReturned(m_input.PickEntry(m_host, window, ListItem(list), entry), "picking an entry");
}

void ViewerSession::TypeIntoField(ScriptDialog dialog, int field, const std::string& text) {
    AVWindow* window = ShownDialog(dialog);
    // Field numbers 1 to 4 map to consecutive items. On the Mac, for example, field 3 is item 4.
    RequireActive(window, kItems.field1 + field - 1);
    RequireReturned(m_input.TypeText(m_host, window, kItems.field1 + field - 1, text), "typing");
}

void ViewerSession::PressApply(ScriptDialog dialog) {
    AVWindow* window = ShownDialog(dialog);
    RequireActive(window, kItems.apply);
    RequireReturned(m_input.Click(m_host, window, kItems.apply), "pressing Apply");
}

void ViewerSession::CloseDialog(ScriptDialog dialog) {
    AVWindow* window = ShownDialog(dialog);
    RequireReturned(m_host.Windows().Close(window, false), "closing the dialog");
}

void ViewerSession::PrintDialog(ScriptDialog dialog, std::ostream& out) {
    // Unlike the other dialog actions, this one does not fail for a missing dialog. It prints a
    // line such as "Trim Box dialog: not made".
    AVWindow* window = m_input.Find(m_host, DialogTitle(dialog));
    out << DialogTitle(dialog) << " dialog: ";
    if (!window) {
        out << "not made\n";
        return;
    }
    out << (window->visible ? "shown" : "hidden") << ", fields";
    const int* labels = dialog == ScriptDialog::kGeometry ? kLabels.geometry : kLabels.trim;
    for (int field = 0; field < 4; ++field) {
        std::string label = m_input.ItemText(window, labels[field]);
        // Leading blanks of the label are dropped. A label made only of blanks becomes empty.
        label.erase(0, label.find_first_not_of(' '));
        out << (field == 0 ? " " : ", ") << label << " \""
            << m_input.ItemText(window, kItems.field1 + field) << "\"";
    }
    out << "\n";
}

void ViewerSession::Drag(ScriptBox box, ScriptHandle handle, int dx, int dy) {
    AVPageViewObj& view = FrontView();
    RequireBoxTool(view, box);
    HostDocument& pdf = m_host.Documents().Of(view.document->pdDoc);
    // The box is re-read from the document on each call, so a second call after the drag sees the
    // box as the plug-in left it.
    const auto boxShown = [&] {
        const Box shown = Viewer("cannot drag", [&] {
            return PageBoxes(pdf.PageDictionary(view.page->number))[static_cast<size_t>(box)];
        });
        return ASFixedRect{ToFixed(shown[0]), ToFixed(shown[3]), ToFixed(shown[2]),
                           ToFixed(shown[1])};
    };
    const ASFixedRect rect = boxShown();
    // PlanDrag turns the grip of the on-screen box and the (dx, dy) offset into the press, probe
    // and release points.
    const DragPoints points = PlanDrag(PageRectToDevice(view, rect), handle, dx, dy);

    // The drawing recorded at each poll of the mouse tells what the tool showed at the press and
    // after the probe.
    const std::vector<DrawOp>& ops = m_host.PageViews().Drawing().Ops();
    // Drawing before this index belongs to earlier actions. Only what comes after it is matched to
    // this drag.
    const size_t pressed = ops.size();
    std::vector<size_t> polls;
    HostMouse& mouse = m_host.PageViews().Mouse();
    // The whole path is set before Click, so the tool's click handler finds it as it follows the
    // mouse.
    mouse.Press(points.press);
    mouse.MoveTo(points.probe);
    mouse.MoveTo(points.release);
    mouse.Release();
    // Each poll records how much has been drawn. polls[0] closes the drawing made at the press,
    // and polls[1] closes the drawing after the probe.
    mouse.WatchPolls([&] { polls.push_back(ops.size()); });
    bool handled = false;
    const PluginCallOutcome outcome =
        m_host.Tools().Click(&view, static_cast<AVDevCoord>(points.press.x),
                             static_cast<AVDevCoord>(points.press.y), 0, 1, &handled);
    // The watcher is removed right after Click, so later polls cannot append to this local vector
    // once it is gone.
    mouse.WatchPolls(nullptr);
    RequireReturned(outcome, "dragging");
    if (!handled) {
        throw ViewerActionFailure("the active tool took no drag here");
    }
    const auto guides = [&](size_t from, size_t to) {
        std::vector<DeviceRect> outlines;
        for (size_t at = from; at < to && at < ops.size(); ++at) {
            // Only inverted outlines in this view count as guide lines. Other drawing is ignored.
            if (ops[at].kind == DrawOp::kInvertRectOutline && ops[at].view == &view) {
                outlines.push_back(ops[at].rect);
            }
        }
        return outlines;
    };
    const int taken =
        polls.size() < 2 ? -1 : GuideSides(guides(pressed, polls[0]), guides(polls[0], polls[1]));
    if (taken < 0) {
        throw ViewerActionFailure("cannot tell which grip the plug-in took: its guide lines did "
                                  "not follow the mouse");
    }
    if (taken != GripSides(handle)) {
        throw ViewerActionFailure("the plug-in took the press as " + GripName(taken) + ", not " +
                                  GripName(GripSides(handle)));
    }
    // For a move, the box read again must be the first box shifted by the drag, converted from
    // device units to page units.
    if (handle == ScriptHandle::kInside) {
        double x = 0;
        double y = 0;
        DeviceMoveToPage(view, dx, dy, &x, &y);
        RequireMovedBy(rect, boxShown(), x, y);
    }
}

void ViewerSession::SaveFrontDocument(const std::string& path) {
    HostDocument& document = m_host.Documents().Of(FrontDocument()->pdDoc);
    try {
        document.Save(path);
    } catch (const HostError& e) {
        throw ViewerActionFailure("cannot save " + QuoteScriptWord(path) + ": " +
                                  WithWordQuoted(WithoutFileNamed(e.what(), path), path));
    }
    // Repairs found at open and since open are reported on standard error. They do not fail the
    // save.
    const std::string repairs =
        DescribeRepairs(document.RepairsAtOpen(), document.RepairsSinceOpen());
    if (!repairs.empty()) {
        std::fprintf(stderr, "viewer: warning: saved %s with %s\n", QuoteScriptWord(path).c_str(),
                     repairs.c_str());
    }
}

void ViewerSession::CloseFrontDocument() {
    AVDoc* document = FrontDocument();
    PDDoc* pdDoc = document->pdDoc;
    // Every entry holding this document is set to null before it closes, so the indices of other
    // documents stay valid.
    std::replace(m_documents.begin(), m_documents.end(), document, static_cast<AVDoc*>(nullptr));
    // The page view and the PDF are both closed before the outcome is checked, so the document is
    // gone even when the plug-in failed.
    const PluginCallOutcome outcome = m_host.PageViews().Close(document);
    m_host.Documents().Close(pdDoc);
    RequireReturned(outcome, "closing the document");
}

void ViewerSession::PrintActiveTool(std::ostream& out) {
    AVTool* tool = m_host.Tools().ActiveTool();
    ASAtom type = 0;
    RequireReturned(
        m_host.CallPlugin([&] { type = tool->getType ? m_host.CallBack(tool->getType, tool) : 0; }),
        "asking the active tool's type");
    const char* name = m_host.Atoms().ToString(type);
    out << "active tool: " << (name ? name : "(no type)")
        << (m_host.Tools().ActiveToolIsPersistent() ? ", persistent" : "") << "\n";
}

void ViewerSession::PrintDrawing(std::ostream& out) {
    const std::vector<DrawOp>& ops = m_host.PageViews().Drawing().Ops();
    // The std::min guards against drawing that has shrunk below the mark: then nothing is printed
    // and the mark is reset to the current size.
    for (size_t at = std::min(m_drawingPrinted, ops.size()); at < ops.size(); ++at) {
        out << DescribeDrawOp(ops[at]) << "\n";
    }
    m_drawingPrinted = ops.size();
}

void ViewerSession::WritePicture(const std::string& path) {
    AVPageViewObj& view = FrontView();
    try {
        WritePageViewPicture(view, m_host.PageViews().Drawing().Ops(), path, m_pictureSeconds);
    } catch (const HostError& e) {
        throw ViewerActionFailure("cannot write the picture " + QuoteScriptWord(path) + ": " +
                                  WithWordQuoted(WithoutFileNamed(e.what(), path), path));
    }
}

void ViewerSession::FailNextHostCall(int table, int selector, int32_t error) {
    m_host.FailNextCall(table, selector, error);
}

std::vector<std::string> ViewerSession::TakeAlerts() {
    const std::vector<HostAlert>& alerts = m_host.Viewer().Alerts();
    std::vector<std::string> texts;
    // This uses the same mark scheme as PrintDrawing, so each alert is returned exactly once.
    for (size_t at = std::min(m_alertsTaken, alerts.size()); at < alerts.size(); ++at) {
        texts.push_back(alerts[at].text);
    }
    m_alertsTaken = alerts.size();
    return texts;
}

void ViewerSession::PrintBoxes(std::ostream& out) {
    HostDocument& pdf = m_host.Documents().Of(FrontDocument()->pdDoc);
    for (int page = 0; page < pdf.PageCount(); ++page) {
        // The boxes are read page by page. If a host error occurs on a later page, the lines for
        // earlier pages are already in `out`, and the player still writes them before reporting
        // the failure.
        const std::array<Box, 5> boxes =
            Viewer("cannot print the boxes", [&] { return PageBoxes(pdf.PageDictionary(page)); });
        // Each page gives one line, such as "page 1: MediaBox [0 0 612 792] CropBox [...]", with
        // the five boxes in kBoxNames order.
        out << "page " << page + 1 << ":";
        for (size_t which = 0; which < boxes.size(); ++which) {
            out << " " << kBoxNames[which] << " [" << Number(boxes[which][0]) << " "
                << Number(boxes[which][1]) << " " << Number(boxes[which][2]) << " "
                << Number(boxes[which][3]) << "]";
        }
        out << "\n";
    }
}

} // namespace standin
