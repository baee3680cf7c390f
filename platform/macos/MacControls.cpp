/*
 * Keeps dialog controls as OpaqueControlRef records in a flat tree. Each create call goes through
 * AddControl, which appends the new control to its window's root control, and the root is made on
 * first need. Creation order is child order, and it sets the 1-based positions in the log, the
 * order in which focus cycles among edit-text controls, and hit testing, where the latest control
 * wins. Focus changes, clicks and keys go to one process-wide log as text such as "focus 2", which
 * the standin calls read and clear. Several calls first ask standin::ShouldFail whether to return
 * an error; drawing and idling only count.
 */
#include "MacControls.h"

#include "MacWindowRecords.h"
#include "StandInFaults.h"

#include <algorithm>

namespace {

using standin::MacControlKind;

constexpr ResType kControlResourceType = 0x434E544C; // 'CNTL'
constexpr ResType kMenuResourceType = 0x4D454E55;    // 'MENU'

// One log serves every window; it is made on first use and kept until cleared.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// When standin::ShouldFail returns true for name, its error goes into *status; callers return it
// before their other checks.
bool Armed(const char* name, OSStatus* status) {
    int32_t error = 0;
    if (!standin::ShouldFail(name, &error))
        return false;
    *status = error;
    return true;
}

// Gives the 1-based index among the parent's children: the third control created in a window is 3.
// It gives 0 for null, for a control without a parent, and for one its parent no longer lists.
int PositionOf(ControlRef control) {
    if (!control || !control->parent)
        return 0;
    const std::vector<ControlRef>& siblings = control->parent->children;
    auto found = std::find(siblings.begin(), siblings.end(), control);
    return found == siblings.end() ? 0 : static_cast<int>(found - siblings.begin()) + 1;
}

// Entries read like "click 3"; a cleared focus logs "focus 0".
void Record(const std::string& what, ControlRef control) {
    Log().push_back(what + " " + std::to_string(PositionOf(control)));
}

// Mac Roman takes one byte per unit, so twice the length plus one is more than enough. Characters
// that Mac Roman lacks become '?', the string is cut to the bytes written, and null text gives "".
std::string MacRomanOf(CFStringRef text) {
    if (!text)
        return std::string();
    CFIndex length = CFStringGetLength(text);
    std::string out(static_cast<size_t>(length) * 2 + 1, '\0');
    CFIndex used = 0;
    CFStringGetBytes(text, CFRangeMake(0, length), kCFStringEncodingMacRoman, '?', false,
                     reinterpret_cast<UInt8*>(&out[0]), static_cast<CFIndex>(out.size()), &used);
    out.resize(static_cast<size_t>(used));
    return out;
}

// The root is made once and then reused, so CreateRootControl and every create call share it.
ControlRef RootOf(WindowRef window) {
    if (!window->root) {
        window->root = new OpaqueControlRef;
        window->root->window = window;
    }
    return window->root;
}

// *out is cleared first, so a failed call leaves it null. The checks run in order: armed error,
// null window (errInvalidWindowRef), then null bounds or out (paramErr). made is written only on
// success, and callers pass it in as null so they can tell whether to fill in the rest.
OSStatus AddControl(const char* call, WindowRef window, const Rect* bounds, MacControlKind kind,
                    ControlRef* out, ControlRef* made) {
    if (out)
        *out = nullptr;
    OSStatus status = noErr;
    if (Armed(call, &status))
        return status;
    if (!window)
        return errInvalidWindowRef;
    if (!bounds || !out)
        return paramErr;
    auto* control = new OpaqueControlRef;
    control->window = window;
    control->parent = RootOf(window);
    control->kind = kind;
    control->bounds = *bounds;
    control->parent->children.push_back(control);
    *out = control;
    *made = control;
    return noErr;
}

// Only edit-text controls take keyboard focus, whether focus is set directly or reached by
// cycling.
bool CanTakeFocus(ControlRef control) {
    return control->kind == MacControlKind::EditText;
}

// Controls made from a 'CNTL' resource report the menu part; static text and any other kind report
// no part.
ControlPartCode PartOf(ControlRef control) {
    switch (control->kind) {
    case MacControlKind::PushButton:
        return kControlButtonPart;
    case MacControlKind::CheckBox:
        return kControlCheckBoxPart;
    case MacControlKind::RadioButton:
        return kControlRadioButtonPart;
    case MacControlKind::EditText:
        return kControlEditTextPart;
    case MacControlKind::Icon:
        return kControlIconPart;
    case MacControlKind::Picture:
        return kControlPicturePart;
    case MacControlKind::Resource:
        return kControlMenuPart;
    default:
        return kControlNoPart;
    }
}

// The rectangle is half-open: with left 10 and right 20, h = 10 is inside and h = 20 is not.
bool Contains(const Rect& r, Point p) {
    return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

// Starts from the focused control's index. With no focus, it starts just before the first control
// when going forward, or just after the last when going backward. Each control is tried once, the
// current one last. With three controls, focus on the first and step -1, ((0 - 1) % 3 + 3) % 3
// gives index 2. A root with no children makes no attempt and returns errCouldntSetFocus.
OSErr MoveFocus(WindowRef window, int step) {
    if (!window)
        return errInvalidWindowRef;
    if (!window->root)
        return errNoRootControl;
    const std::vector<ControlRef>& controls = window->root->children;
    const int count = static_cast<int>(controls.size());
    int start = PositionOf(window->focus) - 1;
    if (start < 0)
        start = step > 0 ? -1 : count;
    for (int i = 1; i <= count; ++i) {
        int index = ((start + step * i) % count + count) % count;
        if (CanTakeFocus(controls[index])) {
            window->focus = controls[index];
            Record("focus", window->focus);
            return noErr;
        }
    }
    return errCouldntSetFocus;
}

// Reads a big-endian field; false when it lies outside the resource.
bool ReadField(Handle h, SInt32 at, int width, SInt32* value) {
    // Fails before reading when at is negative or when at + width passes the handle's size.
    SInt32 size = GetHandleSize(h);
    if (at < 0 || at + width > size)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(*h);
    UInt32 v = 0;
    for (int i = 0; i < width; ++i)
        v = (v << 8) | bytes[at + i];
    // Words are signed; bytes and long words are taken as they stand.
    *value = width == 2 ? static_cast<SInt16>(v) : static_cast<SInt32>(v);
    return true;
}

// Reads a length byte and then that many bytes; a length of 5 at offset 22 needs a handle of at
// least 28 bytes.
bool ReadPascal(Handle h, SInt32 at, std::string* text) {
    SInt32 length = 0;
    if (!ReadField(h, at, 1, &length) || at + 1 + length > GetHandleSize(h))
        return false;
    text->assign(*h + at + 1, static_cast<size_t>(length));
    return true;
}

// The item texts of a 'MENU' resource: header of 14 bytes, the title, then per item its text
// and four bytes, ended by an empty text.
bool ReadMenuItems(Handle menu, std::vector<std::string>* items) {
    std::string text;
    if (!ReadPascal(menu, 14, &text))
        return false;
    // Items start after the title: the 14 header bytes, the title's length byte and its text.
    SInt32 at = 14 + 1 + static_cast<SInt32>(text.size());
    while (true) {
        if (!ReadPascal(menu, at, &text))
            return false;
        if (text.empty())
            return true;
        items->push_back(text);
        // Skips the item's length byte, its text and its four trailing bytes. Items are appended
        // to whatever *items already holds; a list without its empty closing text runs off the
        // handle and fails.
        at += 1 + static_cast<SInt32>(text.size()) + 4;
    }
}

} // namespace

namespace standin {

// Deletes depth-first, children before their parent, and clears the window's focus when it was any
// deleted control. It does not unlink control from its parent; DisposeControl does that first.
void MacDeleteControlTree(ControlRef control) {
    for (ControlRef child : control->children)
        MacDeleteControlTree(child);
    if (control->window && control->window->focus == control)
        control->window->focus = nullptr;
    delete control;
}

MacControlInfo MacDescribeControl(ControlRef c) {
    return {c->kind,         c->bounds,    c->text,        c->value,
            c->minimum,      c->maximum,   c->procID,      c->menuItems,
            c->hasFontStyle, c->fontStyle, c->contentType, c->contentResID};
}

const std::vector<std::string>& MacControlLog() {
    return Log();
}

void MacClearControlLog() {
    Log().clear();
}

} // namespace standin

// Returns the existing root, without error, when there is one; the output pointer may be null.
OSErr CreateRootControl(WindowRef window, ControlRef* root) {
    OSStatus status = noErr;
    if (Armed("CreateRootControl", &status))
        return static_cast<OSErr>(status);
    if (!window)
        return static_cast<OSErr>(errInvalidWindowRef);
    ControlRef made = RootOf(window);
    if (root)
        *root = made;
    return noErr;
}

// Returns errNoRootControl until some call has made the root.
OSErr GetRootControl(WindowRef window, ControlRef* root) {
    if (root)
        *root = nullptr;
    if (!window)
        return static_cast<OSErr>(errInvalidWindowRef);
    if (!window->root)
        return static_cast<OSErr>(errNoRootControl);
    if (root)
        *root = window->root;
    return noErr;
}

// Counts direct children only; a count above 65535 wraps in the UInt16.
OSErr CountSubControls(ControlRef control, UInt16* count) {
    if (!control || !count)
        return paramErr;
    *count = static_cast<UInt16>(control->children.size());
    return noErr;
}

// index is 1-based: 1 names the first child, while 0 or anything past the count gives paramErr.
OSErr GetIndexedSubControl(ControlRef control, UInt16 index, ControlRef* sub) {
    if (!control || !sub || index == 0 || index > control->children.size())
        return paramErr;
    *sub = control->children[index - 1];
    return noErr;
}

OSStatus CreatePushButtonControl(WindowRef window, const Rect* bounds, CFStringRef title,
                                 ControlRef* control) {
    ControlRef made = nullptr;
    OSStatus status = AddControl("CreatePushButtonControl", window, bounds,
                                 MacControlKind::PushButton, control, &made);
    // The title is kept as Mac Roman bytes.
    if (made)
        made->text = MacRomanOf(title);
    return status;
}

namespace {

// The initial value is stored as given, not clamped; maximum becomes 1 and minimum keeps the
// record's default.
OSStatus CreateToggle(const char* call, MacControlKind kind, WindowRef window, const Rect* bounds,
                      CFStringRef title, SInt32 value, ControlRef* control) {
    ControlRef made = nullptr;
    OSStatus status = AddControl(call, window, bounds, kind, control, &made);
    if (made) {
        made->text = MacRomanOf(title);
        made->value = value;
        made->maximum = 1;
    }
    return status;
}

OSStatus CreateText(const char* call, MacControlKind kind, WindowRef window, const Rect* bounds,
                    CFStringRef text, const ControlFontStyleRec* style, ControlRef* control) {
    ControlRef made = nullptr;
    OSStatus status = AddControl(call, window, bounds, kind, control, &made);
    if (made) {
        made->text = MacRomanOf(text);
        // The caret starts after the text.
        made->selectionStart = made->selectionEnd = static_cast<SInt16>(made->text.size());
        if (style) {
            made->hasFontStyle = true;
            made->fontStyle = *style;
        }
    }
    return status;
}

// An icon suite content type stores no resource ID; its handle is set only through SetControlData
// with kControlIconContentTag.
OSStatus CreateContent(const char* call, MacControlKind kind, WindowRef window, const Rect* bounds,
                       const ControlButtonContentInfo* content, ControlRef* control) {
    ControlRef made = nullptr;
    OSStatus status = AddControl(call, window, bounds, kind, control, &made);
    if (made && content) {
        made->contentType = content->contentType;
        if (content->contentType != kControlContentIconSuiteHandle)
            made->contentResID = content->u.resID;
    }
    return status;
}

} // namespace

// The trailing Boolean is not used.
OSStatus CreateCheckBoxControl(WindowRef window, const Rect* bounds, CFStringRef title,
                               SInt32 initialValue, Boolean, ControlRef* control) {
    return CreateToggle("CreateCheckBoxControl", MacControlKind::CheckBox, window, bounds, title,
                        initialValue, control);
}

OSStatus CreateRadioButtonControl(WindowRef window, const Rect* bounds, CFStringRef title,
                                  SInt32 initialValue, Boolean, ControlRef* control) {
    return CreateToggle("CreateRadioButtonControl", MacControlKind::RadioButton, window, bounds,
                        title, initialValue, control);
}

OSStatus CreateStaticTextControl(WindowRef window, const Rect* bounds, CFStringRef text,
                                 const ControlFontStyleRec* style, ControlRef* control) {
    return CreateText("CreateStaticTextControl", MacControlKind::StaticText, window, bounds, text,
                      style, control);
}

// Both Booleans are ignored; the caret starts after the text, as set in CreateText.
OSStatus CreateEditTextControl(WindowRef window, const Rect* bounds, CFStringRef text, Boolean,
                               Boolean, const ControlFontStyleRec* style, ControlRef* control) {
    return CreateText("CreateEditTextControl", MacControlKind::EditText, window, bounds, text,
                      style, control);
}

OSStatus CreateIconControl(WindowRef window, const Rect* bounds,
                           const ControlButtonContentInfo* content, Boolean, ControlRef* control) {
    return CreateContent("CreateIconControl", MacControlKind::Icon, window, bounds, content,
                         control);
}

OSStatus CreatePictureControl(WindowRef window, const Rect* bounds,
                              const ControlButtonContentInfo* content, Boolean,
                              ControlRef* control) {
    return CreateContent("CreatePictureControl", MacControlKind::Picture, window, bounds, content,
                         control);
}

// Reads the 'CNTL' resource as big-endian words: top, left, bottom and right at offsets 0 to 6,
// value at 8, maximum at 12, minimum at 14, procID at 16, and the title as a Pascal string at 22.
// Bytes 10, 11 and 18 to 21 are not read. A missing resource, a null window or any field outside
// the resource gives null and adds no control.
ControlRef GetNewControl(SInt16 controlID, WindowRef window) {
    Handle resource = GetResource(kControlResourceType, controlID);
    if (!resource || !window)
        return nullptr;
    SInt32 top, left, bottom, right, value, maximum, minimum, procID;
    std::string title;
    if (!ReadField(resource, 0, 2, &top) || !ReadField(resource, 2, 2, &left) ||
        !ReadField(resource, 4, 2, &bottom) || !ReadField(resource, 6, 2, &right) ||
        !ReadField(resource, 8, 2, &value) || !ReadField(resource, 12, 2, &maximum) ||
        !ReadField(resource, 14, 2, &minimum) || !ReadField(resource, 16, 2, &procID) ||
        !ReadPascal(resource, 22, &title))
        return nullptr;
    std::vector<std::string> entries;
    // For procIDs 400 to 415, the minimum field is the ID of a 'MENU' resource whose item texts
    // fill the control.
    const bool popUp = procID >= 400 && procID <= 415;
    if (popUp) {
        Handle menu = GetResource(kMenuResourceType, static_cast<ResID>(minimum));
        if (!menu || !ReadMenuItems(menu, &entries))
            return nullptr;
    }
    Rect bounds{static_cast<SInt16>(top), static_cast<SInt16>(left), static_cast<SInt16>(bottom),
                static_cast<SInt16>(right)};
    ControlRef control = nullptr;
    ControlRef made = nullptr;
    if (AddControl("GetNewControl", window, &bounds, MacControlKind::Resource, &control, &made) !=
        noErr)
        return nullptr;
    made->text = title;
    made->procID = static_cast<SInt16>(procID);
    made->value = value;
    made->minimum = minimum;
    made->maximum = maximum;
    // Such a control selects item 1 (0 when the menu has no items), with a range from 1 to the
    // item count. Other controls keep the resource's value, minimum and maximum unclamped.
    if (popUp) {
        made->menuItems = entries;
        made->value = entries.empty() ? 0 : 1;
        made->minimum = 1;
        made->maximum = static_cast<SInt32>(entries.size());
    }
    return made;
}

// A control of kind Root is left alone; any other control is removed from its parent's list and
// then deleted with its subtree.
void DisposeControl(ControlRef control) {
    if (!control || control->kind == MacControlKind::Root)
        return;
    std::vector<ControlRef>& siblings = control->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), control), siblings.end());
    standin::MacDeleteControlTree(control);
}

