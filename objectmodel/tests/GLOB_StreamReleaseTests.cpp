// Streams with a filter keep their filter description in a document of their own, which ends with
// the stream. Releasing any number of them, whatever holds them, works in a loop on the stack it
// started on and leaves neither records nor documents behind.
#include "GLOB_Doc.h"
#include "GLOB_Impl.h"
#include "GLOB_Memory_Impl.h"
#include "GLOB_StreamTestSupport.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <utility>

namespace {

constexpr int kStreams = 200000;

enum class Holder { Array, Chain };

// kStreams one-byte Flate streams, each with its own filter description: all in one array, or each
// in the dictionary of the one before. Returns the array or the first stream.
GLOB_Object ManyStreams(GLOB_Doc& doc, Holder holder) {
    GLOB_Impl& impl = *doc.Impl();
    const GLOB_StreamData data =
        WrittenStream(impl.NewName("FlateDecode", GLOB_Object::DIRECT), GLOB_Object(),
                      GLOB_StreamWriteEncoded, ToBytes("x"));
    GLOB_Object array = impl.NewArray(kStreams, GLOB_Object::DIRECT);
    GLOB_Object first;
    GLOB_Object previous;
    for (int index = 0; index < kStreams; ++index) {
        GLOB_Object stream = impl.NewStream(data, doc.NewDict(1, GLOB_Object::DIRECT));
        if (holder == Holder::Array) {
            array.Put(static_cast<unsigned int>(index), stream);
        } else if (index == 0) {
            first = stream;
        } else {
            previous.StreamDict().Put("Next", stream);
        }
        previous = std::move(stream);
    }
    return holder == Holder::Array ? array : first;
}

TEST(GLOB_StreamRelease, ManyFilteredStreamsAreReleasedInALoop) {
    struct Case {
        const char* name;
        bool processWide;
        Holder holder;
    };
    const Case cases[] = {
        {"array in a memory document", false, Holder::Array},
        {"chain in a memory document", false, Holder::Chain},
        {"array in the process-wide document", true, Holder::Array},
        {"chain in the process-wide document", true, Holder::Chain},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        GLOB_Doc doc = test.processWide ? GLOB_ObjectFactory::Doc() : GLOB_Memory_NewDoc();
        GLOB_Memory_Impl& impl = *static_cast<GLOB_Memory_Impl*>(doc.Impl());
        impl.CollectCycles();
        const std::size_t records = impl.RecordCount();
        const int documents = GLOB_Memory_Impl::LiveDocuments();
        {
            const GLOB_Object streams = ManyStreams(doc, test.holder);
            ASSERT_EQ(documents + kStreams, GLOB_Memory_Impl::LiveDocuments());
        }
        EXPECT_EQ(records, impl.RecordCount());
        EXPECT_EQ(documents, GLOB_Memory_Impl::LiveDocuments());
    }
}

} // namespace
