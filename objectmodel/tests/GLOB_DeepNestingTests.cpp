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

const int kMillion = 1000000;

// depth containers, each holding the next under key "K" or at index 0; the innermost holds leaf.
GLOB_Object Nest(GLOB_Doc& doc, int depth, bool dicts, int leaf) {
    GLOB_Object inner = doc.Impl()->NewInteger(leaf, GLOB_Object::DIRECT);
    for (int level = 0; level < depth; ++level) {
        GLOB_Object outer =
            dicts ? doc.NewDict(1, GLOB_Object::DIRECT) : doc.NewArray(1, GLOB_Object::DIRECT);
        if (dicts) {
            outer.Put("K", inner);
        } else {
            outer.Put(0u, inner);
        }
        inner = std::move(outer);
    }
    return inner;
}

TEST(GLOB_DeepNesting, AMillionLevelsAreReleased) {
    for (const bool dicts : {false, true}) {
        GLOB_Doc doc = GLOB_Memory_NewDoc();
        GLOB_Object nest = Nest(doc, kMillion, dicts, 1);
        nest = GLOB_Object(); // the last handle frees every level
        // The document is still whole.
        EXPECT_EQ(0u, doc.Impl()->Root().DictSize());
        EXPECT_TRUE(Nest(doc, 3, dicts, 3).IsDeepEqual(Nest(doc, 3, dicts, 3)));
    }
    // A nest that only its document frees, as when the document goes first.
    GLOB_Doc doc = GLOB_Memory_NewDoc();
    doc.Impl()->Root().Put("Nest", Nest(doc, kMillion, false, 1));
}

TEST(GLOB_DeepNesting, CopyAndComparisonRefusePastTheLimit) {
    GLOB_Doc doc = GLOB_Memory_NewDoc();
    GLOB_Doc other = GLOB_Memory_NewDoc();
    const GLOB_Object deep = Nest(doc, kMillion, false, 1);
    const GLOB_Object shallower = Nest(doc, 2 * iGLOB_Nesting::kLimit, false, 2);

    const GLOB_Failure copy = ExceptionOf([&] { other.Copy(deep, GLOB_Doc::COPY_ALL); });
    EXPECT_EQ(GLOB_ErrNestedTooDeep, copy.code);
    EXPECT_EQ("Objects nested deeper than 1000 levels", copy.message);
    EXPECT_EQ(GLOB_ErrNestedTooDeep, ExceptionOf([&] { deep.IsDeepEqual(shallower); }).code);
    EXPECT_EQ(GLOB_ErrNestedTooDeep, ExceptionOf([&] { deep.Clone(); }).code);

    // Within the limit both work, and the refusals left nothing behind.
    const GLOB_Object fits = Nest(doc, iGLOB_Nesting::kLimit - 1, true, 5);
    const GLOB_Object copied = other.Copy(fits, GLOB_Doc::COPY_ALL);
    EXPECT_TRUE(copied.IsDeepEqual(fits));
    EXPECT_FALSE(copied.IsDeepEqual(Nest(doc, iGLOB_Nesting::kLimit - 1, true, 6)));
    EXPECT_EQ(0u, other.Impl()->Root().DictSize());
}

} // namespace
