/*
 * Reads page entries that PDF pages may inherit, by walking a page's "/Parent" chain up to
 * kMostPageTreeLevels dictionaries. InheritedValue takes the first ancestor that has the key,
 * while InheritedRectangle goes past malformed rectangles. ReadRectangle and PageMediaBoxOf give
 * normalised doubles. PageMediaBoxFixed gives the same box as fixed values, with a US Letter
 * fallback in both cases.
 */
#include "PageBoxReader.h"

#include "FixedDecimal.h"

#include <algorithm>

namespace standin {
namespace {

constexpr PageRectangle kUSLetter{0, 0, 612, 792};

// The number as fixed: an integer saturated, a real from its text rounded to the nearest; false
// for anything else.
bool NumberToFixed(QPDFObjectHandle number, ASFixed* value) {
    if (number.isInteger()) {
        *value = IntegerToFixed(number.getIntValue());
        return true;
    }
    // A real is converted from its text form, which qpdf keeps, rather than from a double.
    return number.isReal() && DecimalTextToFixed(number.getRealValue(), value);
}

// Four numbers, each one that a fixed value can hold (saturated) or come nearest to.
bool IsRectangle(QPDFObjectHandle array) {
    // Only an array of exactly four items can be a rectangle.
    if (!array.isArray() || array.getArrayNItems() != 4) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        ASFixed value = 0;
        if (!NumberToFixed(array.getArrayItem(i), &value)) {
            return false;
        }
    }
    return true;
}

} // namespace

QPDFObjectHandle InheritedValue(QPDFObjectHandle page, const std::string& key) {
    QPDFObjectHandle node = page;
    // The loop ends on the level limit or when "/Parent" is not a dictionary, for example at the
    // root, which has none.
    for (int level = 0; level < kMostPageTreeLevels && node.isDictionary(); ++level) {
        if (node.hasKey(key)) {
            return node.getKey(key);
        }
        node = node.getKey("/Parent");
    }
    return QPDFObjectHandle::newNull();
}

QPDFObjectHandle InheritedRectangle(QPDFObjectHandle page, const std::string& key) {
    QPDFObjectHandle node = page;
    for (int level = 0; level < kMostPageTreeLevels && node.isDictionary(); ++level) {
        // A missing key reads as null, which IsRectangle rejects, so the walk moves on to the
        // parent.
        QPDFObjectHandle value = node.getKey(key);
        if (IsRectangle(value)) {
            return value;
        }
        node = node.getKey("/Parent");
    }
    return QPDFObjectHandle::newNull();
}

bool ReadRectangle(QPDFObjectHandle array, PageRectangle* rectangle) {
    if (!IsRectangle(array)) {
        return false;
    }
    PageRectangle read{};
    // Items are read as doubles here, not as fixed values. Normalising turns [612 792 0 0] into
    // {0, 0, 612, 792}.
    for (int i = 0; i < 4; ++i) {
        read[static_cast<size_t>(i)] = array.getArrayItem(i).getNumericValue();
    }
    *rectangle = PageRectangle{std::min(read[0], read[2]), std::min(read[1], read[3]),
                               std::max(read[0], read[2]), std::max(read[1], read[3])};
    return true;
}

PageRectangle PageMediaBoxOf(QPDFObjectHandle page) {
    PageRectangle box = kUSLetter;
    // ReadRectangle leaves the box untouched when it fails, including on the null of a missing
    // media box, so US Letter stays.
    ReadRectangle(InheritedRectangle(page, "/MediaBox"), &box);
    return box;
}

ASFixedRect PageMediaBoxFixed(QPDFObjectHandle page) {
    QPDFObjectHandle array = InheritedRectangle(page, "/MediaBox");
    // A null result is the only way this fails; the fallback has the same 612 by 792 size as
    // kUSLetter.
    if (array.isNull()) {
        return ASFixedRect{0, IntegerToFixed(792), IntegerToFixed(612), 0};
    }
    ASFixed numbers[4] = {};
    for (int i = 0; i < 4; ++i) {
        // The result is not checked because InheritedRectangle returns only arrays whose four
        // items all converted.
        NumberToFixed(array.getArrayItem(i), &numbers[i]);
    }
    ASFixedRect rect{};
    // Each side takes the smaller or larger of its two coordinates, so reversed corners give the
    // same box.
    rect.left = std::min(numbers[0], numbers[2]);
    rect.right = std::max(numbers[0], numbers[2]);
    rect.bottom = std::min(numbers[1], numbers[3]);
    rect.top = std::max(numbers[1], numbers[3]);
    return rect;
}

} // namespace standin