// Keeps width and height: bounds of top 10, left 20, bottom 30, right 60, moved to h = 5, v = 7,
// become 7, 5, 27, 45.
void MoveControl(ControlRef control, SInt16 h, SInt16 v) {
    if (!control)
        return;
    Rect& r = control->bounds;
    r = {v, h, static_cast<SInt16>(v + r.bottom - r.top),
         static_cast<SInt16>(h + r.right - r.left)};
}

// Keeps the top-left corner and sets the far edges from it.
void SizeControl(ControlRef control, SInt16 width, SInt16 height) {
    if (!control)
        return;
    control->bounds.right = static_cast<SInt16>(control->bounds.left + width);
    control->bounds.bottom = static_cast<SInt16>(control->bounds.top + height);
}

OSErr SetControlFontStyle(ControlRef control, const ControlFontStyleRec* style) {
    if (!control || !style)
        return paramErr;
    control->hasFontStyle = true;
    control->fontStyle = *style;
    return noErr;
}

SInt32 GetControlValue(ControlRef control) {
    return control ? control->value : 0;
}

// Clamps into the range from minimum to maximum: with 1 and 3, the value 5 becomes 3 and -2
// becomes 1. When minimum exceeds maximum, the result is maximum.
void SetControlValue(ControlRef control, SInt32 value) {
    if (control)
        control->value = std::min(std::max(value, control->minimum), control->maximum);
}

