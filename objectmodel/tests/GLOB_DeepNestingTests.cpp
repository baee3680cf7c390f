// Containers nested far deeper than the stack allows levels: releasing them works in a loop, and
// copy and deep comparison refuse past their nesting limit with a coded exception. Indirect objects
// do not nest: chains of them of any length copy and compare.
#include "GLOB_Doc.h"
#include "GLOB_Impl.h"
#include "GLOB_Keys.h"
#include "GLOB_Memory_Impl.h"
#include "GLOB_StreamData.h"
#include "GLOB_TestSupport.h"
#include "iGLOB_Nesting.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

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

// length indirect dictionaries, each linked to the next by Next and back by Prev. The last holds
// the leaf under "Leaf" and, when cyclic, links on to the first.
GLOB_Object Chain(GLOB_Doc& doc, int length, const GLOB_Object& leaf, bool cyclic = false) {
    std::vector<GLOB_Object> links;
    links.reserve(length);
    for (int index = 0; index < length; ++index) {
        links.push_back(doc.NewDict(2, GLOB_Object::INDIRECT));
        if (index > 0) {
            links[index].Put("Prev", links[index - 1]);
            links[index - 1].Put("Next", links[index]);
        }
    }
    links.back().Put("Leaf", leaf);
    if (cyclic) {
        links.back().Put("Next", links.front());
        links.front().Put("Prev", links.back());
    }
    return links.front();
}

GLOB_Object Int(GLOB_Doc& doc, int value) {
    return doc.Impl()->NewInteger(value, GLOB_Object::DIRECT);
}

constexpr int kMillion = 1000000;

TEST(GLOB_DeepNesting, AMillionLinkedIndirectObjectsCopy) {
    GLOB_Doc doc = GLOB_Memory_NewDoc();
    GLOB_Doc other = GLOB_Memory_NewDoc();
    const GLOB_Object first = Chain(doc, kMillion, Int(doc, 1));
    const GLOB_Object copy = other.Copy(first, GLOB_Doc::COPY_ALL);

    // Every link is a new indirect object of the target, linked both ways like its source.
    GLOB_Object link = copy;
    for (int index = 1; index < kMillion; ++index) {
        const GLOB_Object next = link.Get(GLOB_Name("Next"));
        ASSERT_TRUE(next.IsObjIndirect()) << index;
        ASSERT_EQ(other.Impl(), next.Impl()) << index;
        ASSERT_TRUE(next.Get(GLOB_Name("Prev")).GetHandle() == link.GetHandle()) << index;
        link = next;
    }
    EXPECT_FALSE(link.HasKey("Next"));
    EXPECT_EQ(1, link.Get(GLOB_Name("Leaf")).AsInteger());
}

TEST(GLOB_DeepNesting, AMillionLinkedIndirectObjectsCompare) {
    GLOB_Doc doc = GLOB_Memory_NewDoc();
    GLOB_Doc other = GLOB_Memory_NewDoc();
    GLOB_Object leaf = other.NewDict(1, GLOB_Object::DIRECT);
    leaf.Put("V", Int(other, 1));
    GLOB_Object sourceLeaf = doc.NewDict(1, GLOB_Object::DIRECT);
    sourceLeaf.Put("V", Int(doc, 1));
    const GLOB_Object first = Chain(doc, kMillion, sourceLeaf);
    const GLOB_Object second = Chain(other, kMillion, leaf);
    EXPECT_TRUE(first.IsDeepEqual(second));
    // The far end differs.
    leaf.Put("V", Int(other, 2));
    EXPECT_FALSE(second.IsDeepEqual(first));
}

