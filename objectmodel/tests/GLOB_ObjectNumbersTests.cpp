// The process-wide memory document past its last fresh object number: decoded reads and clones,
// which make and drop indirect objects there, go on with the numbers of the objects dropped.
#include "GLOB_Keys.h"
#include "GLOB_Memory_Impl.h"
#include "GLOB_ObjectFactory.h"
#include "GLOB_StreamTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace {

using ID = GLOB_Object::ObjectID;

TEST(GLOB_ObjectNumbers, DecodedReadsAndClonesGoOnPastTheLastNumber) {
    const Bytes text = ToBytes("numbers are given out again once their objects are gone");
    GLOB_Object indirectParms = GLOB_ObjectFactory::Doc().NewDict(0, GLOB_Object::INDIRECT);
    indirectParms.Put(GLOB_KeyFilterPredictor, IntObject(1));
    struct Row {
        const char* name;
        GLOB_Object filter;
        GLOB_Object parms;
    };
    const Row rows[] = {
        {"a filter name, no parameters", NameObject("FlateDecode"), GLOB_Object()},
        {"a filter array, a null parameter", ArrayObject({NameObject("FlateDecode")}),
         ArrayObject({GLOB_Object()})},
        {"a parameter dictionary", NameObject("FlateDecode"), DictObject({})},
        {"an indirect parameter dictionary", NameObject("FlateDecode"), indirectParms},
    };
    std::vector<GLOB_StreamData> streams;
    for (const Row& row : rows) {
        streams.push_back(WrittenStream(row.filter, row.parms, GLOB_StreamWriteEncoded, text));
    }
    GLOB_Object array = GLOB_ObjectFactory::Doc().NewArray(1, GLOB_Object::INDIRECT);
    array.Put(0u, indirectParms);

    ProcessDoc().SetLastObjectNumber(std::numeric_limits<int32_t>::max() - 100);
    for (int round = 0; round < 100; ++round) {
        for (size_t i = 0; i < streams.size(); ++i) {
            ASSERT_EQ(text, ReadStream(streams[i], GLOB_StreamReadDecoded)) << rows[i].name;
        }
        const GLOB_Object clone = array.Clone();
        ASSERT_TRUE(clone.IsObjIndirect());
        ASSERT_TRUE(clone.IsDeepEqual(array));
    }

    // Live objects never share an identifier, and a number comes back with a new generation.
    std::set<ID> seen;
    std::vector<GLOB_Object> live;
    for (int i = 0; i < 20; ++i) {
        live.push_back(array.Clone());
        live.push_back(live.back().Get(0u));
    }
    for (const GLOB_Object& object : live) {
        EXPECT_TRUE(seen.insert(object.ObjectIdentifier()).second);
    }
    live.clear();
    for (int i = 0; i < 20; ++i) {
        const GLOB_Object again = GLOB_ObjectFactory::Doc().NewDict(0, GLOB_Object::INDIRECT);
        EXPECT_EQ(0u, seen.count(again.ObjectIdentifier()));
        EXPECT_GT(again.ObjectIdentifier().generation, 0);
        live.push_back(again);
    }
}

// Documents of their own keep every number once given.
TEST(GLOB_ObjectNumbers, OtherDocumentsDoNotReuseNumbers) {
    GLOB_Doc doc = GLOB_Memory_NewDoc();
    EXPECT_EQ(ID(4, 0), doc.NewDict(0, GLOB_Object::INDIRECT).ObjectIdentifier());
    EXPECT_EQ(ID(5, 0), doc.NewDict(0, GLOB_Object::INDIRECT).ObjectIdentifier());
}

} // namespace
