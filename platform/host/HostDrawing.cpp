/*
 * Keeps per-view state (current colour, open-operation count, showing inverted outlines, pending
 * invalid rectangles) and appends every drawing call of all views to one DrawOp list. Each
 * recording call goes through Record, which stamps the op with the view's colour at that moment.
 * The calls that change state reach it through m_views[view], which creates a view's state on
 * first use. Only ForgetView removes that state; InvertedOutlines and OpenOperations only look it
 * up, giving empty or zero for an unknown view.
 */
#include "HostDrawing.h"

#include "HostErrors.h"

#include <algorithm>
#include <utility>

namespace standin {

// Returns a reference into m_ops so that callers can fill lineWidth and dashes; it stays valid
// only until the next push_back.
DrawOp& HostDrawing::Record(DrawOp::Kind kind, AVPageViewObj* view, const DeviceRect& rect) {
    m_ops.push_back(DrawOp{kind, view, rect, m_views[view].color, 0, {}});
    return m_ops.back();
}

void HostDrawing::SetColor(AVPageViewObj* view, const PDColorValueRec& color) {
    // The state is set before Record so that the kSetColor op itself carries the new colour.
    m_views[view].color = color;
    Record(DrawOp::kSetColor, view, DeviceRect{});
}

void HostDrawing::BeginOperation(AVPageViewObj* view) {
    ++m_views[view].openOperations;
    Record(DrawOp::kBeginOperation, view, DeviceRect{});
}

void HostDrawing::EndOperation(AVPageViewObj* view) {
    ViewState& state = m_views[view];
    // Checked before decrementing so that the count never goes below zero; nothing is recorded
    // when it throws.
    if (state.openOperations == 0) {
        throw HostError(kHostErrorBadArgument, "end of an operation that was not begun");
    }
    --state.openOperations;
    Record(DrawOp::kEndOperation, view, DeviceRect{});
}

void HostDrawing::DrawRectOutline(AVPageViewObj* view, const DeviceRect& rect, int32_t lineWidth,
                                  std::vector<int32_t> dashes) {
    DrawOp& op = Record(DrawOp::kDrawRectOutline, view, rect);
    op.lineWidth = lineWidth;
    op.dashes = std::move(dashes);
}

void HostDrawing::InvertRectOutline(AVPageViewObj* view, const DeviceRect& rect) {
    std::set<DeviceRect>& inverted = m_views[view].inverted;
    // A toggle: if the outline was showing, erasing it hides it, and only when nothing was erased
    // is it inserted. For example, inverting {0,0,10,10} twice leaves the set empty.
    if (inverted.erase(rect) == 0) {
        inverted.insert(rect);
    }
    Record(DrawOp::kInvertRectOutline, view, rect);
}

void HostDrawing::InvalidateRect(AVPageViewObj* view, const DeviceRect& rect) {
    m_views[view].invalid.push_back(rect);
    Record(DrawOp::kInvalidateRect, view, rect);
}

bool HostDrawing::TakeInvalidArea(AVPageViewObj* view, DeviceRect* area) {
    std::vector<DeviceRect>& invalid = m_views[view].invalid;
    if (invalid.empty()) {
        return false;
    }
    // Seeded from the first rectangle and widened by both edges of each pair, so reversed
    // rectangles still count. For example, {5,5,10,10} and {20,0,15,8} give {5,0,20,10}.
    DeviceRect around = invalid.front();
    for (const DeviceRect& rect : invalid) {
        around.left = std::min({around.left, rect.left, rect.right});
        around.right = std::max({around.right, rect.left, rect.right});
        around.top = std::min({around.top, rect.top, rect.bottom});
        around.bottom = std::max({around.bottom, rect.top, rect.bottom});
    }
    invalid.clear();
    *area = around;
    return true;
}

void HostDrawing::Repainted(AVPageViewObj* view, const DeviceRect& area, bool whole) {
    // A partial repaint is only recorded; the outlines and invalid rectangles stay.
    if (whole) {
        m_views[view].inverted.clear();
        m_views[view].invalid.clear();
    }
    Record(DrawOp::kRedraw, view, area);
}

void HostDrawing::ForgetView(AVPageViewObj* view) {
    m_views.erase(view);
}

std::vector<DeviceRect> HostDrawing::InvertedOutlines(AVPageViewObj* view) const {
    std::vector<DeviceRect> outlines;
    const auto found = m_views.find(view);
    if (found != m_views.end()) {
        outlines.assign(found->second.inverted.begin(), found->second.inverted.end());
    }
    return outlines;
}

int HostDrawing::OpenOperations(AVPageViewObj* view) const {
    const auto found = m_views.find(view);
    return found == m_views.end() ? 0 : found->second.openOperations;
}

} // namespace standin
