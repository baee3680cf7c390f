/*
 * Turns each drawing operation into one line of text. The kind picks a keyword, rectangles are
 * printed as left, top, right and bottom in device units, and colours are printed as a space name
 * followed by that space's components as reals.
 */
#include "ViewerDrawingText.h"

#include <cstdio>
#include <sstream>

namespace standin {
namespace {

// Both tables are indexed by color.space, 0 to 2; kComponents gives how many values each space
// prints.
const char* const kSpaceNames[] = {"gray", "rgb", "cmyk"};
constexpr int kComponents[] = {1, 3, 4};

std::string FixedText(ASFixed value) {
    char text[32];
    // Converts 16.16 fixed to a real with up to four significant digits: 32768 prints as 0.5, and
    // 65536 as 1.
    std::snprintf(text, sizeof text, "%.4g", value / 65536.0);
    return text;
}

std::string ColourText(const PDColorValueRec& color) {
    // An unknown space prints its number and reads no components.
    if (color.space < 0 || color.space > 2) {
        return "space " + std::to_string(color.space);
    }
    std::string text = kSpaceNames[color.space];
    for (int i = 0; i < kComponents[color.space]; ++i) {
        text += " " + FixedText(color.value[i]);
    }
    return text;
}

std::string RectText(const DeviceRect& rect) {
    return std::to_string(rect.left) + " " + std::to_string(rect.top) + " " +
           std::to_string(rect.right) + " " + std::to_string(rect.bottom);
}

} // namespace

std::string DescribeDrawOp(const DrawOp& op) {
    std::ostringstream line;
    switch (op.kind) {
    case DrawOp::kSetColor:
        line << "colour " << ColourText(op.color);
        break;
    case DrawOp::kBeginOperation:
        line << "begin operation";
        break;
    case DrawOp::kEndOperation:
        line << "end operation";
        break;
    case DrawOp::kDrawRectOutline:
        line << "outline " << RectText(op.rect) << " width " << op.lineWidth;
        // Dashes are listed only when the outline has any, so a solid outline shows none.
        if (!op.dashes.empty()) {
            line << " dashes";
            for (int32_t dash : op.dashes) {
                line << " " << dash;
            }
        }
        line << " colour " << ColourText(op.color);
        break;
    case DrawOp::kInvertRectOutline:
        line << "inverted outline " << RectText(op.rect);
        break;
    case DrawOp::kInvalidateRect:
        line << "invalidate " << RectText(op.rect);
        break;
    case DrawOp::kRedraw:
        line << "redraw " << RectText(op.rect);
        break;
    }
    return line.str();
}

} // namespace standin
