#include "QUIV_Tools.h"

#include "QUIV_Utils.h"

#include "XCHG_AVCalls.h"
#include "XCHG_AutoPDPage.h"
#include "XCHG_Utils.h"

#include "PDFL_CorCalls.h"
#include "PDFL_PDCalls.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Guide lines reach this far beyond the visible area.
constexpr int32_t kGuideOverhang = 2;
constexpr int32_t kStandardCursor = 0;

enum Side { kTop = 0, kLeft = 1, kBottom = 2, kRight = 3 };

Side Opposite(Side side) {
    return static_cast<Side>((side + 2) % 4);
}

// For rotations 0, 90, 180 and 270: the side of the page that each side of the device rectangle
// shows.
constexpr Side kPageSideShown[4][4] = {
    {kTop, kLeft, kBottom, kRight},
    {kLeft, kBottom, kRight, kTop},
    {kBottom, kRight, kTop, kLeft},
    {kRight, kTop, kLeft, kBottom},
};

// Device arithmetic runs in 64 bits; a result beyond the device range is held at its end.
AVDevCoord ToDevice(int64_t value) {
    constexpr int64_t kMin = std::numeric_limits<AVDevCoord>::min();
    constexpr int64_t kMax = std::numeric_limits<AVDevCoord>::max();
    return static_cast<AVDevCoord>(std::max(kMin, std::min(kMax, value)));
}

AVRect MakeRect(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    return AVRect{ToDevice(left), ToDevice(top), ToDevice(right), ToDevice(bottom)};
}

int32_t SideOf(const AVRect& rect, Side side) {
    switch (side) {
    case kTop:
        return rect.top;
    case kLeft:
        return rect.left;
    case kBottom:
        return rect.bottom;
    default:
        return rect.right;
    }
}

ASFixed& SideOf(ASFixedRect& rect, Side side) {
    switch (side) {
    case kTop:
        return rect.top;
    case kLeft:
        return rect.left;
    case kBottom:
        return rect.bottom;
    default:
        return rect.right;
    }
}

