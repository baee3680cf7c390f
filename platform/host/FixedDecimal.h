// Exact conversions between 16.16 fixed-point numbers and decimal texts.
#pragma once

#include "HostTypes.h"

#include <string>

namespace standin {

// The exact decimal value, at least one digit after the point ("12.0", "-0.0000152587890625"),
// so that reading it back gives the same fixed value bit for bit.
std::string FixedToExactText(ASFixed value);

// The shortest decimal text that reads back (rounded to the nearest fixed value) as the same
// value, as PDF writers write numbers: at most five decimals ("14.17323", "-0.5"); a whole
// value keeps one, so that it reads back as a real number ("612.0").
std::string FixedToShortestText(ASFixed value);

// The value rounded to the given number of decimals (0 to 16), half away from zero.
std::string FixedToRoundedText(ASFixed value, int decimals);

// Reads an optional sign, digits, an optional point and digits; rounds to the nearest fixed
// value (half away from zero) and saturates. False, with the result untouched, when the text
// holds no number or anything after it.
bool DecimalTextToFixed(const std::string& text, ASFixed* result);

// The greatest whole number not above the text's value as DecimalTextToFixed rounds it, before
// saturation: 32767.99999 gives 32767, 32767.999995 and 32768 give 32768, -32768.0 gives -32768
// and -32768.5 gives -32769; saturated to 32 bits. False, with the result untouched, as
// DecimalTextToFixed.
bool DecimalTextFloor(const std::string& text, int32_t* result);

// A whole number as fixed, saturated.
ASFixed IntegerToFixed(long long value);

} // namespace standin
