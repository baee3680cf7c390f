// Containers nested far deeper than the stack allows levels: releasing them works in a loop, and
// copy and deep comparison refuse past their nesting limit with a coded exception.
#include "GLOB_Doc.h"
#include "GLOB_Impl.h"
#include "GLOB_Memory_Impl.h"
#include "GLOB_TestSupport.h"
#include "iGLOB_Nesting.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// depth direct containers, arrays and dictionaries by turns, each holding the next (at index 0 or
// under "K"); the innermost holds the integer leaf.
GLOB_Object Nest(GLOB_Doc& doc, int depth, int leaf) {
    GLOB_Object inner = doc.Impl()->NewInteger(leaf, GLOB_Object::DIRECT);
    for (int level = 0; level < depth; ++level) {
        if (level % 2 == 0) {
            GLOB_Object outer = doc.NewArray(1, GLOB_Object::DIRECT);
            outer.Put(0u, inner);
            inner = std::move(outer);
        } else {
            GLOB_Object outer = doc.NewDict(1, GLOB_Object::DIRECT);
            outer.Put("K", inner);
            inner = std::move(outer);
        }
    }
    return inner;
}

TEST(GLOB_DeepNesting, AMillionLevelsAreRefusedByCopyAndComparisonAndReleased) {
    GLOB_Doc doc = GLOB_Memory_NewDoc();
    GLOB_Doc other = GLOB_Memory_NewDoc();
    GLOB_Object deep = Nest(doc, 1000000, 1);
    const GLOB_Object shallower = Nest(doc, 2 * iGLOB_Nesting::kLimit, 2);

    const GLOB_Failure copy = ExceptionOf([&] { other.Copy(deep, GLOB_Doc::COPY_ALL); });
    EXPECT_EQ(GLOB_ErrNestedTooDeep, copy.code);
    EXPECT_EQ("Objects nested deeper than 1000 levels", copy.message);
    EXPECT_EQ(GLOB_ErrNestedTooDeep, ExceptionOf([&] { deep.Clone(); }).code);
    EXPECT_EQ(GLOB_ErrNestedTooDeep, ExceptionOf([&] { deep.IsDeepEqual(shallower); }).code);
    EXPECT_EQ(GLOB_ErrNestedTooDeep, ExceptionOf([&] { shallower.IsDeepEqual(deep); }).code);

    // The last handle frees every level.
    deep = GLOB_Object();

    // Within the limit both work, and the refusals left nothing behind.
    const GLOB_Object fits = Nest(doc, iGLOB_Nesting::kLimit - 1, 5);
    const GLOB_Object copied = other.Copy(fits, GLOB_Doc::COPY_ALL);
    EXPECT_TRUE(copied.IsDeepEqual(fits));
    EXPECT_FALSE(copied.IsDeepEqual(Nest(other, iGLOB_Nesting::kLimit - 1, 6)));
    EXPECT_EQ(0u, other.Impl()->Root().DictSize());
}

} // namespace
