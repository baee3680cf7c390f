/*
 * Runs a floating dialog that shows one box of the front page (the type in m_boxType) as four
 * numeric fields, either width, height and the negated left and bottom edges, or the four edges,
 * in a chosen unit, and writes an edited box back to the current page or to a set of pages.
 * Notifications registered in Initialize and removed in UnregisterNotifications reload the fields
 * through LoadBoxFromPage, which also records the source document and which edges came back
 * clamped. Apply validates the text, turns it into 16.16 values in 64 bits through
 * GetRectFromTextFields and EdgesFromValues, and refuses clamped or out-of-range fields with an
 * alert that selects them. Otherwise it normalizes the box and writes it through ApplyBoxToPages.
 * m_box, m_shownText and m_clampedBox are shared state: the text last written into a field decides
 * whether that field keeps its stored exact value.
 */
#include "QUIV_EditDialog.h"

#include "QUIV_EditDialogTool.h"
#include "QUIV_FieldRange.h"
#include "QUIV_Plugin.h"
#include "QUIV_StrToFixed.h"
#include "QUIV_ToolSet.h"
#include "QUIV_Utils.h"

#include "XCHG_AVCalls.h"
#include "XCHG_AutoPDPage.h"
#include "XCHG_AutoResFileGuard.h"
#include "XCHG_Utils.h"

#include "PDFL_ASCalls.h"
#include "PDFL_CallbackBarrier.h"
#include "PDFL_CorCalls.h"
#include "PDFL_NoThrowHostCall.h"
#include "PDFL_PDCalls.h"

#include "HostTableGlobals.h"
#include "ProgressMonitor.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <utility>

#if GEOMETRY_FLAVOUR_MAC
#include "Carbon.h"
#endif

namespace {

// Passed with the method name to PDFL_CallbackBarrier by the two notification trampolines.
const char* const kClassName = "QUIV_EditDialog";
// Buffer size for reading or formatting one field's text, terminator included.
constexpr int kFieldTextSize = 32;
constexpr int kLayoutSinglePage = 1;
constexpr int16_t kPageChangedFlag = 0x02;
// Popup entry counts; PickedEntry rejects any selection at or beyond them.
constexpr int kUnitCount = 4;
constexpr int kApplyToCount = 4;

#if GEOMETRY_FLAVOUR_WIN
// Line break between the lines of an alert's text.
const char kLineSeparator[] = "\n";
#else
const char kLineSeparator[] = "\r";
#endif

// Field labels by layout (offsets, coordinates) for fields 1 to 4.
const int32_t kLabelStrings[2][4] = {{1031, 1033, 1034, 1035}, {1036, 1037, 1030, 1032}};

// Fields are numbered 1 to 4 and their items are taken as consecutive from QUIV_ItemField1, so
// field 3 is QUIV_ItemField1 + 2.
int16_t FieldItem(int field) {
    return static_cast<int16_t>(QUIV_ItemField1 + field - 1);
}

// Any layout other than kLayoutSinglePage makes the notification handlers hide the dialog.
bool IsSinglePage(AVPageViewObj* view) {
    return XCHG_AVPageViewGetLayoutMode(view) == kLayoutSinglePage;
}

// Null when no document is active; callers then treat the dialog as having no page.
AVPageViewObj* ActivePageView() {
    AVDoc* document = XCHG_AVAppGetActiveDoc();
    return document ? XCHG_AVDocGetPageView(document) : nullptr;
}

// A page other than the one in view: written directly, without stamp, visible-area rule or
// redraw.
void WriteBox(QUIV_BoxType box, PDPage* page, const ASFixedRect& rect) {
    // Every type not listed, the trim box included, goes to QUIV_SetTrimBox.
    switch (box) {
    case QUIV_MediaBoxType:
        PDFL_PDPageSetMediaBox(page, rect);
        break;
    case QUIV_CropBoxType:
        PDFL_PDPageSetCropBox(page, rect);
        break;
    case QUIV_ArtBoxType:
        QUIV_SetArtBox(page, rect);
        break;
    case QUIV_BleedBoxType:
        QUIV_SetBleedBox(page, rect);
        break;
    default:
        QUIV_SetTrimBox(page, rect);
        break;
    }
}

// The format with each "%s" replaced by the next of the words, in order; a "%s" beyond the words
// and every other character stay as they are.
std::string FillIn(const char* format, std::initializer_list<const char*> words) {
    // Example: FillIn("%s to %s %s", {"1", "2"}) gives "1 to 2 %s". A '%' just before the end is
    // copied, since at[1] is then the terminator.
    std::string text;
    auto word = words.begin();
    for (const char* at = format; *at; ++at) {
        if (at[0] == '%' && at[1] == 's' && word != words.end()) {
            text += *word++;
            ++at;
        } else {
            text += *at;
        }
    }
    return text;
}

// Registers the procedure as a host callback under this plugin's extension ID; each one made must
// be passed to DestroyCallback.
template <typename Procedure>
ASCallback CreateCallback(Procedure procedure) {
    return PDFL_ASCallbackCreateWithExtensionID(gExtensionID, reinterpret_cast<void*>(procedure));
}

// A null handle is left alone, and the handle is nulled after destruction, so a second call does
// nothing.
void DestroyCallback(ASCallback* callback) {
    if (*callback) {
        PDFL_ASCallbackDestroy(*callback);
        *callback = nullptr;
    }
}

} // namespace