bool SameRect(const ASFixedRect& a, const ASFixedRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

int16_t CursorIdFor(int32_t hit) {
    switch (hit) {
    case XCHG_HitTop | XCHG_HitLeft:
    case XCHG_HitBottom | XCHG_HitRight:
        return 1001;
    case XCHG_HitBottom | XCHG_HitLeft:
    case XCHG_HitTop | XCHG_HitRight:
        return 1002;
    case XCHG_HitLeft:
    case XCHG_HitRight:
        return 1003;
    case XCHG_HitTop:
    case XCHG_HitBottom:
        return 1004;
    case XCHG_HitInside:
        return 1005;
    default:
        return 0;
    }
}

// The two guide rectangles of a drag: H carries the horizontal guide lines, V the vertical ones.
void InvertGuides(AVPageViewObj* pageView, int32_t hit, const AVRect& horizontal,
                  const AVRect& vertical) {
    if (hit & (XCHG_HitTop | XCHG_HitBottom)) {
        XCHG_AVPageViewInvertRectOutline(pageView, &horizontal);
    }
    if (hit & (XCHG_HitLeft | XCHG_HitRight)) {
        XCHG_AVPageViewInvertRectOutline(pageView, &vertical);
    }
}

// The device rectangle's edges that the guides moved.
void TakeMovedEdges(int32_t hit, const AVRect& horizontal, const AVRect& vertical, AVRect* device) {
    if (hit & XCHG_HitTop) {
        device->top = horizontal.top;
    }
    if (hit & XCHG_HitLeft) {
        device->left = vertical.left;
    }
    if (hit & XCHG_HitBottom) {
        device->bottom = horizontal.bottom;
    }
    if (hit & XCHG_HitRight) {
        device->right = vertical.right;
    }
}

void InvalidateStrip(AVPageViewObj* pageView, AVRect strip) {
    XCHG_AVPageViewInvalidateRect(pageView, &strip);
}

int RotationIndex(int32_t rotation) {
    switch (rotation) {
    case 0:
        return 0;
    case 90:
        return 1;
    case 180:
        return 2;
    case 270:
        return 3;
    default:
        return -1;
    }
}

// Page x and y per device unit right and down, for rotations 0, 90, 180 and 270: (+x, -y),
// (+y, +x), (-x, +y), (-y, -x). Whether the page value grows with device x (or y) under rotation
// index r.
bool PageGrowsAlong(int r, bool deviceX) {
    return deviceX ? r <= 1 : r == 1 || r == 2;
}

// A device axis of the view, measured from the displayed top-left corner of the page's media
// box, where page values lie within range.
struct DeviceAxis {
    AVPageViewObj* pageView;
    AVRect corner;
    bool deviceX;
    bool alongPageX;
    bool pageGrows;
};

// A page length as the view gives it: exact, or, where the view held a page value at an end of
// the 16.16 range, at least that long.
struct Measured {
    int64_t length;
    bool exact;
};

constexpr int64_t kDeviceMin = std::numeric_limits<AVDevCoord>::min();
constexpr int64_t kDeviceMax = std::numeric_limits<AVDevCoord>::max();

// The page length of a span of units device units from the corner, as the view converts it, on
// the first side of the corner (right or down, then left or up) where the span lies within the
// device range and the page value of its far end within the 16.16 range; else the longer length
// held short on a side within the device range.
Measured SpanLength(const DeviceAxis& axis, int64_t units) {
    const int64_t from = axis.deviceX ? axis.corner.left : axis.corner.top;
    Measured heldShort{0, false};
    for (const int64_t step : {units, -units}) {
        const int64_t low = std::min(from, from + step);
        if (low < kDeviceMin || low + units > kDeviceMax) {
            continue;
        }
        const AVRect span = axis.deviceX
                                ? MakeRect(low, axis.corner.top, low + units, axis.corner.top)
                                : MakeRect(axis.corner.left, low, axis.corner.left, low + units);
        ASFixedRect page{};
        XCHG_AVPageViewDeviceRectToPage(axis.pageView, &span, &page);
        const int64_t lowest = axis.alongPageX ? page.left : page.bottom;
        const int64_t highest = axis.alongPageX ? page.right : page.top;
        const int64_t farEnd = (step > 0) == axis.pageGrows ? highest : lowest;
        if (farEnd > INT32_MIN && farEnd < INT32_MAX) {
            return Measured{highest - lowest, true};
        }
        heldShort.length = std::max(heldShort.length, highest - lowest);
    }
    return heldShort;
}

// A page length this long moves every edge out of the 16.16 range.
constexpr int64_t kBeyondRange = int64_t{1} << 33;

// The page length of a device distance along the axis, as the view converts it, with the sign of
// the distance. It is measured in pieces short enough that their page length fits the 16.16
// range and that they fit the device range on both sides of the corner, so that one side keeps
// the page value of their far end within the 16.16 range; and the rest. The same distance always
// gives the same length, so that a move there and back cancels exactly.
Measured PageLength(const DeviceAxis& axis, int64_t distance) {
    const int64_t units = distance < 0 ? -distance : distance;
    if (units == 0) {
        return Measured{0, true};
    }
    const Measured unit = SpanLength(axis, 1);
    // Each unit of a span measures less than unit.length + 1, so a piece measures at most
    // INT32_MAX. A corner at an end of the device range leaves room on one side only.
    const int64_t from = axis.deviceX ? axis.corner.left : axis.corner.top;
    const int64_t after = kDeviceMax - from;
    const int64_t before = from - kDeviceMin;
    const int64_t room =
        std::min(after, before) > 0 ? std::min(after, before) : std::max(after, before);
    const int64_t piece = std::min(room, std::max(int64_t{1}, INT32_MAX / (unit.length + 1)));
    const int64_t whole = units / piece;
    const int64_t rest = units % piece;
    const Measured pieceLength = whole > 0 ? SpanLength(axis, piece) : Measured{0, true};
    const Measured restLength = rest > 0 ? SpanLength(axis, rest) : Measured{0, true};
    const bool beyond =
        pieceLength.length > 0 && whole > (kBeyondRange - restLength.length) / pieceLength.length;
    const int64_t total = beyond ? kBeyondRange : whole * pieceLength.length + restLength.length;
    return Measured{distance < 0 ? -total : total, pieceLength.exact && restLength.exact};
}

// The shift of both edges of a page axis, held so that neither edge leaves the 16.16 range.
int64_t ShiftWithinRange(int64_t shift, ASFixed a, ASFixed b) {
    const int64_t lowest = int64_t{INT32_MIN} - std::min(a, b);
    const int64_t highest = int64_t{INT32_MAX} - std::max(a, b);
    return std::max(lowest, std::min(highest, shift));
}

// The shift of the page axis, with edges a and b, that the device axis shows, for a device
// distance. False when the view held its page length short and even that does not carry an edge
// to the end of the range, where the move would stop.
bool AxisShift(const DeviceAxis& axis, int64_t distance, ASFixed a, ASFixed b, int64_t* shift) {
    const Measured measured = PageLength(axis, distance);
    const int64_t wanted = axis.pageGrows ? measured.length : -measured.length;
    *shift = ShiftWithinRange(wanted, a, b);
    const int64_t rangeEnd = ShiftWithinRange(wanted < 0 ? -kBeyondRange : kBeyondRange, a, b);
    return measured.exact || *shift == rangeEnd;
}

// The start box moved as the device rectangle moved by (dx, dy), under rotation index r: width
// and height keep their exact values. False when the view cannot measure the movement.
bool TranslatedBox(AVPageViewObj* pageView, const ASFixedRect& start, int r, int64_t dx, int64_t dy,
                   ASFixedRect* moved) {
    const bool turned = r % 2 == 1;
    ASFixedRect mediaBox{};
    QUIV_GetMediaBox(XCHG_AVPageViewGetPage(pageView), &mediaBox);
    AVRect base{};
    XCHG_AVPageViewRectToDevice(pageView, &mediaBox, &base);
    const AVRect corner{base.left, base.top, base.left, base.top};
    const DeviceAxis horizontal{pageView, corner, true, !turned, PageGrowsAlong(r, true)};
    const DeviceAxis vertical{pageView, corner, false, turned, PageGrowsAlong(r, false)};
    int64_t shiftX = 0;
    int64_t shiftY = 0;
    if (!AxisShift(turned ? vertical : horizontal, turned ? dy : dx, start.left, start.right,
                   &shiftX) ||
        !AxisShift(turned ? horizontal : vertical, turned ? dx : dy, start.bottom, start.top,
                   &shiftY)) {
        return false;
    }
    *moved = ASFixedRect{
        static_cast<ASFixed>(start.left + shiftX), static_cast<ASFixed>(start.top + shiftY),
        static_cast<ASFixed>(start.right + shiftX), static_cast<ASFixed>(start.bottom + shiftY)};
    return true;
}

} // namespace

