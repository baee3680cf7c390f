/*
 * Parses classic 'DLOG' and 'DITL' resource bytes and builds a Carbon window with one control per
 * supported item. Create(dlogId) checks the dialog resource's size, makes the window and its root
 * control, then calls AddDialogItems. AddDialogItems first walks every item to prove it lies
 * within the resource, and only then builds controls in order, so a damaged list builds none. Each
 * Append method adds one control using the font stored by SetControlFont. Items that yield no
 * control take no number, so an item's number is its position under the root control.
 */
#include "UMAC_DialogWindow.h"

#include "GLIB_LogMessage.h"
#include "GLIB_String.h"
#include "UMAC_AutoGWorld.h"
#include "UMAC_AutoHandleLock.h"
#include "UMAC_CoreFoundationObj.h"
#include "UMAC_Exception.h"
#include "UMAC_ResourceHandle.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

namespace {

const char* const kSourceFile = "UMAC_DialogWindow";
constexpr ResType kDialogType = 0x444C4F47;   // 'DLOG'
constexpr ResType kItemListType = 0x4449544C; // 'DITL'
// Twenty fixed bytes plus the title's length byte. A dialog with an empty title is exactly 21
// bytes.
constexpr SInt32 kDialogMinimumSize = 21;
constexpr SInt32 kItemListMinimumSize = 2;
// The header is four unread bytes, an 8-byte rect, a type byte and a length byte.
constexpr SInt32 kItemHeaderSize = 14;
constexpr UInt16 kTabKey = 9;

// Item types as they appear in an item's type byte once its top bit is masked off.
enum ItemType {
    kUserItem = 0,
    kHelpItem = 1,
    kButtonItem = 4,
    kCheckBoxItem = 5,
    kRadioButtonItem = 6,
    kResourceControlItem = 7,
    kStaticTextItem = 8,
    kEditTextItem = 16,
    kIconItem = 32,
    kPictureItem = 64,
};

// Reads a big-endian signed word. For example, bytes FF FF give -1.
SInt16 ReadWord(const unsigned char* bytes) {
    return static_cast<SInt16>((bytes[0] << 8) | bytes[1]);
}

// The first byte is widened to unsigned before the shift by 24, so a byte of 0x80 or more cannot
// overflow a signed int.
SInt32 ReadLong(const unsigned char* bytes) {
    return static_cast<SInt32>((static_cast<uint32_t>(bytes[0]) << 24) | (bytes[1] << 16) |
                               (bytes[2] << 8) | bytes[3]);
}

// Four big-endian words in the order top, left, bottom, right, matching the Rect fields.
Rect ReadRect(const unsigned char* bytes) {
    return {ReadWord(bytes), ReadWord(bytes + 2), ReadWord(bytes + 4), ReadWord(bytes + 6)};
}

// The resource's length as far as both the file and the loaded data hold it.
SInt32 UsableSize(Handle resource) {
    // Taking the smaller size keeps every later bounds check within bytes that are really present
    // in memory.
    return std::min(GetResourceSizeOnDisk(resource), GetHandleSize(resource));
}

// The caller passes the line it reports, and the tests compare that reported value.
[[noreturn]] void ThrowTooSmall(const char* kind, SInt16 id, SInt32 size, SInt32 minimum,
                                int line) {
    std::ostringstream text;
    text << "The " << kind << " resource " << id << " is too small; its " << size
         << " bytes but needs to be at least " << minimum << " bytes.";
    throw UMAC_Exception(kUMAC_ResourceTooSmall, text.str().c_str(), kSourceFile, line);
}

[[noreturn]] void ThrowDamaged(const char* kind, SInt16 id, SInt32 size, SInt32 needed) {
    std::ostringstream text;
    text << "The " << kind << " resource " << id << " is damaged; its " << size
         << " bytes but its contents declare " << needed << " bytes.";
    throw UMAC_Exception(kUMAC_ResourceTooSmall, text.str().c_str(), kSourceFile, __LINE__);
}

// The end of the item that starts at offset, or the size it would need when it runs past size.
SInt32 ItemEnd(const unsigned char* bytes, SInt32 offset, SInt32 size) {
    // A header that does not fit returns a position past size, so the caller's check fails.
    if (offset + kItemHeaderSize > size)
        return offset + kItemHeaderSize;
    // The top bit of the type byte is masked off, so 0x90 is read as an edit text item, type 16.
    const SInt32 type = bytes[offset + 12] & 0x7F;
    const SInt32 length = bytes[offset + 13];
    const bool holdsId = type == kResourceControlItem || type == kIconItem || type == kPictureItem;
    // Items that carry a resource id need at least two data bytes. Returning size + 1 forces the
    // damaged path even when the header itself fits.
    if (holdsId && length < 2)
        return size + 1;
    // For example, an item at offset 2 with 3 data bytes ends at 19.
    return offset + kItemHeaderSize + length;
}

// The resource id of a resource control, icon or picture item (ItemEnd made sure it is there).
SInt16 ItemResourceId(const unsigned char* item) {
    return ReadWord(item + 14);
}

void WarnSkipped(const char* text, int line) {
    GLIB_LogMessage::Log(GLIB_WARNING, text, kSourceFile, line);
}

} // namespace