// Starts on the trim box in points, this page only, offsets layout; m_active starts true, so on
// Windows a first SetActive(false) counts as a change.
QUIV_EditDialog::QUIV_EditDialog()
    : m_box(), m_boxType(QUIV_TrimBoxType), m_unit(QUIV_UnitPoints),
      m_applyTo(QUIV_ApplyToThisPage), m_coords(QUIV_CoordsOffsets), m_tool(nullptr),
      m_active(true), m_pageViewCallback(nullptr), m_frontDocCallback(nullptr),
      m_sourceDocument(nullptr), m_clampedBox() {}

QUIV_EditDialog::~QUIV_EditDialog() {
    // Destroy runs inside PDFL_NoThrowHostCall so that no exception leaves the destructor.
    PDFL_NoThrowHostCall("QUIV_EditDialog::Destroy", [this] { Destroy(); });
}

void QUIV_EditDialog::Initialize() {
    XCHG_Dialog::Initialize();
#if GEOMETRY_FLAVOUR_WIN
    char text[256];
    // On Windows the popups are filled from resource strings; the position of each entry is the
    // enum value that DoAction reads back and that SetPopupListSelection sets here.
    for (int32_t id = 1018; id <= 1021; ++id) {
        AppendPopupListItem(QUIV_ItemUnitList, XCHG_LoadString(id, text, sizeof text));
    }
    for (int32_t id = 1022; id <= 1025; ++id) {
        AppendPopupListItem(QUIV_ItemApplyToList, XCHG_LoadString(id, text, sizeof text));
    }
#endif
    SetPopupListSelection(QUIV_ItemUnitList, m_unit);
    SetPopupListSelection(QUIV_ItemApplyToList, m_applyTo);
    // The null checks keep a repeated Initialize from registering a notification twice; `this` is
    // the client data the static trampolines cast back.
    if (!m_frontDocCallback) {
        m_frontDocCallback = CreateCallback(&cb_Notification_AVAppFrontDocDidChange);
        XCHG_AVAppRegisterNotification(kAVAppFrontDocDidChange, gExtensionID, m_frontDocCallback,
                                       this);
    }
    if (!m_pageViewCallback) {
        m_pageViewCallback = CreateCallback(&cb_Notification_AVPageViewDidChange);
        XCHG_AVAppRegisterNotification(kAVPageViewDidChange, gExtensionID, m_pageViewCallback,
                                       this);
    }
}

// Unregistering passes the same callback, extension ID and client data as registration; the
// handles are then destroyed and nulled so Initialize can register again.
void QUIV_EditDialog::UnregisterNotifications() {
    if (m_frontDocCallback) {
        XCHG_AVAppUnregisterNotification(kAVAppFrontDocDidChange, gExtensionID, m_frontDocCallback,
                                         this);
        DestroyCallback(&m_frontDocCallback);
    }
    if (m_pageViewCallback) {
        XCHG_AVAppUnregisterNotification(kAVPageViewDidChange, gExtensionID, m_pageViewCallback,
                                         this);
        DestroyCallback(&m_pageViewCallback);
    }
}

bool QUIV_EditDialog::WillClose(int16_t quitting) {
    // Only a quitting value of 1 lets the window close; any other request hides it and hands the
    // tool back, and false keeps the window object.
    if (quitting == 1) {
        return true;
    }
    HideAndHandOver();
    return false;
}

void QUIV_EditDialog::DidActivate() {
#if GEOMETRY_FLAVOUR_MAC
    XCHG_AutoResFileGuard guard(ResourceFile());
    // Controls are reactivated only while the dialog is active, that is, while it has a page
    // loaded.
    if (m_active) {
        for (int16_t item = QUIV_ItemFirst; item <= QUIV_ItemLast; ++item) {
            ActivateControl(item);
        }
        XCHG_AVWindowBecomeKey(GetAVWindow());
    }
#endif
}

void QUIV_EditDialog::WillDeactivate() {
#if GEOMETRY_FLAVOUR_MAC
    XCHG_AutoResFileGuard guard(ResourceFile());
    for (int16_t item = QUIV_ItemFirst; item <= QUIV_ItemLast; ++item) {
        DeactivateControl(item);
    }
#endif
}