// Only counts the call; nothing is drawn.
void DrawControls(WindowRef window) {
    if (window)
        ++window->drawCount;
}

OSErr GetKeyboardFocus(WindowRef window, ControlRef* control) {
    if (control)
        *control = nullptr;
    OSStatus status = noErr;
    if (Armed("GetKeyboardFocus", &status))
        return static_cast<OSErr>(status);
    // A null output also gives errInvalidWindowRef.
    if (!window || !control)
        return static_cast<OSErr>(errInvalidWindowRef);
    *control = window->focus;
    return noErr;
}

OSErr SetKeyboardFocus(WindowRef window, ControlRef control, ControlFocusPart part) {
    if (!window)
        return static_cast<OSErr>(errInvalidWindowRef);
    // kControlFocusNoPart clears the focus whatever control is passed; any other part needs an
    // edit-text control of this window.
    if (part == kControlFocusNoPart) {
        window->focus = nullptr;
        Record("focus", nullptr);
        return noErr;
    }
    if (!control || control->window != window || !CanTakeFocus(control))
        return static_cast<OSErr>(errCouldntSetFocus);
    window->focus = control;
    Record("focus", control);
    return noErr;
}

OSErr AdvanceKeyboardFocus(WindowRef window) {
    return MoveFocus(window, 1);
}

