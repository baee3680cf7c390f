// The process-wide memory document and its start-up guards while the library is loaded.
#include "GLOB_Impl.h"
#include "GLOB_Memory_Impl.h"
#include "GLOB_ObjectFactory.h"
#include "GLOB_ObjectMultiWriter.h"

#include <gtest/gtest.h>

namespace {

// Doc() must return the same implementation on every call, and a default-constructed GLOB_Object
// and each new mark must belong to that same implementation.
TEST(GLOB_ObjectFactory, OneMemoryDocumentAfterLoad) {
    const GLOB_Doc first = GLOB_ObjectFactory::Doc();
    const GLOB_Doc second = GLOB_ObjectFactory::Doc();
    ASSERT_TRUE(first.IsValid());
    EXPECT_EQ(first.Impl(), second.Impl());
    EXPECT_EQ(first.Impl(), GLOB_Object().Doc().Impl());
    EXPECT_EQ(11, first.Impl()->ImplementationType());
    const GLOB_Object root = first.Impl()->Root();
    EXPECT_TRUE(root.IsObjIndirect());
    EXPECT_EQ(GLOB_Object::ObjectID(2, 0), root.ObjectIdentifier());
    EXPECT_EQ(GLOB_Object::Mark, GLOB_ObjectFactory::NewMark().GetObjType());
    EXPECT_EQ(first.Impl(), GLOB_ObjectFactory::NewMark().Impl());
    EXPECT_EQ(-1, GLOB_ObjectMultiWriter::ALL_STREAMS_INDEX);
}

// Creating and destroying three guards in a nested scope must not replace the process document:
// Doc().Impl() has to be the same pointer before and after the scope.
TEST(GLOB_ObjectFactory, GuardsOnlyCountWhileOthersLive) {
    GLOB_Impl* const before = GLOB_ObjectFactory::Doc().Impl();
    {
        GLOB_ObjectFactoryInit a;
        GLOB_ObjectFactoryInit b;
        GLOB_ObjectFactoryInit c;
    }
    EXPECT_EQ(before, GLOB_ObjectFactory::Doc().Impl());
}

// An implementation that keeps the default NewMark hands out marks of the memory document.
TEST(GLOB_ObjectFactory, DefaultMarkComesFromTheMemoryDocument) {
    GLOB_Doc doc = GLOB_Memory_NewDoc();
    // Qualifying the call as GLOB_Impl::NewMark runs the base version even though doc is a memory
    // document, and the mark it returns belongs to the process document, not to doc.
    const GLOB_Object mark = doc.Impl()->GLOB_Impl::NewMark();
    EXPECT_EQ(GLOB_Object::Mark, mark.GetObjType());
    EXPECT_EQ(GLOB_ObjectFactory::Doc().Impl(), mark.Impl());
}

} // namespace