QUIV_RectTool::QUIV_RectTool() : m_box{}, m_fullColor{}, m_halfColor{} {}

QUIV_RectTool::~QUIV_RectTool() = default;

void QUIV_RectTool::Activate(uint16_t /*persistent*/) {
    DrawInActiveView();
}

void QUIV_RectTool::Deactivate() {
    DrawInActiveView();
}

ASBool QUIV_RectTool::ComputeEnabled() const {
    return true;
}

ASBool QUIV_RectTool::IsPersistent() const {
    return true;
}

void QUIV_RectTool::Initialize() {
    XCHG_LoadColor(GetColorId(), &m_fullColor);
    m_halfColor.space = m_fullColor.space;
    for (int i = 0; i < 4; ++i) {
        m_halfColor.value[i] = m_fullColor.value[i] / 2;
    }
}

void QUIV_RectTool::DrawInActiveView() {
    AVDoc* document = XCHG_AVAppGetActiveDoc();
    if (!document) {
        return;
    }
    AVPageViewObj* pageView = XCHG_AVDocGetPageView(document);
    if (pageView) {
        Draw(pageView);
    }
}

bool QUIV_RectTool::ReloadBox(AVPageViewObj* pageView) {
    if (!pageView) {
        return false;
    }
    PDPage* shown = XCHG_AVPageViewGetPage(pageView);
    if (!shown) {
        return false;
    }
    XCHG_AutoPDPage page;
    page = PDFL_PDDocAcquirePage(PDFL_PDPageGetDoc(shown), PDFL_PDPageGetNumber(shown));
    if (!page.Get()) {
        return false;
    }
    LoadRect(page, &m_box);
    return true;
}