OSErr ReverseKeyboardFocus(WindowRef window) {
    return MoveFocus(window, -1);
}

// Every key is logged with the control's position and the character before the kind is checked, so
// keys sent to other kinds also appear in the log.
ControlPartCode HandleControlKey(ControlRef control, SInt16, SInt16 charCode, EventModifiers) {
    if (!control)
        return kControlNoPart;
    Log().push_back("key " + std::to_string(PositionOf(control)) + " '" +
                    std::string(1, static_cast<char>(charCode)) + "'");
    if (control->kind != MacControlKind::EditText)
        return kControlNoPart;
    // Keys replace the selection; a backspace without one removes the character before the
    // caret.
    const auto length = static_cast<SInt16>(control->text.size());
    // Both selection ends are clamped to the text length, so a stale selection cannot point past
    // the text.
    size_t start = static_cast<size_t>(std::min(control->selectionStart, length));
    size_t end = static_cast<size_t>(std::min(control->selectionEnd, length));
    // Codes 8 and 127 delete: "abc" with the caret at 3 becomes "ab" with the caret at 2, and a
    // selection is deleted as a whole.
    if (charCode == 8 || charCode == 127) {
        if (start == end && start > 0)
            --start;
        control->text.erase(start, end - start);
    } else if (charCode >= 32) {
        // A printable code replaces the selection with one character and puts the caret after it.
        control->text.replace(start, end - start, 1, static_cast<char>(charCode));
        ++start;
    } else {
        // Other control codes leave the text and selection alone but still report the edit-text
        // part.
        return kControlEditTextPart;
    }
    control->selectionStart = control->selectionEnd = static_cast<SInt16>(start);
    return kControlEditTextPart;
}