// Font id -1 and size 0 are the style until SetControlFont is called.
UMAC_DialogWindow::UMAC_DialogWindow()
    : m_controlFontId(-1), m_controlFontSize(0), m_window(nullptr) {}

UMAC_DialogWindow::UMAC_DialogWindow(WindowRef window) : UMAC_DialogWindow() {
    Create(window);
}

void UMAC_DialogWindow::SetControlFont(const char* fontName, SInt16 size) {
    unsigned char pascalName[256];
    GLIB_CStringToPascal(fontName, pascalName);
    SInt16 fontId = 0;
    // fontId starts at 0 and keeps whatever GetFNum stores for the name.
    GetFNum(pascalName, &fontId);
    SetControlFont(fontId, size);
}

void UMAC_DialogWindow::SetControlFont(SInt16 fontId, SInt16 size) {
    m_controlFontId = fontId;
    m_controlFontSize = size;
}

void UMAC_DialogWindow::Create(WindowRef window) {
    m_window = window;
}

void UMAC_DialogWindow::Create(SInt16 dlogId) {
    // Usage 1 searches only the current resource file. A missing 'DLOG' throws
    // kUMAC_ResourceNotFound out of Create with no window made.
    UMAC_ResourceHandle dialog(kDialogType, dlogId, 1);
    // The lock is declared after the resource, so it is destroyed first and restores the handle's
    // state before the resource is released. The handle stays put while bytes points into it.
    UMAC_AutoHandleLock lock(dialog.GetHandle());
    const SInt32 size = UsableSize(dialog.GetHandle());
    // Both checks throw before NewCWindow is called, so a too-small or damaged 'DLOG' creates no
    // window.
    if (size < kDialogMinimumSize)
        ThrowTooSmall("DLOG", dlogId, size, kDialogMinimumSize, 207);
    const auto* bytes = reinterpret_cast<const unsigned char*>(*dialog);
    // Byte 20 is the title's length byte. For example, a 3-byte title needs 24 bytes, and a length
    // byte of 10 in a 21-byte resource needs 31 and is refused.
    const SInt32 needed = kDialogMinimumSize + bytes[20];
    if (needed > size)
        ThrowDamaged("DLOG", dlogId, size, needed);

    const Rect bounds = ReadRect(bytes);
    // The fields come from fixed offsets: bounds at 0, the definition word at 8, visible at 10,
    // the close box at 12, the reference constant long at 14 and the Pascal title at 20. A behind
    // window of -1 places the new window in front of all others.
    m_window = NewCWindow(nullptr, &bounds, bytes + 20, bytes[10], ReadWord(bytes + 8),
                          reinterpret_cast<WindowRef>(static_cast<intptr_t>(-1)), bytes[12],
                          ReadLong(bytes + 14));
    // A failed window creation ends Create quietly, with m_window left null and no controls.
    if (!m_window)
        return;
    ControlRef root = nullptr;
    // The root control must exist before the items are added, because item numbers are the
    // positions of the root's subcontrols.
    CreateRootControl(m_window, &root);
    SetThemeWindowBackground(m_window, kThemeBrushModelessDialogBackgroundActive, false);

    try {
        AddDialogItems(ReadWord(bytes + 18));
    } catch (const UMAC_Exception& e) {
        // A missing 'DITL' is not an error: the window is kept without controls and nothing is
        // logged.
        if (e.code() == kUMAC_ResourceNotFound)
            return;
        std::ostringstream text;
        text << "Unknown UMAC_Exception from AddDialogItems(); " << e;
        GLIB_LogMessage::Log(GLIB_WARNING, text.str().c_str(), kSourceFile, 253);
        // Any other failure is logged and passed on, but the window already made stays in
        // m_window.
        throw;
    } catch (...) {
        GLIB_LogMessage::Log(GLIB_WARNING, "Unknown exception from AddDialogItems(); rethrowing.",
                             kSourceFile, 259);
        throw;
    }
}