AVRect QUIV_RectTool::BoxToDevice(AVPageViewObj* pageView, const ASFixedRect& box) {
    ASFixedRect pageRect = box;
    AVRect device{};
    XCHG_AVPageViewRectToDevice(pageView, &pageRect, &device);
    return device;
}

void QUIV_RectTool::Draw(AVPageViewObj* pageView) {
    if (!ReloadBox(pageView)) {
        return;
    }
    AVRect aperture{};
    XCHG_AVPageViewGetAperture(pageView, &aperture);
    const AVRect device = BoxToDevice(pageView, m_box);

    XCHG_AVPageViewSetColor(pageView, &m_halfColor);
    const AVRect vertical = MakeRect(device.left, int64_t{aperture.top} - kGuideOverhang,
                                     device.right, int64_t{aperture.bottom} + kGuideOverhang);
    XCHG_AVPageViewDrawRectOutline(pageView, &vertical, 1, nullptr, 0);
    const AVRect horizontal = MakeRect(int64_t{aperture.left} - kGuideOverhang, device.top,
                                       int64_t{aperture.right} + kGuideOverhang, device.bottom);
    XCHG_AVPageViewDrawRectOutline(pageView, &horizontal, 1, nullptr, 0);

    if (IsActive()) {
        XCHG_AVPageViewSetColor(pageView, &m_fullColor);
        XCHG_AVPageViewDrawRectOutline(pageView, &device, 1, nullptr, 0);
    }
}

void QUIV_RectTool::Invalidate(AVPageViewObj* pageView) {
    if (!ReloadBox(pageView)) {
        return;
    }
    AVRect aperture{};
    XCHG_AVPageViewGetAperture(pageView, &aperture);
    const AVRect device = BoxToDevice(pageView, m_box);
    const int64_t left = device.left;
    const int64_t top = device.top;
    const int64_t right = device.right;
    const int64_t bottom = device.bottom;
    const int64_t apertureTop = aperture.top;
    const int64_t apertureLeft = aperture.left;
    InvalidateStrip(pageView, MakeRect(left, apertureTop - 1, left + 1, aperture.bottom + 1LL));
    InvalidateStrip(pageView, MakeRect(right - 1, apertureTop - 1, right, aperture.bottom + 1LL));
    InvalidateStrip(pageView, MakeRect(apertureLeft - 1, top, aperture.right + 1LL, top + 1));
    InvalidateStrip(pageView, MakeRect(apertureLeft - 1, bottom - 1, aperture.right + 1LL, bottom));
}

ASBool QUIV_RectTool::AdjustCursor(AVPageViewObj* pageView, int32_t x, int32_t y) {
    if (!IsActive() || !ReloadBox(pageView)) {
        return false;
    }
    const AVRect device = BoxToDevice(pageView, m_box);
    const int32_t hit =
        XCHG_HitTest(static_cast<AVDevCoord>(x), static_cast<AVDevCoord>(y), device);
    const int16_t cursorId = CursorIdFor(hit);
    AVCursor* cursor = cursorId != 0 ? XCHG_LoadCursor(cursorId) : nullptr;
    if (!cursor) {
        cursor = XCHG_AVSysGetStandardCursor(kStandardCursor);
    }
    XCHG_AVSysSetCursor(cursor);
    return true;
}