ControlRef FindControlUnderMouse(Point point, WindowRef window, ControlPartCode* part) {
    if (part)
        *part = kControlNoPart;
    if (!window || !window->root)
        return nullptr;
    const std::vector<ControlRef>& controls = window->root->children;
    // Searches from the last created control, so the latest of overlapping controls wins;
    // visibility and activity are not checked.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        if (Contains((*it)->bounds, point)) {
            if (part)
                *part = PartOf(*it);
            return *it;
        }
    }
    return nullptr;
}

ControlPartCode HandleControlClick(ControlRef control, Point point, EventModifiers,
                                   ControlActionUPP) {
    if (!control)
        return kControlNoPart;
    // The click is logged even when the point lies outside the control, in which case the call
    // reports no part.
    Record("click", control);
    return Contains(control->bounds, point) ? PartOf(control)
                                            : static_cast<ControlPartCode>(kControlNoPart);
}

namespace {

bool HoldsText(ControlRef control) {
    return control->kind == MacControlKind::EditText || control->kind == MacControlKind::StaticText;
}

bool HoldsContent(ControlRef control) {
    return control->kind == MacControlKind::Icon || control->kind == MacControlKind::Picture;
}

// Clamps both ends into the range from 0 to the text length and puts them in order: (5, 2) on
// "abc" becomes start 2 and end 3.
void SetSelection(ControlRef control, SInt32 start, SInt32 end) {
    const auto length = static_cast<SInt32>(control->text.size());
    start = std::min(std::max<SInt32>(start, 0), length);
    end = std::min(std::max<SInt32>(end, 0), length);
    control->selectionStart = static_cast<SInt16>(std::min(start, end));
    control->selectionEnd = static_cast<SInt16>(std::max(start, end));
}

} // namespace