void UMAC_DialogWindow::AddDialogItems(SInt16 ditlId) {
    // The count word at the start of the list is never read. Items are walked from offset 2 until
    // the usable size runs out.
    UMAC_ResourceHandle items(kItemListType, ditlId, 1);
    UMAC_AutoHandleLock lock(items.GetHandle());
    const SInt32 size = UsableSize(items.GetHandle());
    if (size < kItemListMinimumSize)
        ThrowTooSmall("DITL", ditlId, size, kItemListMinimumSize, 887);
    const auto* bytes = reinterpret_cast<const unsigned char*>(*items);

    // Every item must lie within the resource before any control is built.
    for (SInt32 offset = kItemListMinimumSize; offset < size;) {
        // This first pass only validates. Without it, a damaged item late in the list would leave
        // the earlier items' controls already built.
        const SInt32 end = ItemEnd(bytes, offset, size);
        if (end > size)
            ThrowDamaged("DITL", ditlId, size, end);
        // Items start on even offsets: an end of 19 steps to 20, and an end of 18 stays at 18.
        offset = (end + 1) & ~1;
    }

    for (SInt32 offset = kItemListMinimumSize; offset < size;) {
        const unsigned char* item = bytes + offset;
        const Rect rect = ReadRect(item + 4);
        // The length byte at offset 13 begins the Pascal string that the text items read.
        const unsigned char* data = item + 13;
        const int type = item[12] & 0x7F;
        // User items, help items and unknown types are logged and skipped without a control, so
        // they take no item number.
        switch (type) {
        case kUserItem:
            WarnSkipped("Skipping kUserDialogItem dialog item.", 971);
            break;
        case kHelpItem:
            WarnSkipped("Skipping kHelpDialogItem dialog item.", 975);
            break;
        case kButtonItem:
            AppendPushButtonItem(rect, data);
            break;
        case kCheckBoxItem:
            AppendCheckBoxItem(rect, data);
            break;
        case kRadioButtonItem:
            AppendRadioButtonItem(rect, data);
            break;
        case kResourceControlItem:
            AppendResourceControl(rect, ItemResourceId(item));
            break;
        case kStaticTextItem:
            AppendStaticTextItem(rect, data);
            break;
        case kEditTextItem:
            AppendEditTextItem(rect, data);
            break;
        case kIconItem:
            AppendIcon(rect, ItemResourceId(item));
            break;
        case kPictureItem:
            AppendPicture(rect, ItemResourceId(item));
            break;
        default: {
            std::ostringstream text;
            text << "Skipping unknown dialog item type " << type;
            WarnSkipped(text.str().c_str(), 979);
        }
        }
        // This is the same step as in the validation pass. The first pass guarantees that the
        // header and data read here are within size.
        offset = (offset + kItemHeaderSize + item[13] + 1) & ~1;
    }
}

ControlFontStyleRec UMAC_DialogWindow::FontStyle() const {
    // Both flags are set even before SetControlFont is called, so the defaults -1 and 0 are
    // applied as they stand.
    ControlFontStyleRec style{};
    style.flags = kControlUseFontMask | kControlUseSizeMask;
    style.font = m_controlFontId;
    style.size = m_controlFontSize;
    return style;
}

