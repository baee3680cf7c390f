// One line of text for a drawing operation of a page view, as `print drawing` shows it.
#pragma once

#include "HostDrawing.h"

#include <string>

namespace standin {

// E.g. "outline 56 56 596 776 width 1 dashes 3 3 colour rgb 1 0 0".
std::string DescribeDrawOp(const DrawOp& op);

} // namespace standin