TEST(GLOB_DeepNesting, ALongCycleOfIndirectObjectsCopiesAndCompares) {
    const int length = kMillion / 10;
    GLOB_Doc doc = GLOB_Memory_NewDoc();
    GLOB_Doc other = GLOB_Memory_NewDoc();
    const GLOB_Object cycle = Chain(doc, length, Int(doc, 1), true);
    const GLOB_Object copy = other.Copy(cycle, GLOB_Doc::COPY_ALL);
    GLOB_Object link = copy;
    for (int index = 0; index < length; ++index) {
        link = link.Get(GLOB_Name("Next"));
    }
    EXPECT_TRUE(link.GetHandle() == copy.GetHandle());
    EXPECT_TRUE(copy.Get(GLOB_Name("Prev")).HasKey("Leaf"));
    EXPECT_TRUE(cycle.IsDeepEqual(copy));
    EXPECT_TRUE(copy.IsDeepEqual(cycle));
    EXPECT_FALSE(cycle.IsDeepEqual(Chain(other, length, Int(other, 2), true)));
}

// Each indirect object starts the count afresh, while direct levels within one still count.
TEST(GLOB_DeepNesting, DirectLevelsAtTheEndOfALongChainCount) {
    const int length = 5 * iGLOB_Nesting::kLimit;
    GLOB_Doc doc = GLOB_Memory_NewDoc();
    GLOB_Doc other = GLOB_Memory_NewDoc();
    const GLOB_Object fits = Chain(doc, length, Nest(doc, iGLOB_Nesting::kLimit - 1, 1));
    const GLOB_Object copy = other.Copy(fits, GLOB_Doc::COPY_ALL);
    EXPECT_TRUE(copy.IsDeepEqual(fits));
    EXPECT_FALSE(copy.IsDeepEqual(Chain(doc, length, Nest(doc, iGLOB_Nesting::kLimit - 1, 2))));

    const GLOB_Object deep = Chain(doc, length, Nest(doc, iGLOB_Nesting::kLimit, 1));
    EXPECT_EQ(GLOB_ErrNestedTooDeep,
              ExceptionOf([&] { other.Copy(deep, GLOB_Doc::COPY_ALL); }).code);
    const GLOB_Object alsoDeep = Chain(other, length, Nest(other, iGLOB_Nesting::kLimit, 2));
    EXPECT_EQ(GLOB_ErrNestedTooDeep, ExceptionOf([&] { deep.IsDeepEqual(alsoDeep); }).code);

    // Refused at the far end of the queue, they leave nothing that later calls pick up.
    const GLOB_Object again = other.Copy(fits, GLOB_Doc::COPY_ALL);
    EXPECT_TRUE(again.IsDeepEqual(fits));
    EXPECT_TRUE(again.IsDeepEqual(copy));
}

// Streams linked through an entry of their dictionaries. The comparison of raw bytes weighs the
// filter entries on their own, one level per stream; other entries wait in the queue.
TEST(GLOB_DeepNesting, StreamsLinkedThroughFilterParametersCountAsNesting) {
    const int length = 5 * iGLOB_Nesting::kLimit;
    const auto chain = [length](GLOB_Doc& doc, const GLOB_Name& key) {
        GLOB_Object first;
        GLOB_Object previous;
        for (int index = 0; index < length; ++index) {
            GLOB_StreamData data(GLOB_Object(), GLOB_Object(), GLOB_StreamWriteAsIs);
            data.FinishWriting();
            GLOB_Object stream = doc.Impl()->NewStream(data, doc.NewDict(1, GLOB_Object::DIRECT));
            if (index == 0) {
                first = stream;
            } else {
                previous.StreamDict().Put(key, stream);
            }
            previous = stream;
        }
        return first;
    };
    GLOB_Doc doc = GLOB_Memory_NewDoc();
    GLOB_Doc other = GLOB_Memory_NewDoc();
    const GLOB_Object linked = chain(doc, GLOB_Name("Next"));
    EXPECT_TRUE(linked.IsDeepEqual(other.Copy(linked, GLOB_Doc::COPY_ALL)));
    const GLOB_Object parameters = chain(doc, GLOB_KeyStreamDecodeParms);
    const GLOB_Object copy = other.Copy(parameters, GLOB_Doc::COPY_ALL);
    EXPECT_EQ(GLOB_ErrNestedTooDeep, ExceptionOf([&] { parameters.IsDeepEqual(copy); }).code);
}

} // namespace