void QUIV_EditDialog::DidBecomeKey() {
    // Makes the dialog's tool current when the dialog gains focus while shown over an open
    // document, unless that tool is already active.
    if (WindowIsVisible() && XCHG_AVAppGetActiveDoc() && m_tool && !m_tool->IsActive()) {
        XCHG_AVAppSetActiveTool(m_tool->GetAVTool(), true);
    }
    XCHG_Dialog::DidBecomeKey();
#if GEOMETRY_FLAVOUR_MAC
    // On the Mac the box is reloaded every time the dialog becomes key.
    LoadBoxFromCurrentPage();
#endif
}

void QUIV_EditDialog::DidHide() {
    // With no document there is no tool to hand back and nothing drawn to erase.
    if (!XCHG_AVAppGetActiveDoc()) {
        return;
    }
    QUIV_Plugin::AssignActiveTool();
    // Erases the tool's drawing in every open document, whatever its layout.
    EnumerateDocuments(&EraseAllCallback);
}

void QUIV_EditDialog::KeyDown(int key, void* event) {
#if GEOMETRY_FLAVOUR_MAC
    constexpr int kEnter = 3;
    constexpr int kReturn = 13;
    // Enter or Return briefly highlights the Apply button so the press shows, then applies as if
    // it were clicked.
    if (key == kEnter || key == kReturn) {
        ControlRef apply = GetControlHandle(QUIV_ItemApply);
        UInt32 finalTicks = 0;
        if (apply) {
            HiliteControl(apply, 10);
            Delay(8, &finalTicks);
            HiliteControl(apply, 0);
        }
        DoAction(QUIV_ItemApply, 0);
        return;
    }
    // Other keys reach the text fields only when they are digits, '.', '-' or one of the listed
    // control codes; every other key is dropped.
    const bool editingKey = (key >= '0' && key <= '9') || key == '.' || key == '-' || key == 9 ||
                            (key >= 28 && key <= 31) || key == 127 || key == 8;
    if (editingKey) {
        XCHG_Dialog::KeyDown(key, event);
    }
#else
    (void)key;
    (void)event;
#endif
}

void QUIV_EditDialog::WillShow() {
    // Loads before drawing so the fields and the drawn box match the front page; then field 3, the
    // first in the fill order, gets its whole text selected.
    LoadBoxFromCurrentPage();
    EnumerateDocuments(&DrawAllCallback);
    SelectTextAreaText(FieldItem(3), 0, -1);
}

void QUIV_EditDialog::DoIdle() {
#if GEOMETRY_FLAVOUR_MAC
    // While inactive the dialog skips idle processing.
    if (m_active) {
        XCHG_Dialog::DoIdle();
    }
#endif
}

void QUIV_EditDialog::DoAction(int item, int) {
    if (item == QUIV_ItemApply) {
        AVPageViewObj* view = ActivePageView();
        PDPage* page = view ? XCHG_AVPageViewGetPage(view) : nullptr;
        // Apply writes only when the front page belongs to m_sourceDocument, the document the
        // fields were loaded from.
        if (!page || PDFL_PDPageGetDoc(page) != m_sourceDocument) {
            // The numbers belong to another document (or none): show the front one's instead.
            LoadBoxFromCurrentPage();
            return;
        }
        // Text that is not a number at all stops here; a number outside the range passes on and is
        // caught by inRange below.
        if (!ValidateTextAreas()) {
            return;
        }
        ASFixedRect box;
        bool fits[4];
        int64_t values[4];
        int64_t typed[4];
        // The box is filled even when values are refused, by falling back to stored values; fits
        // and typed feed only the alert.
        const bool inRange = GetRectFromTextFields(&box, fits, values, typed);
        bool clamped[4];
        ClampedFields(values, clamped);
        // Clamped fields are checked first, so when fields are both clamped and out of range only
        // the clamped ones are reported.
        if (std::find(clamped, clamped + 4, true) != clamped + 4) {
            RefuseClampedBox(clamped);
            return;
        }
        if (!inRange) {
            RefuseOutOfRange(fits, typed);
            return;
        }
        // Edges may be typed in either order; for example left 200 and right 50 become left 50 and
        // right 200, and the normalized box is what m_box keeps.
        if (box.left > box.right) {
            std::swap(box.left, box.right);
        }
        if (box.bottom > box.top) {
            std::swap(box.bottom, box.top);
        }
        m_box = box;
        ApplyBoxToPages(box, m_boxType, m_applyTo);
    } else if (item == QUIV_ItemApplyToList) {
        // A selection of -1 from PickedEntry leaves the setting unchanged.
        const int entry = PickedEntry(QUIV_ItemApplyToList, kApplyToCount);
        if (entry >= 0) {
            m_applyTo = static_cast<QUIV_ApplyToType>(entry);
        }
    } else if (item == QUIV_ItemUnitList) {
        const int entry = PickedEntry(QUIV_ItemUnitList, kUnitCount);
        if (entry >= 0) {
            SetUnits(static_cast<QUIV_UnitType>(entry));
        }
    }
}