void UMAC_DialogWindow::ApplyFontStyle(ControlRef control) const {
    const ControlFontStyleRec style = FontStyle();
    SetControlFontStyle(control, &style);
}

void UMAC_DialogWindow::AppendPushButtonItem(const Rect& rect, ConstStr255Param title) {
    // Ownership 0 makes the wrapper release the CFString when the method returns, after the
    // control has been made from it.
    UMAC_CoreFoundationObj text(
        CFStringCreateWithPascalString(nullptr, title, GetApplicationTextEncoding()), 0);
    ControlRef control = nullptr;
    // The style is applied only to a control that was really created, and a failed creation leaves
    // no control to number.
    if (CreatePushButtonControl(m_window, &rect, text, &control) == noErr && control)
        ApplyFontStyle(control);
}

void UMAC_DialogWindow::AppendCheckBoxItem(const Rect& rect, ConstStr255Param title) {
    UMAC_CoreFoundationObj text(
        CFStringCreateWithPascalString(nullptr, title, GetApplicationTextEncoding()), 0);
    ControlRef control = nullptr;
    if (CreateCheckBoxControl(m_window, &rect, text, 0, false, &control) == noErr && control)
        ApplyFontStyle(control);
}

void UMAC_DialogWindow::AppendRadioButtonItem(const Rect& rect, ConstStr255Param title) {
    UMAC_CoreFoundationObj text(
        CFStringCreateWithPascalString(nullptr, title, GetApplicationTextEncoding()), 0);
    ControlRef control = nullptr;
    if (CreateRadioButtonControl(m_window, &rect, text, 0, false, &control) == noErr && control)
        ApplyFontStyle(control);
}

void UMAC_DialogWindow::AppendStaticTextItem(const Rect& rect, ConstStr255Param text) {
    UMAC_CoreFoundationObj string(
        CFStringCreateWithPascalString(nullptr, text, GetApplicationTextEncoding()), 0);
    const ControlFontStyleRec style = FontStyle();
    ControlRef control = nullptr;
    // Static and edit text take the style at creation rather than through ApplyFontStyle.
    CreateStaticTextControl(m_window, &rect, string, &style, &control);
}

void UMAC_DialogWindow::AppendEditTextItem(const Rect& rect, ConstStr255Param text) {
    UMAC_CoreFoundationObj string(
        CFStringCreateWithPascalString(nullptr, text, GetApplicationTextEncoding()), 0);
    const ControlFontStyleRec style = FontStyle();
    ControlRef control = nullptr;
    if (CreateEditTextControl(m_window, &rect, string, false, false, &style, &control) != noErr ||
        !control)
        return;
    // Only the first edit field gets the focus; later ones leave an existing focus alone.
    ControlRef focus = nullptr;
    if (GetKeyboardFocus(m_window, &focus) != noErr || !focus)
        SetKeyboardFocus(m_window, control, kControlEditTextPart);
}

void UMAC_DialogWindow::AppendResourceControl(const Rect& rect, SInt16 controlId) {
    // The control comes from a 'CNTL' resource with the item's resource id. A missing one yields
    // null and the item builds nothing.
    ControlRef control = GetNewControl(controlId, m_window);
    if (!control)
        return;
    // The control's own bounds are replaced: it is moved to the item rect's top-left corner and
    // sized to the rect's width and height.
    MoveControl(control, rect.left, rect.top);
    SizeControl(control, static_cast<SInt16>(rect.right - rect.left),
                static_cast<SInt16>(rect.bottom - rect.top));
    ApplyFontStyle(control);
}

// Icons and pictures get no font style.
void UMAC_DialogWindow::AppendIcon(const Rect& rect, SInt16 iconId) {
    ControlButtonContentInfo content{};
    content.contentType = kControlContentIconSuiteRes;
    content.u.resID = iconId;
    ControlRef control = nullptr;
    CreateIconControl(m_window, &rect, &content, true, &control);
}