ASBool QUIV_RectTool::DoClick(AVPageViewObj* pageView, int32_t x, int32_t y, int16_t /*flags*/,
                              int16_t /*clickCount*/) {
    // The drag starts from the box of the page clicked, whichever view drew last.
    if (!IsActive() || !ReloadBox(pageView)) {
        return false;
    }
    XCHG_AVPageViewBeginOperation(pageView);

    const AVRect start = BoxToDevice(pageView, m_box);
    const int32_t hit = XCHG_HitTest(static_cast<AVDevCoord>(x), static_cast<AVDevCoord>(y), start);

    AVRect aperture{};
    XCHG_AVPageViewGetAperture(pageView, &aperture);
    const AVRect widened = MakeRect(
        int64_t{aperture.left} - kGuideOverhang, int64_t{aperture.top} - kGuideOverhang,
        int64_t{aperture.right} + kGuideOverhang, int64_t{aperture.bottom} + kGuideOverhang);
    AVRect horizontal = widened;
    AVRect vertical = widened;
    if (hit & XCHG_HitTop) {
        horizontal.top = start.top;
    }
    if (hit & XCHG_HitLeft) {
        vertical.left = start.left;
    }
    if (hit & XCHG_HitBottom) {
        horizontal.bottom = start.bottom;
    }
    if (hit & XCHG_HitRight) {
        vertical.right = start.right;
    }

    AVRect device = start;
    const ASFixedRect startBox = m_box;
    ASFixedRect pageBox = startBox;

    InvertGuides(pageView, hit, horizontal, vertical);
    int64_t lastX = x;
    int64_t lastY = y;
    while (XCHG_AVSysMouseIsStillDown()) {
        AVDevCoord mouseX = 0;
        AVDevCoord mouseY = 0;
        XCHG_AVPageViewGetMousePosition(pageView, &mouseX, &mouseY);
        const int64_t dx = mouseX - lastX;
        const int64_t dy = mouseY - lastY;
        if (dx == 0 && dy == 0) {
            continue;
        }
        lastX = mouseX;
        lastY = mouseY;
        InvertGuides(pageView, hit, horizontal, vertical);
        // The guides follow the mouse from where they were grabbed, held inside the device
        // range.
        if (hit & XCHG_HitTop) {
            horizontal.top = ToDevice(lastY - y + start.top);
        }
        if (hit & XCHG_HitLeft) {
            vertical.left = ToDevice(lastX - x + start.left);
        }
        if (hit & XCHG_HitBottom) {
            horizontal.bottom = ToDevice(lastY - y + start.bottom);
        }
        if (hit & XCHG_HitRight) {
            vertical.right = ToDevice(lastX - x + start.right);
        }
        TakeMovedEdges(hit, horizontal, vertical, &device);
        InvertGuides(pageView, hit, horizontal, vertical);
        TransformDeviceRectToPage(pageView, device, &pageBox, start, startBox);
        NotifyGeometryListeners(pageBox);
    }

    InvertGuides(pageView, hit, horizontal, vertical);
    TakeMovedEdges(hit, horizontal, vertical, &device);
    TransformDeviceRectToPage(pageView, device, &pageBox, start, startBox);
    SetRect(pageBox, pageView);
    XCHG_AVPageViewEndOperation(pageView);
    return true;
}