// Gives -1 for no selection or for an entry at or beyond count.
int QUIV_EditDialog::PickedEntry(int16_t item, int count) {
    const int entry = GetPopupListSelection(item);
    return entry >= 0 && entry < count ? entry : -1;
}

void QUIV_EditDialog::Notification_AVAppFrontDocDidChange(AVDoc* document) {
    // A hidden dialog ignores changes; WillShow reloads from the front page when it is shown
    // again.
    if (!WindowIsVisible()) {
        return;
    }
    AVPageViewObj* view = document ? XCHG_AVDocGetPageView(document) : nullptr;
    // No document or view deactivates the dialog and blanks the fields; a layout other than single
    // page hides the dialog if it still exists.
    if (!view) {
        LoadBoxFromPage(nullptr);
    } else if (!IsSinglePage(view)) {
        if (IsAlive()) {
            HideAndHandOver();
        }
    } else {
        LoadBoxFromPage(XCHG_AVPageViewGetPage(view));
    }
}

void QUIV_EditDialog::Notification_AVPageViewDidChange(AVPageViewObj* view, int16_t flags) {
    if (!WindowIsVisible() || !view) {
        return;
    }
    // The same layout rule as the front-document handler: any layout other than single page hides
    // the dialog and hands the tool back.
    if (!IsSinglePage(view)) {
        if (IsAlive()) {
            HideAndHandOver();
        }
    } else if ((flags & kPageChangedFlag) && view == ActivePageView()) {
        // Only the front document's view: Apply writes to the front document.
        LoadBoxFromPage(XCHG_AVPageViewGetPage(view));
    }
}

void QUIV_EditDialog::SetBox(const ASFixedRect& box, QUIV_BoxType which) {
    // The box is shown only when it is the type this dialog edits; other types are ignored.
    if (IsAlive() && which == m_boxType) {
        SetBox(box);
    }
}

void QUIV_EditDialog::SetBox(const ASFixedRect& box) {
    // Compared bytewise; an unchanged box leaves the fields alone, so text still being typed is
    // not rewritten.
    if (std::memcmp(&box, &m_box, sizeof box) == 0) {
        return;
    }
    m_box = box;
    UpdateTextAreas(m_box);
}

void QUIV_EditDialog::LoadBoxFromPage(PDPage* page) {
    if (!IsAlive()) {
        return;
    }
    // With a page: activate, read the box and its clamped flags, snapshot the box in m_clampedBox
    // for ClampedEdges, and remember its document. Without one: deactivate and clear flags and
    // source; m_box stays, but the inactive dialog shows blank fields.
    if (page) {
        SetActive(true);
        QUIV_GetBox(m_boxType, page, &m_box, &m_clamped);
        m_clampedBox = m_box;
        m_sourceDocument = PDFL_PDPageGetDoc(page);
    } else {
        SetActive(false);
        m_clamped = QUIV_ClampedEdges{};
        m_sourceDocument = nullptr;
    }
    UpdateTextAreas(m_box);
}

void QUIV_EditDialog::LoadBoxFromCurrentPage() {
    AVPageViewObj* view = ActivePageView();
    LoadBoxFromPage(view ? XCHG_AVPageViewGetPage(view) : nullptr);
}

void QUIV_EditDialog::UpdateTextAreas(const ASFixedRect& box) {
    if (!IsAlive()) {
        return;
    }
    static const int kFieldOrder[4] = {3, 1, 4, 2};
    // An inactive dialog blanks each field and clears its record of shown text.
    if (!m_active) {
        for (int field : kFieldOrder) {
            SetTextAreaText(FieldItem(field), "");
            m_shownText[field - 1].clear();
        }
        return;
    }
    int64_t points[4];
    // Each field is formatted with the unit's decimal count, and the exact text written is kept in
    // m_shownText so that GetRectFromTextFields can tell an untouched field.
    FieldValuesInPoints(box, points);
    const int16_t decimals = QUIV_GetUnitInfo(m_unit).decimals;
    for (int field : kFieldOrder) {
        char text[kFieldTextSize];
        PDFL_ASFixedToCString(QUIV_ShownInUnit(points[field - 1], m_unit), text, sizeof text,
                              decimals);
        SetTextAreaText(FieldItem(field), text);
        m_shownText[field - 1] = text;
    }
}

// Example, offsets: left 10, bottom 20, right 110, top 220 give 100, 200, -10, -20; coordinates
// give 110, 220, 10, 20. Differences are taken in 64 bits because right - left can exceed the
// 32-bit range.
void QUIV_EditDialog::FieldValuesInPoints(const ASFixedRect& b, int64_t values[4]) const {
    if (m_coords == QUIV_CoordsOffsets) {
        values[0] = int64_t{b.right} - b.left;
        values[1] = int64_t{b.top} - b.bottom;
        values[2] = -int64_t{b.left};
        values[3] = -int64_t{b.bottom};
    } else {
        values[0] = b.right;
        values[1] = b.top;
        values[2] = b.left;
        values[3] = b.bottom;
    }
}