// Activation, like deactivation below, reaches every descendant.
OSErr ActivateControl(ControlRef control) {
    if (!control)
        return paramErr;
    control->active = true;
    for (ControlRef child : control->children)
        ActivateControl(child);
    return noErr;
}

OSErr DeactivateControl(ControlRef control) {
    if (!control)
        return paramErr;
    control->active = false;
    for (ControlRef child : control->children)
        DeactivateControl(child);
    return noErr;
}

Boolean IsControlActive(ControlRef control) {
    return control && control->active;
}

// Only the visible flag changes.
void HideControl(ControlRef control) {
    if (control)
        control->visible = false;
}

void ShowControl(ControlRef control) {
    if (control)
        control->visible = true;
}

Boolean IsControlVisible(ControlRef control) {
    return control && control->visible;
}

// Stores the part as given.
void HiliteControl(ControlRef control, ControlPartCode part) {
    if (control)
        control->hilite = part;
}

void Draw1Control(ControlRef control) {
    if (control)
        ++control->drawCount;
}

void IdleControls(WindowRef window) {
    if (window)
        ++window->idleCount;
}

// Logs "focus 0" even when no control had focus.
OSErr ClearKeyboardFocus(WindowRef window) {
    if (!window)
        return static_cast<OSErr>(errInvalidWindowRef);
    window->focus = nullptr;
    Record("focus", nullptr);
    return noErr;
}

// Copies at most 255 bytes into the Pascal string; a null control gives an empty title.
void GetControlTitle(ControlRef control, Str255 title) {
    title[0] = 0;
    if (!control)
        return;
    const size_t length = std::min<size_t>(control->text.size(), 255);
    title[0] = static_cast<unsigned char>(length);
    std::copy(control->text.begin(), control->text.begin() + static_cast<long>(length), title + 1);
}

void SetControlTitle(ControlRef control, ConstStr255Param title) {
    if (control && title)
        control->text.assign(reinterpret_cast<const char*>(title + 1), title[0]);
}