ASFixedRect* QUIV_RectTool::TransformDeviceRectToPage(AVPageViewObj* pageView, const AVRect& device,
                                                      ASFixedRect* page, const AVRect& startDevice,
                                                      const ASFixedRect& startPage) {
    const int r = RotationIndex(PDFL_PDPageGetRotate(XCHG_AVPageViewGetPage(pageView)));
    const int64_t dx = int64_t{device.left} - startDevice.left;
    const int64_t dy = int64_t{device.top} - startDevice.top;
    const bool moved = dx == int64_t{device.right} - startDevice.right &&
                       dy == int64_t{device.bottom} - startDevice.bottom;
    if (r >= 0 && moved) {
        // The whole box moved: it keeps its size and moves by what the device movement measures
        // in page space, not by whole device units. A movement that the view cannot measure
        // leaves it where it was.
        if (!TranslatedBox(pageView, startPage, r, dx, dy, page)) {
            *page = startPage;
        }
        return page;
    }

    XCHG_AVPageViewDeviceRectToPage(pageView, &device, page);
    if (r < 0) {
        return page;
    }
    AVRect sorted = device;
    if (sorted.top > sorted.bottom) {
        sorted.top = device.bottom;
        sorted.bottom = device.top;
    }
    if (sorted.left > sorted.right) {
        sorted.left = device.right;
        sorted.right = device.left;
    }
    const Side(&shown)[4] = kPageSideShown[r];
    ASFixedRect start = startPage;
    for (Side side : {kTop, kLeft, kBottom, kRight}) {
        // Each edge is compared with the same edge of the start first, so that a box thinner
        // than a device unit keeps both its edges.
        const Side first = side;
        const Side second = Opposite(first);
        const int32_t edge = SideOf(sorted, side);
        if (edge == SideOf(startDevice, first)) {
            SideOf(*page, shown[side]) = SideOf(start, shown[first]);
        } else if (edge == SideOf(startDevice, second)) {
            SideOf(*page, shown[side]) = SideOf(start, shown[second]);
        }
    }
    return page;
}

void QUIV_RectTool::SetRect(const ASFixedRect& box, AVPageViewObj* pageView) {
    const ASFixedRect newBox = box;
    // The old box is the one of the page in this view, whichever view drew last.
    if (!ReloadBox(pageView)) {
        return;
    }
    const AVRect newDevice = BoxToDevice(pageView, newBox);
    const AVRect oldDevice = BoxToDevice(pageView, m_box);
    if (SameRect(newBox, m_box)) {
        return;
    }
    QUIV_SetTimeStamp(XCHG_AVDocGetPDDoc(XCHG_AVPageViewGetAVDoc(pageView)));
    NotifyGeometryListeners(newBox);
    StoreRect(XCHG_AVPageViewGetPage(pageView), newBox);
    Draw(pageView);

    AVRect aperture{};
    XCHG_AVPageViewGetAperture(pageView, &aperture);
    const int64_t left = int64_t{aperture.left} - kGuideOverhang;
    const int64_t right = int64_t{aperture.right} + kGuideOverhang;
    const int64_t top = int64_t{aperture.top} - kGuideOverhang;
    const int64_t bottom = int64_t{aperture.bottom} + kGuideOverhang;
    if (newDevice.top != oldDevice.top) {
        InvalidateStrip(pageView, MakeRect(left, oldDevice.top, right, oldDevice.top + 1LL));
        XCHG_AVPageViewDrawNow(pageView);
    }
    if (newDevice.left != oldDevice.left) {
        InvalidateStrip(pageView, MakeRect(oldDevice.left, top, oldDevice.left + 1LL, bottom));
        XCHG_AVPageViewDrawNow(pageView);
    }
    if (newDevice.bottom != oldDevice.bottom) {
        InvalidateStrip(pageView, MakeRect(left, oldDevice.bottom - 1LL, right, oldDevice.bottom));
        XCHG_AVPageViewDrawNow(pageView);
    }
    if (newDevice.right != oldDevice.right) {
        InvalidateStrip(pageView, MakeRect(oldDevice.right - 1LL, top, oldDevice.right, bottom));
        XCHG_AVPageViewDrawNow(pageView);
    }
    Draw(pageView);
}

void QUIV_RectTool::AddGeometryListener(QUIV_GeometryListener& listener) {
    m_listeners.push_back(&listener);
}