void QUIV_EditDialog::ReadField(int field, char* buffer, int size) {
    GetTextAreaText(FieldItem(field), buffer, size);
}

bool QUIV_EditDialog::EdgesFromValues(const int64_t values[4], ASFixedRect* out,
                                      bool fits[4]) const {
    // Edges in 64 bits; fits is indexed by the field that holds each edge's extent or position.
    int64_t right = values[0];
    int64_t top = values[1];
    int64_t left = values[2];
    int64_t bottom = values[3];
    // The inverse of FieldValuesInPoints: offsets 100, 200, -10, -20 give left 10, bottom 20,
    // right 110, top 220; out is written only when all four edges fit.
    if (m_coords == QUIV_CoordsOffsets) {
        left = -values[2];
        bottom = -values[3];
        right = values[0] + left;
        top = values[1] + bottom;
    }
    const int64_t edges[4] = {right, top, left, bottom};
    bool all = true;
    for (int field = 0; field < 4; ++field) {
        fits[field] = QUIV_FitsFixed(edges[field]);
        all = all && fits[field];
    }
    if (all) {
        *out = ASFixedRect{static_cast<ASFixed>(left), static_cast<ASFixed>(top),
                           static_cast<ASFixed>(right), static_cast<ASFixed>(bottom)};
    }
    return all;
}

bool QUIV_EditDialog::GetRectFromTextFields(ASFixedRect* out, bool fits[4], int64_t* used,
                                            int64_t* typed) {
    // A field still showing the text written into it keeps the stored box's exact value, so
    // that rounding for display never moves a box; a changed field is compared with the stored
    // value within the unit's tolerance. Values and edges are computed in 64 bits: a field whose
    // number or edge falls outside the 16.16 range is marked and falls back to its stored value.
    int64_t stored[4];
    FieldValuesInPoints(m_box, stored);
    int64_t values[4];
    std::copy(stored, stored + 4, values);
    const QUIV_UnitInfo& unit = QUIV_GetUnitInfo(m_unit);
    bool all = true;
    // Each value starts as the stored one; a field that is not a number keeps it, with fits left
    // true.
    for (int field = 1; field <= 4; ++field) {
        char text[kFieldTextSize];
        ReadField(field, text, sizeof text);
        int32_t typed = 0;
        fits[field - 1] = true;
        if (m_shownText[field - 1] == text) {
            continue;
        }
        // The field's number is kept in the local typed; the typed after the loop is the output
        // array.
        const QUIV_NumberReading reading = QUIV_ReadNumber(text, &typed);
        if (reading == QUIV_NumberOutOfRange) {
            fits[field - 1] = false;
            all = false;
        } else if (reading == QUIV_NumberRead) {
            const int64_t points =
                QUIV_TransformCoord(typed, stored[field - 1], unit.toPoints, unit.tolerance);
            fits[field - 1] = QUIV_FitsFixed(points);
            values[field - 1] = fits[field - 1] ? points : stored[field - 1];
            all = all && fits[field - 1];
        }
    }
    // The output typed gets the values after each field's own range fallback and before the edge
    // fallback below.
    if (typed) {
        std::copy(values, values + 4, typed);
    }
    bool edgeFits[4];
    if (EdgesFromValues(values, out, edgeFits)) {
        if (used) {
            std::copy(values, values + 4, used);
        }
        return all;
    }
    // An edge that falls outside names the fields it is made of that the user changed.
    const int partner[4] = {m_coords == QUIV_CoordsOffsets ? 2 : 0,
                            m_coords == QUIV_CoordsOffsets ? 3 : 1, 2, 3};
    // Example, offsets: a width that fits but pushes right past the range fails edge 0, so fields
    // 0 and 2 are checked, and each one the user changed is marked and reset to stored.
    for (int edge = 0; edge < 4; ++edge) {
        if (edgeFits[edge]) {
            continue;
        }
        for (int field : {edge, partner[edge]}) {
            if (values[field] != stored[field]) {
                fits[field] = false;
                values[field] = stored[field];
            }
        }
    }
    // The stored box always fits.
    if (!EdgesFromValues(values, out, edgeFits)) {
        // If reverting the changed fields is still not enough, every field goes back to the stored
        // box.
        std::copy(stored, stored + 4, values);
        EdgesFromValues(stored, out, edgeFits);
    }
    if (used) {
        std::copy(values, values + 4, used);
    }
    return false;
}

