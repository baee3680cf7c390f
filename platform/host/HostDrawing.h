// What the plug-in draws into the stand-in's page views: every drawing call in order, with the
// colour it used, and the inverted outlines that are showing (inverting the same outline twice
// erases it).
#pragma once

#include "AcroViewTypes.h"

#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace standin {

// A device rectangle (y grows downwards) of either declaration generation.
struct DeviceRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;

    bool operator==(const DeviceRect& other) const {
        return std::tie(left, top, right, bottom) ==
               std::tie(other.left, other.top, other.right, other.bottom);
    }
    bool operator!=(const DeviceRect& other) const { return !(*this == other); }
    bool operator<(const DeviceRect& other) const {
        return std::tie(left, top, right, bottom) <
               std::tie(other.left, other.top, other.right, other.bottom);
    }
};

struct DrawOp {
    enum Kind {
        kSetColor,
        kBeginOperation,
        kEndOperation,
        kDrawRectOutline,
        kInvertRectOutline,
        kInvalidateRect,
        // The view redrew its invalid area and ran the drawing procedures (rect: the update area).
        kRedraw
    };
    Kind kind;
    AVPageViewObj* view;
    DeviceRect rect;
    // The colour of the drawing: set by the last kSetColor of the view.
    PDColorValueRec color;
    int32_t lineWidth;
    std::vector<int32_t> dashes;
};

class HostDrawing {
public:
    void SetColor(AVPageViewObj* view, const PDColorValueRec& color);
    void BeginOperation(AVPageViewObj* view);
    // Throws HostError when no operation of the view is open.
    void EndOperation(AVPageViewObj* view);
    void DrawRectOutline(AVPageViewObj* view, const DeviceRect& rect, int32_t lineWidth,
                         std::vector<int32_t> dashes);
    void InvertRectOutline(AVPageViewObj* view, const DeviceRect& rect);
    void InvalidateRect(AVPageViewObj* view, const DeviceRect& rect);
    // The smallest rectangle around the view's invalid rectangles, which are then forgotten;
    // false when none is pending.
    bool TakeInvalidArea(AVPageViewObj* view, DeviceRect* area);
    // The view was repainted over area: recorded; a full repaint also ends every inverted
    // outline and pending invalid rectangle of the view.
    void Repainted(AVPageViewObj* view, const DeviceRect& area, bool whole);
    // Forgets all of the view's state (the view is gone).
    void ForgetView(AVPageViewObj* view);

    const std::vector<DrawOp>& Ops() const { return m_ops; }
    void ClearOps() { m_ops.clear(); }
    // The inverted outlines showing in the view, in rectangle order.
    std::vector<DeviceRect> InvertedOutlines(AVPageViewObj* view) const;
    int OpenOperations(AVPageViewObj* view) const;

private:
    struct ViewState {
        PDColorValueRec color{};
        int openOperations = 0;
        std::set<DeviceRect> inverted;
        std::vector<DeviceRect> invalid;
    };
    DrawOp& Record(DrawOp::Kind kind, AVPageViewObj* view, const DeviceRect& rect);

    std::map<AVPageViewObj*, ViewState> m_views;
    std::vector<DrawOp> m_ops;
};

} // namespace standin
