// Stand-in for the Control Manager calls of the dialog code, headless. The controls of a window
// are children of its root control in creation order; texts are kept in Mac Roman. Clicks hit
// the control under the point and are released in place; keys edit the text of edit fields.
// Tests read the controls through MacDescribeControl and the event log.
#pragma once

#include "CFString.h"
#include "MacResources.h"
#include "MacWindows.h"

#include <string>
#include <vector>

typedef struct OpaqueControlRef* ControlRef;
typedef ControlRef ControlHandle;
typedef SInt16 ControlPartCode;
typedef ControlPartCode ControlFocusPart;
typedef void (*ControlActionProcPtr)(ControlRef control, ControlPartCode part);
typedef ControlActionProcPtr ControlActionUPP;

enum : ControlPartCode {
    kControlNoPart = 0,
    kControlFocusNoPart = 0,
    kControlIconPart = 1,
    kControlPicturePart = 1,
    kControlMenuPart = 2,
    kControlEditTextPart = 5,
    kControlButtonPart = 10,
    kControlCheckBoxPart = 11,
    kControlRadioButtonPart = 11,
};

struct RGBColor {
    UInt16 red;
    UInt16 green;
    UInt16 blue;
};

enum : SInt16 {
    kControlUseFontMask = 0x0001,
    kControlUseFaceMask = 0x0002,
    kControlUseSizeMask = 0x0004
};

struct ControlFontStyleRec {
    SInt16 flags;
    SInt16 font;
    SInt16 size;
    SInt16 style;
    SInt16 mode;
    SInt16 just;
    RGBColor foreColor;
    RGBColor backColor;
};

enum : SInt16 {
    kControlContentIconSuiteRes = 1,
    kControlContentPictRes = 3,
    kControlContentIconSuiteHandle = 129,
};

struct ControlButtonContentInfo {
    SInt16 contentType;
    union {
        SInt16 resID;
        Handle iconSuite;
    } u;
};

constexpr OSStatus errCouldntSetFocus = -30585;
constexpr OSStatus errControlDoesntSupportFocus = -30582;
constexpr OSStatus errNoRootControl = -30575;

OSErr CreateRootControl(WindowRef window, ControlRef* root);
OSErr GetRootControl(WindowRef window, ControlRef* root);
OSErr CountSubControls(ControlRef control, UInt16* count);
// index is 1-based.
OSErr GetIndexedSubControl(ControlRef control, UInt16 index, ControlRef* sub);

OSStatus CreatePushButtonControl(WindowRef window, const Rect* bounds, CFStringRef title,
                                 ControlRef* control);
OSStatus CreateCheckBoxControl(WindowRef window, const Rect* bounds, CFStringRef title,
                               SInt32 initialValue, Boolean autoToggle, ControlRef* control);
OSStatus CreateRadioButtonControl(WindowRef window, const Rect* bounds, CFStringRef title,
                                  SInt32 initialValue, Boolean autoToggle, ControlRef* control);
OSStatus CreateStaticTextControl(WindowRef window, const Rect* bounds, CFStringRef text,
                                 const ControlFontStyleRec* style, ControlRef* control);
OSStatus CreateEditTextControl(WindowRef window, const Rect* bounds, CFStringRef text,
                               Boolean isPassword, Boolean useInlineInput,
                               const ControlFontStyleRec* style, ControlRef* control);
OSStatus CreateIconControl(WindowRef window, const Rect* bounds,
                           const ControlButtonContentInfo* content, Boolean dontTrack,
                           ControlRef* control);
OSStatus CreatePictureControl(WindowRef window, const Rect* bounds,
                              const ControlButtonContentInfo* content, Boolean dontTrack,
                              ControlRef* control);
// Builds a control from the 'CNTL' resource (the resource chain is searched); a pop-up button
// (definition 400 to 415) takes its entries from the 'MENU' whose id is the minimum field.
// Null when the resource is missing or damaged.
ControlRef GetNewControl(SInt16 controlID, WindowRef window);
void DisposeControl(ControlRef control);