// Only QUIV_NotANumber counts as invalid here; an out-of-range number still counts as valid.
bool QUIV_EditDialog::ValidateTextAreas() {
    bool valid[4];
    bool allValid = true;
    for (int field = 1; field <= 4; ++field) {
        char text[kFieldTextSize];
        ReadField(field, text, sizeof text);
        int32_t value = 0;
        valid[field - 1] = QUIV_ReadNumber(text, &value) != QUIV_NotANumber;
        allValid = allValid && valid[field - 1];
    }
    if (allValid) {
        return true;
    }
    RefuseFields(valid);
    return false;
}

void QUIV_EditDialog::RefuseFields(const bool valid[4]) {
    // After the alert the dialog takes focus back and each invalid field is selected so it can be
    // typed over.
    ShowNumberEntryAlert(valid);
    XCHG_AVWindowBecomeKey(GetAVWindow());
    for (int field = 1; field <= 4; ++field) {
        if (!valid[field - 1]) {
            SelectTextAreaText(FieldItem(field), 0, -1);
        }
    }
}

void QUIV_EditDialog::ShowNumberEntryAlert(const bool valid[4]) {
    int invalid = 0;
    for (int field = 0; field < 4; ++field) {
        invalid += valid[field] ? 0 : 1;
    }
    if (invalid == 0) {
        return;
    }
    char head[256];
    // Two or more invalid fields choose the plural heading, then one label per invalid field
    // follows.
    XCHG_LoadString(invalid >= 2 ? 1044 : 1045, head, sizeof head);
    std::string text = std::string(head) + kLineSeparator + kLineSeparator;
    static const int16_t kLabelItems[4] = {QUIV_ItemLabel1, QUIV_ItemLabel2, QUIV_ItemLabel3,
                                           QUIV_ItemLabel4};
    for (int field = 0; field < 4; ++field) {
        if (!valid[field]) {
            text += GetFieldLabel(kLabelItems[field]);
            text += kLineSeparator;
        }
    }
    // The alert text is cut to at most 255 characters.
    text.resize(std::min<size_t>(text.size(), 255));
    XCHG_AVAlert(1, text.c_str(), "OK", nullptr, nullptr, true);
}

QUIV_ClampedEdges QUIV_EditDialog::ClampedEdges() const {
    // An edge counts as clamped only while it still equals the value it had when the flag was set;
    // applying a different value for it ends the flag.
    return QUIV_ClampedEdges{m_clamped.left && m_box.left == m_clampedBox.left,
                             m_clamped.top && m_box.top == m_clampedBox.top,
                             m_clamped.right && m_box.right == m_clampedBox.right,
                             m_clamped.bottom && m_box.bottom == m_clampedBox.bottom};
}

// A field counts as clamped when it is built from a clamped edge and its value still equals the
// stored one, that is, the user left it alone.
void QUIV_EditDialog::ClampedFields(const int64_t values[4], bool clamped[4]) const {
    const QUIV_ClampedEdges edges = ClampedEdges();
    // Offsets: width (right - left), height (top - bottom), X and Y offset (-left, -bottom);
    // coordinates: right, top, left, bottom.
    const bool offsets = m_coords == QUIV_CoordsOffsets;
    const bool fromClamped[4] = {edges.right || (offsets && edges.left),
                                 edges.top || (offsets && edges.bottom), edges.left, edges.bottom};
    int64_t stored[4];
    FieldValuesInPoints(m_box, stored);
    for (int field = 0; field < 4; ++field) {
        clamped[field] = fromClamped[field] && values[field] == stored[field];
    }
}

// Reads the fields as a box and carries the fields' clamped flags back to edges; m_box and
// m_clampedBox both become that box, so ClampedEdges keeps reporting those edges.
ASFixedRect QUIV_EditDialog::KeepFieldsAsBox() {
    ASFixedRect box;
    bool fits[4];
    int64_t values[4];
    GetRectFromTextFields(&box, fits, values, nullptr);
    bool clamped[4];
    ClampedFields(values, clamped);
    // Offsets make the right and top edges of two fields each.
    const bool offsets = m_coords == QUIV_CoordsOffsets;
    // Left comes from field 3 only; in offsets right also depends on field 3 (-left) and top on
    // field 4 (-bottom).
    m_clamped = QUIV_ClampedEdges{clamped[2], clamped[1] || (offsets && clamped[3]),
                                  clamped[0] || (offsets && clamped[2]), clamped[3]};
    m_box = box;
    m_clampedBox = box;
    return box;
}

// One fixed message whatever the count; the clamped fields are then selected.
void QUIV_EditDialog::RefuseClampedBox(const bool clamped[4]) {
    char text[256];
    XCHG_LoadString(1049, text, sizeof text);
    XCHG_AVAlert(1, text, "OK", nullptr, nullptr, true);
    XCHG_AVWindowBecomeKey(GetAVWindow());
    for (int field = 1; field <= 4; ++field) {
        if (clamped[field - 1]) {
            SelectTextAreaText(FieldItem(field), 0, -1);
        }
    }
}