void UMAC_DialogWindow::AppendPicture(const Rect& rect, SInt16 pictureId) {
    ControlButtonContentInfo content{};
    content.contentType = kControlContentPictRes;
    content.u.resID = pictureId;
    ControlRef control = nullptr;
    CreatePictureControl(m_window, &rect, &content, true, &control);
}

ControlRef UMAC_DialogWindow::GetControlByIndex(SInt16 index) const {
    ControlRef root = nullptr;
    UInt16 count = 0;
    // Item numbers are 1-based. Zero, negative numbers and numbers above the subcontrol count give
    // null.
    if (!m_window || GetRootControl(m_window, &root) != noErr || !root || index <= 0 ||
        CountSubControls(root, &count) != noErr || index > count)
        return nullptr;
    ControlRef control = nullptr;
    GetIndexedSubControl(root, static_cast<UInt16>(index), &control);
    return control;
}

SInt16 UMAC_DialogWindow::GetIndexByControl(ControlRef control) const {
    ControlRef root = nullptr;
    UInt16 count = 0;
    if (!control || !m_window || GetRootControl(m_window, &root) != noErr || !root ||
        CountSubControls(root, &count) != noErr)
        return 0;
    // This is a linear search of the root's direct subcontrols. The root itself, or any control
    // not found among them, gives 0.
    for (UInt16 index = 1; index <= count; ++index) {
        ControlRef child = nullptr;
        if (GetIndexedSubControl(root, index, &child) == noErr && child == control)
            return static_cast<SInt16>(index);
    }
    return 0;
}

void UMAC_DialogWindow::HandleUpdate() {
    if (m_window)
        DrawControls(m_window);
}

SInt16 UMAC_DialogWindow::HandleMouseDown(const EventRecord& event) {
    if (!m_window)
        return 0;
    // The window's port is current while the click is handled, so GlobalToLocal converts relative
    // to this window, and the former port is restored on return.
    UMAC_AutoGWorld port(GetWindowPort(m_window), nullptr);
    Point where = event.where;
    GlobalToLocal(&where);
    ControlPartCode part = kControlNoPart;
    ControlRef control = FindControlUnderMouse(where, m_window, &part);
    if (!control)
        return 0;
    // A click in an edit field that is not focused moves the focus before tracking; a click in the
    // focused field leaves it.
    if (part == kControlEditTextPart) {
        ControlRef focus = nullptr;
        if (GetKeyboardFocus(m_window, &focus) == noErr && focus != control)
            SetKeyboardFocus(m_window, control, kControlEditTextPart);
    }
    // An action procedure of -1 tells the Control Manager to use the control's own action
    // procedure.
    const auto ownAction = reinterpret_cast<ControlActionUPP>(static_cast<intptr_t>(-1));
    // A click that is released outside the control returns 0 instead of an item number.
    if (HandleControlClick(control, where, event.modifiers, ownAction) != kControlNoPart)
        return GetIndexByControl(control);
    return 0;
}

SInt16 UMAC_DialogWindow::HandleKeyDown(const EventRecord& event) {
    if (!m_window)
        return 0;
    UMAC_AutoGWorld port(GetWindowPort(m_window), nullptr);
    // The low byte of the message is the character and the next byte the key code. For example,
    // (0x1A << 8) | '7' gives key code 0x1A and character '7'.
    const SInt16 character = static_cast<SInt16>(event.message & 0xFF);
    ControlRef focus = nullptr;
    // Tab and Shift-Tab move the focus and return the number of the newly focused item instead of
    // passing the key on.
    if (character == kTabKey) {
        if (event.modifiers & shiftKey)
            ReverseKeyboardFocus(m_window);
        else
            AdvanceKeyboardFocus(m_window);
        if (GetKeyboardFocus(m_window, &focus) != noErr)
            return 0;
        return GetIndexByControl(focus);
    }
    // With no focused control the key is dropped and the result is 0.
    if (GetKeyboardFocus(m_window, &focus) != noErr || !focus)
        return 0;
    const SInt16 keyCode = static_cast<SInt16>((event.message >> 8) & 0xFF);
    HandleControlKey(focus, keyCode, character, event.modifiers);
    return GetIndexByControl(focus);
}