void MoveControl(ControlRef control, SInt16 h, SInt16 v);
void SizeControl(ControlRef control, SInt16 width, SInt16 height);
OSErr SetControlFontStyle(ControlRef control, const ControlFontStyleRec* style);
SInt32 GetControlValue(ControlRef control);
void SetControlValue(ControlRef control, SInt32 value);
void DrawControls(WindowRef window);

OSErr GetKeyboardFocus(WindowRef window, ControlRef* control);
OSErr SetKeyboardFocus(WindowRef window, ControlRef control, ControlFocusPart part);
OSErr AdvanceKeyboardFocus(WindowRef window);
OSErr ReverseKeyboardFocus(WindowRef window);
ControlPartCode HandleControlKey(ControlRef control, SInt16 keyCode, SInt16 charCode,
                                 EventModifiers modifiers);
// point is in the window's local coordinates.
ControlRef FindControlUnderMouse(Point point, WindowRef window, ControlPartCode* part);
ControlPartCode HandleControlClick(ControlRef control, Point point, EventModifiers modifiers,
                                   ControlActionUPP action);

OSErr ActivateControl(ControlRef control);
OSErr DeactivateControl(ControlRef control);
Boolean IsControlActive(ControlRef control);
void HideControl(ControlRef control);
void ShowControl(ControlRef control);
Boolean IsControlVisible(ControlRef control);
void HiliteControl(ControlRef control, ControlPartCode part);
void Draw1Control(ControlRef control);
// Gives the edit fields of the window their idle time (the caret blinks).
void IdleControls(WindowRef window);
OSErr ClearKeyboardFocus(WindowRef window);

void GetControlTitle(ControlRef control, Str255 title);
void SetControlTitle(ControlRef control, ConstStr255Param title);

// Control data by tag: 'text' of edit and static text fields (the text without terminator;
// *actualSize is the whole length while at most bufferSize bytes are copied), 'sele' of edit
// fields (a ControlEditTextSelectionRec, clamped to the text), 'cont' of icons and pictures (a
// ControlButtonContentInfo). errDataNotSupported for any other tag or control.
constexpr ResType kControlEditTextTextTag = 0x74657874;      // 'text'
constexpr ResType kControlStaticTextTextTag = 0x74657874;    // 'text'
constexpr ResType kControlEditTextSelectionTag = 0x73656C65; // 'sele'
constexpr ResType kControlIconContentTag = 0x636F6E74;       // 'cont'
constexpr ControlPartCode kControlEntireControl = 0;
constexpr OSErr errDataNotSupported = -30583;
constexpr OSErr errInvalidPartCode = -30588;

struct ControlEditTextSelectionRec {
    SInt16 selStart;
    SInt16 selEnd;
};

OSErr GetControlData(ControlRef control, ControlPartCode part, ResType tag, Size bufferSize,
                     void* buffer, Size* actualSize);
OSErr SetControlData(ControlRef control, ControlPartCode part, ResType tag, Size size,
                     const void* data);

namespace standin {

// Active, visible, highlight, selection, icon and redraw state of a control.
struct MacControlState {
    bool active;
    bool visible;
    ControlPartCode hilite;
    SInt16 selectionStart;
    SInt16 selectionEnd;
    Handle iconSuite;
    int drawCount; // Draw1Control calls
};
MacControlState MacControlStateOf(ControlRef control);

enum class MacControlKind {
    Root,
    PushButton,
    CheckBox,
    RadioButton,
    StaticText,
    EditText,
    Icon,
    Picture,
    Resource
};

struct MacControlInfo {
    MacControlKind kind;
    Rect bounds;
    std::string text; // title or text, Mac Roman
    SInt32 value, minimum, maximum;
    SInt16 procID;                      // resource controls
    std::vector<std::string> menuItems; // pop-up entries
    bool hasFontStyle;
    ControlFontStyleRec fontStyle;
    SInt16 contentType; // icons and pictures
    SInt16 contentResID;
};

MacControlInfo MacDescribeControl(ControlRef control);
// One line per focus change, click and key ("focus 2", "click 2", "key 2 '7'"), naming the
// control by its 1-based position under the root; cleared by MacClearControlLog.
const std::vector<std::string>& MacControlLog();
void MacClearControlLog();

} // namespace standin