void QUIV_EditDialog::RefuseOutOfRange(const bool fits[4], const int64_t values[4]) {
    ShowOutOfRangeAlert(fits, values);
    XCHG_AVWindowBecomeKey(GetAVWindow());
    for (int field = 1; field <= 4; ++field) {
        if (!fits[field - 1]) {
            SelectTextAreaText(FieldItem(field), 0, -1);
        }
    }
}

void QUIV_EditDialog::ShowOutOfRangeAlert(const bool fits[4], const int64_t values[4]) {
    int refused = 0;
    for (int field = 0; field < 4; ++field) {
        refused += fits[field] ? 0 : 1;
    }
    if (refused == 0) {
        return;
    }
    char head[256];
    XCHG_LoadString(refused >= 2 ? 1046 : 1047, head, sizeof head);
    char format[256];
    XCHG_LoadString(1048, format, sizeof format);
    char unitName[256];
    // The unit name is loaded at an offset by m_unit from the same base the Windows unit popup is
    // filled from.
    XCHG_LoadString(1018 + m_unit, unitName, sizeof unitName);
    std::string text = std::string(head) + kLineSeparator + kLineSeparator;
    static const int16_t kLabelItems[4] = {QUIV_ItemLabel1, QUIV_ItemLabel2, QUIV_ItemLabel3,
                                           QUIV_ItemLabel4};
    for (int field = 0; field < 4; ++field) {
        if (fits[field]) {
            continue;
        }
        // QUIV_GetFieldRange is given the field's index, the layout and all four values the alert
        // received.
        const QUIV_FieldRange range =
            QUIV_GetFieldRange(field, m_coords == QUIV_CoordsOffsets, values);
        char low[kFieldTextSize];
        char high[kFieldTextSize];
        QUIV_FormatFieldRange(range, m_unit, low, high, kFieldTextSize);
        // The format's %s places take, in order, the field label, the low and high limits and the
        // unit name.
        text += FillIn(format, {GetFieldLabel(kLabelItems[field]), low, high, unitName});
        text += kLineSeparator;
    }
    text.resize(std::min<size_t>(text.size(), 255));
    XCHG_AVAlert(1, text.c_str(), "OK", nullptr, nullptr, true);
}

const char* QUIV_EditDialog::GetFieldLabel(int16_t item) const {
    // A static buffer: each call overwrites the text of the last one, so callers copy it before
    // calling again; an item that is no label gives an empty string.
    static char label[256];
    static const int16_t kLabelItems[4] = {QUIV_ItemLabel1, QUIV_ItemLabel2, QUIV_ItemLabel3,
                                           QUIV_ItemLabel4};
    label[0] = '\0';
    for (int field = 0; field < 4; ++field) {
        if (kLabelItems[field] == item) {
            XCHG_LoadString(kLabelStrings[m_coords == QUIV_CoordsCoordinates][field], label,
                            sizeof label);
        }
    }
    return label;
}

void QUIV_EditDialog::SetUnits(QUIV_UnitType unit) {
    // Choosing the current unit does nothing.
    if (unit == m_unit) {
        return;
    }
    // The fields are read in the old unit before m_unit changes, then shown again in the new unit.
    const ASFixedRect box = KeepFieldsAsBox();
    m_unit = unit;
    UpdateTextAreas(box);
    SetPopupListSelection(QUIV_ItemUnitList, unit);
}

void QUIV_EditDialog::SetActive(bool active) {
#if GEOMETRY_FLAVOUR_WIN
    // On Windows controls change only on a real change; on the Mac they are always redone, hidden
    // and shown again.
    const bool change = active != m_active;
#else
    const bool change = true;
#endif
    if (change) {
        for (int16_t item = QUIV_ItemFirst; item <= QUIV_ItemLast; ++item) {
            if (active) {
                ActivateControl(item);
#if GEOMETRY_FLAVOUR_MAC
                HideControl(item);
                ShowControl(item);
#endif
            } else {
                DeactivateControl(item);
            }
        }
        XCHG_AVWindowSetWantsKey(GetAVWindow(), active);
        if (active) {
            XCHG_AVWindowBecomeKey(GetAVWindow());
        } else {
            XCHG_AVWindowResignKey(GetAVWindow());
        }
    }
    m_active = active;
}