// The text tag serves both edit and static text. It copies at most bufferSize bytes with no
// terminator and reports the full length, so a call with a null buffer learns the size. The
// selection and icon content tags need a buffer at least as large as their record.
OSErr GetControlData(ControlRef control, ControlPartCode, ResType tag, Size bufferSize,
                     void* buffer, Size* actualSize) {
    OSStatus status = noErr;
    if (Armed("GetControlData", &status))
        return static_cast<OSErr>(status);
    if (!control || bufferSize < 0)
        return paramErr;
    auto* bytes = static_cast<char*>(buffer);
    if (tag == kControlEditTextTextTag && HoldsText(control)) {
        const Size length = static_cast<Size>(control->text.size());
        if (bytes)
            std::copy_n(control->text.data(), std::min(length, bufferSize), bytes);
        if (actualSize)
            *actualSize = length;
        return noErr;
    }
    if (tag == kControlEditTextSelectionTag && control->kind == MacControlKind::EditText) {
        if (bufferSize < static_cast<Size>(sizeof(ControlEditTextSelectionRec)) || !bytes)
            return paramErr;
        const ControlEditTextSelectionRec selection{control->selectionStart, control->selectionEnd};
        std::copy_n(reinterpret_cast<const char*>(&selection), sizeof selection, bytes);
        if (actualSize)
            *actualSize = sizeof selection;
        return noErr;
    }
    if (tag == kControlIconContentTag && HoldsContent(control)) {
        if (bufferSize < static_cast<Size>(sizeof(ControlButtonContentInfo)) || !bytes)
            return paramErr;
        ControlButtonContentInfo content{};
        content.contentType = control->contentType;
        // Only the union member that matches the content type is filled; the rest of the record
        // stays zero.
        if (control->contentType == kControlContentIconSuiteHandle)
            content.u.iconSuite = control->iconSuite;
        else
            content.u.resID = control->contentResID;
        std::copy_n(reinterpret_cast<const char*>(&content), sizeof content, bytes);
        if (actualSize)
            *actualSize = sizeof content;
        return noErr;
    }
    return errDataNotSupported;
}

// Setting text puts the caret after it, a selection is clamped and ordered by SetSelection, and
// content keeps only the member that its type selects.
OSErr SetControlData(ControlRef control, ControlPartCode, ResType tag, Size size,
                     const void* data) {
    OSStatus status = noErr;
    if (Armed("SetControlData", &status))
        return static_cast<OSErr>(status);
    // A negative size, or null data with a positive size, gives paramErr before any tag is
    // checked.
    if (!control || size < 0 || (!data && size > 0))
        return paramErr;
    const auto* bytes = static_cast<const char*>(data);
    if (tag == kControlEditTextTextTag && HoldsText(control)) {
        control->text.assign(bytes, static_cast<size_t>(size));
        const auto length = static_cast<SInt32>(control->text.size());
        SetSelection(control, length, length);
        return noErr;
    }
    if (tag == kControlEditTextSelectionTag && control->kind == MacControlKind::EditText) {
        if (size < static_cast<Size>(sizeof(ControlEditTextSelectionRec)))
            return paramErr;
        ControlEditTextSelectionRec selection{};
        std::copy_n(bytes, sizeof selection, reinterpret_cast<char*>(&selection));
        SetSelection(control, selection.selStart, selection.selEnd);
        return noErr;
    }
    if (tag == kControlIconContentTag && HoldsContent(control)) {
        if (size < static_cast<Size>(sizeof(ControlButtonContentInfo)))
            return paramErr;
        ControlButtonContentInfo content{};
        std::copy_n(bytes, sizeof content, reinterpret_cast<char*>(&content));
        control->contentType = content.contentType;
        if (content.contentType == kControlContentIconSuiteHandle)
            control->iconSuite = content.u.iconSuite;
        else
            control->contentResID = content.u.resID;
        return noErr;
    }
    return errDataNotSupported;
}

namespace standin {

MacControlState MacControlStateOf(ControlRef control) {
    return {control->active,       control->visible,   control->hilite,   control->selectionStart,
            control->selectionEnd, control->iconSuite, control->drawCount};
}

} // namespace standin