void QUIV_RectTool::NotifyGeometryListeners(const ASFixedRect& box) {
    for (QUIV_GeometryListener* listener : m_listeners) {
        listener->SetBox(box, GetBoxType());
    }
}

ASAtom QUIV_MediaBoxTool::GetType() const {
    return PDFL_ASAtomFromString("TALV:QUIV_MediaBoxTool");
}
int16_t QUIV_MediaBoxTool::GetColorId() const {
    return 1002;
}
QUIV_BoxType QUIV_MediaBoxTool::GetBoxType() const {
    return QUIV_MediaBoxType;
}
ASBool QUIV_MediaBoxTool::LoadRect(PDPage* page, ASFixedRect* box) {
    return QUIV_GetMediaBox(page, box);
}
void QUIV_MediaBoxTool::StoreRect(PDPage* page, const ASFixedRect& box) {
    QUIV_SetVisibleMediaBox(page, box);
}

ASAtom QUIV_CropBoxTool::GetType() const {
    return PDFL_ASAtomFromString("TALV:QUIV_CropBoxTool");
}
int16_t QUIV_CropBoxTool::GetColorId() const {
    return 1001;
}
QUIV_BoxType QUIV_CropBoxTool::GetBoxType() const {
    return QUIV_CropBoxType;
}
ASBool QUIV_CropBoxTool::LoadRect(PDPage* page, ASFixedRect* box) {
    return QUIV_GetCropBox(page, box);
}
void QUIV_CropBoxTool::StoreRect(PDPage* page, const ASFixedRect& box) {
    QUIV_SetVisibleCropBox(page, box);
}

ASAtom QUIV_TrimBoxTool::GetType() const {
    return PDFL_ASAtomFromString("TALV:QUIV_TrimBoxTool");
}
int16_t QUIV_TrimBoxTool::GetColorId() const {
    return 1003;
}
QUIV_BoxType QUIV_TrimBoxTool::GetBoxType() const {
    return QUIV_TrimBoxType;
}
ASBool QUIV_TrimBoxTool::LoadRect(PDPage* page, ASFixedRect* box) {
    return QUIV_GetTrimBox(page, box);
}
void QUIV_TrimBoxTool::StoreRect(PDPage* page, const ASFixedRect& box) {
    XCHG_AutoPDPage acquired;
    acquired = PDFL_PDDocAcquirePage(PDFL_PDPageGetDoc(page), PDFL_PDPageGetNumber(page));
    if (!static_cast<PDPage*>(acquired)) {
        return;
    }
    QUIV_SetTrimBox(acquired, box);
}

ASAtom QUIV_ArtBoxTool::GetType() const {
    return PDFL_ASAtomFromString("TALV:QUIV_ArtBoxTool");
}
int16_t QUIV_ArtBoxTool::GetColorId() const {
    return 1004;
}
QUIV_BoxType QUIV_ArtBoxTool::GetBoxType() const {
    return QUIV_ArtBoxType;
}
ASBool QUIV_ArtBoxTool::LoadRect(PDPage* page, ASFixedRect* box) {
    return QUIV_GetArtBox(page, box);
}
void QUIV_ArtBoxTool::StoreRect(PDPage* page, const ASFixedRect& box) {
    QUIV_SetArtBox(page, box);
}

ASAtom QUIV_BleedBoxTool::GetType() const {
    return PDFL_ASAtomFromString("TALV:QUIV_BleedBoxTool");
}
int16_t QUIV_BleedBoxTool::GetColorId() const {
    return 1005;
}
QUIV_BoxType QUIV_BleedBoxTool::GetBoxType() const {
    return QUIV_BleedBoxType;
}
ASBool QUIV_BleedBoxTool::LoadRect(PDPage* page, ASFixedRect* box) {
    return QUIV_GetBleedBox(page, box);
}
void QUIV_BleedBoxTool::StoreRect(PDPage* page, const ASFixedRect& box) {
    QUIV_SetBleedBox(page, box);
}