void QUIV_EditDialog::ApplyBoxToPages(const ASFixedRect& box, QUIV_BoxType which,
                                      QUIV_ApplyToType applyTo) {
    // DoAction calls this only after checking that the front view has a page from
    // m_sourceDocument.
    AVDoc* document = XCHG_AVAppGetActiveDoc();
    PDDoc* pdDoc = XCHG_AVDocGetPDDoc(document);
    AVPageViewObj* view = XCHG_AVDocGetPageView(document);
    PDPage* currentPage = XCHG_AVPageViewGetPage(view);
    const int32_t current = PDFL_PDPageGetNumber(currentPage);
    const int32_t count = PDFL_PDDocGetNumPages(pdDoc);

    int32_t first = 0;
    int32_t end = count;
    int32_t step = 1;
    // Indices as PDFL_PDPageGetNumber gives them: with 5 pages and current index 2, this page
    // writes 2, even writes 1 and 3, odd writes 0, 2 and 4, and all writes 0 to 4.
    switch (applyTo) {
    case QUIV_ApplyToThisPage:
        first = current;
        end = current + 1;
        break;
    case QUIV_ApplyToEvenPages:
        first = 1;
        step = 2;
        break;
    case QUIV_ApplyToOddPages:
        step = 2;
        break;
    default:
        break;
    }

    void* monitorData = nullptr;
    auto* monitor =
        static_cast<AVProgressMonitorRecord*>(XCHG_AVAppGetDocProgressMonitor(&monitorData));
    if (monitor) {
        monitor->beginOperation(monitorData);
        monitor->setDuration(end - first, monitorData);
    }
    XCHG_AVPageViewBeginOperation(view);
    // The dialog is inactive while pages are written.
    SetActive(false);

    // Whatever ends the writing early, the dialog, the view and the monitor are given back
    // before the failure goes on.
    std::exception_ptr failure;
    try {
        for (int32_t i = first; i < end; i += step) {
            if (i == current) {
                // The current page goes through its tool with the view; any other page is acquired
                // and written by WriteBox.
                QUIV_ToolSet::GetTool(which)->SetRect(box, view);
            } else {
                // The acquired page is held for one iteration only.
                XCHG_AutoPDPage page;
                page = PDFL_PDDocAcquirePage(pdDoc, i);
                WriteBox(which, page.Get(), box);
            }
            if (monitor) {
                monitor->setCurrentValue(i - first + 1, monitorData);
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }

    // Restored in the reverse order they were taken, and before any failure is rethrown.
    SetActive(true);
    XCHG_AVPageViewEndOperation(view);
    if (monitor) {
        monitor->endOperation(monitorData);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    // The current page is reported changed only after every page was written without failure.
    PDFL_PDPageNotifyContentsDidChangeEx(currentPage, false);
}

void QUIV_EditDialog::HideAndHandOver() {
    // DidHide is called directly after hiding so that the tool is handed back and drawings erased.
    XCHG_AVWindowHide(GetAVWindow());
    DidHide();
}

bool QUIV_EditDialog::WindowIsVisible() const {
    return IsAlive() && XCHG_AVWindowIsVisible(GetAVWindow());
}

void QUIV_EditDialog::EnumerateDocuments(AVDocEnumProc procedure) {
    // The procedure is wrapped as a host callback for this enumeration only, with the dialog as
    // client data, then destroyed.
    auto callback = reinterpret_cast<AVDocEnumProc>(CreateCallback(procedure));
    XCHG_AVAppEnumDocs(callback, this);
    ASCallback created = reinterpret_cast<ASCallback>(callback);
    DestroyCallback(&created);
}

// Draws only in single-page views; returning true lets enumeration go on to the next document.
ASBool QUIV_EditDialog::DrawAllCallback(AVDoc* document, void* dialog) {
    auto* self = static_cast<QUIV_EditDialog*>(dialog);
    AVPageViewObj* view = XCHG_AVDocGetPageView(document);
    if (view && IsSinglePage(view) && self->m_tool) {
        self->m_tool->Draw(view);
    }
    return true;
}

ASBool QUIV_EditDialog::EraseAllCallback(AVDoc* document, void* dialog) {
    auto* self = static_cast<QUIV_EditDialog*>(dialog);
    AVPageViewObj* view = XCHG_AVDocGetPageView(document);
    if (view && self->m_tool) {
        self->m_tool->Erase(view);
    }
    return true;
}

void QUIV_EditDialog::cb_Notification_AVAppFrontDocDidChange(AVDoc* document, void* clientData) {
    // Casts the client data registered in Initialize back to the dialog and runs its handler
    // through PDFL_CallbackBarrier.
    auto* self = static_cast<QUIV_EditDialog*>(clientData);
    PDFL_CallbackBarrier(kClassName, "Notification_AVAppFrontDocDidChange",
                         [&] { self->Notification_AVAppFrontDocDidChange(document); });
}

void QUIV_EditDialog::cb_Notification_AVPageViewDidChange(AVPageViewObj* pageView, int16_t flags,
                                                          void* clientData) {
    // The same trampoline pattern for page-view changes, passing the view and its flags on.
    auto* self = static_cast<QUIV_EditDialog*>(clientData);
    PDFL_CallbackBarrier(kClassName, "Notification_AVPageViewDidChange",
                         [&] { self->Notification_AVPageViewDidChange(pageView, flags); });
}
