// The one reader of inherited page entries for the stand-in viewer: its page views, the PDModel
// table and what the viewer prints read a page's media box and rotation the same way, as PDF
// readers do.
#pragma once

#include "HostTypes.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <array>
#include <string>

namespace standin {

// Page trees are shallow; a longer "Parent" chain is damaged or loops.
constexpr int kMostPageTreeLevels = 256;

// A rectangle as left, bottom, right, top, normalised.
using PageRectangle = std::array<double, 4>;

// The value of the key in the page or its nearest ancestor that has the key, whatever it is;
// null when none has within kMostPageTreeLevels levels.
QPDFObjectHandle InheritedValue(QPDFObjectHandle page, const std::string& key);

// The array [left bottom right top] under the key in the page or its nearest ancestor that has a
// well-formed one (four numbers); a malformed entry is skipped. Null when there is none within
// kMostPageTreeLevels levels.
QPDFObjectHandle InheritedRectangle(QPDFObjectHandle page, const std::string& key);

// The array's numbers normalised; false when it is not an array of four numbers.
bool ReadRectangle(QPDFObjectHandle array, PageRectangle* rectangle);

// The page's media box; US Letter (0 0 612 792) when the page and its ancestors have none.
PageRectangle PageMediaBoxOf(QPDFObjectHandle page);

// The same as fixed numbers, each the nearest to the number written.
ASFixedRect PageMediaBoxFixed(QPDFObjectHandle page);

} // namespace standin
