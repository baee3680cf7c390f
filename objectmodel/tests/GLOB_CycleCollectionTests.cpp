// Memory documents, the process-wide one above all, free what only cycles of their own records
// hold: after enough releases or new records on their own, at once when asked. Counts are the
// document's own, so the tests are exact.
#include "GLOB_Doc.h"
#include "GLOB_Impl.h"
#include "GLOB_Memory_Impl.h"
#include "GLOB_ObjectFactory.h"
#include "GLOB_StreamTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace cycle_collection_tests {

using ID = GLOB_Object::ObjectID;

// Two indirect dictionaries that hold each other; the first is returned.
GLOB_Object TwoDictionaryCycle(GLOB_Doc& doc) {
    GLOB_Object first = doc.NewDict(1, GLOB_Object::INDIRECT);
    GLOB_Object second = doc.NewDict(2, GLOB_Object::INDIRECT);
    first.Put("Next", second);
    second.Put("Next", first);
    second.Put("Text", doc.Impl()->NewString("held only by the cycle", GLOB_Object::DIRECT));
    return first;
}

// The most records of the process-wide document, and its highest object number, seen in the first
// and in the second half of the rounds. Without freeing, both grow with the rounds.
class Peaks {
public:
    explicit Peaks(int rounds) : m_rounds(rounds) {}
    void Note(int round, const GLOB_Object& object) {
        const int half = round < m_rounds / 2 ? 0 : 1;
        m_records[half] = std::max(m_records[half], ProcessDoc().RecordCount());
        m_numbers[half] = std::max(m_numbers[half], object.ObjectIdentifier().number);
    }
    void ExpectFlat() const {
        EXPECT_LE(m_records[1], m_records[0]);
        EXPECT_LE(m_numbers[1], m_numbers[0]);
    }

private:
    int m_rounds;
    std::size_t m_records[2] = {0, 0};
    int32_t m_numbers[2] = {0, 0};
};

// Clones and streams are many times slower in the sanitizer builds: a fifth of the clones and a
// tenth of the streams there, still several collections' worth.
#if GEOMETRY_CHECKED
constexpr int kRounds = 10000;
constexpr int kStreamRounds = 5000;
#else
constexpr int kRounds = 50000;
constexpr int kStreamRounds = 50000;
#endif

TEST(GLOB_CycleCollection, ClonesOfACycleAreFreed) {
    GLOB_Doc doc = GLOB_Memory_NewDoc();
    const GLOB_Object cycle = TwoDictionaryCycle(doc);
    ProcessDoc().CollectCycles();
    const std::size_t start = ProcessDoc().RecordCount();
    Peaks peaks(kRounds);
    for (int round = 0; round < kRounds; ++round) {
        const GLOB_Object clone = cycle.Clone();
        ASSERT_EQ(GLOB_Object::Dict,
                  clone.Get(GLOB_Name("Next")).Get(GLOB_Name("Next")).GetObjType());
        peaks.Note(round, clone);
    }
    peaks.ExpectFlat();
    ProcessDoc().CollectCycles();
    EXPECT_EQ(start, ProcessDoc().RecordCount());
}

// A cycle that one release lets go of may hold any number of records: the collections keep up with
// the records made, not only with the releases.
TEST(GLOB_CycleCollection, BigCyclesLetGoOfByOneReleaseEachAreFreed) {
    GLOB_Doc process = GLOB_ObjectFactory::Doc();
    GLOB_Impl& impl = *process.Impl();
    ProcessDoc().CollectCycles();
    const std::size_t start = ProcessDoc().RecordCount();
    const int rounds = 400;
    const int texts = 250;
    std::size_t peak = start;
    for (int round = 0; round < rounds; ++round) {
        GLOB_Object array = impl.NewArray(texts + 1, GLOB_Object::DIRECT);
        for (int index = 0; index < texts; ++index) {
            array.Put(static_cast<unsigned int>(index),
                      impl.NewString("text", GLOB_Object::DIRECT));
        }
        array.Put(static_cast<unsigned int>(texts), array);
        peak = std::max(peak, ProcessDoc().RecordCount());
    }
    EXPECT_LT(peak - start, static_cast<std::size_t>(rounds * texts / 4));
    ProcessDoc().CollectCycles();
    EXPECT_EQ(start, ProcessDoc().RecordCount());
}

// A document that its user keeps open frees the cycles let go of in it as the process-wide one
// does, so that a long session of edits does not keep all the cycles it ever dropped.
TEST(GLOB_CycleCollection, ADocumentKeptOpenFreesTheCyclesLetGoOf) {
    GLOB_Doc doc = GLOB_Memory_NewDoc();
    const GLOB_Memory_Impl& impl = *static_cast<GLOB_Memory_Impl*>(doc.Impl());
    const std::size_t start = impl.RecordCount();
    const int rounds = 20000;
    std::size_t peak = start;
    for (int round = 0; round < rounds; ++round) {
        TwoDictionaryCycle(doc);
        peak = std::max(peak, impl.RecordCount());
    }
    EXPECT_LT(peak - start, static_cast<std::size_t>(rounds));
}

// A document collects only while it has a hold that could close a cycle; every way of closing
// one counts, the first cycle of a document that had none included.
TEST(GLOB_CycleCollection, CyclesClosedByEveryKindOfHoldAreFreedWithoutBeingAsked) {
    GLOB_StreamData data(GLOB_Object(), GLOB_Object(), GLOB_StreamWriteAsIs);
    data.FinishWriting();
    struct Case {
        const char* name;
        void (*make)(GLOB_Doc& doc, const GLOB_StreamData& data);
    };
    const Case cases[] = {
        {"an array put into itself",
         [](GLOB_Doc& doc, const GLOB_StreamData&) {
             GLOB_Object array = doc.NewArray(0, GLOB_Object::DIRECT);
             array.Put(3u, array);
         }},
        {"an array inserted into itself",
         [](GLOB_Doc& doc, const GLOB_StreamData&) {
             GLOB_Object array = doc.NewArray(0, GLOB_Object::DIRECT);
             array.Insert(0u, array);
         }},
        {"two dictionaries holding each other",
         [](GLOB_Doc& doc, const GLOB_StreamData&) { TwoDictionaryCycle(doc); }},
        {"a stream in its own dictionary",
         [](GLOB_Doc& doc, const GLOB_StreamData& data) {
             GLOB_Object stream = doc.Impl()->NewStream(data, doc.NewDict(1, GLOB_Object::DIRECT));
             stream.Put("Self", stream);
         }},
        {"an entry replaced by the array that holds its holder",
         [](GLOB_Doc& doc, const GLOB_StreamData&) {
             GLOB_Object outer = doc.NewArray(1, GLOB_Object::DIRECT);
             GLOB_Object inner = doc.NewArray(1, GLOB_Object::DIRECT);
             inner.Put(0u, doc.Impl()->NewInteger(1, GLOB_Object::DIRECT));
             outer.Put(0u, inner);
             inner.Put(0u, outer);
         }},
        {"a newer dictionary holding an older one that holds it",
         [](GLOB_Doc& doc, const GLOB_StreamData&) {
             GLOB_Object older = doc.NewDict(1, GLOB_Object::INDIRECT);
             GLOB_Object newer = doc.NewDict(1, GLOB_Object::INDIRECT);
             newer.Put("Older", older);
             older.Put("Newer", newer);
         }},
    };
    const int rounds = 20000;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        GLOB_Doc doc = GLOB_Memory_NewDoc();
        const GLOB_Memory_Impl& impl = *static_cast<GLOB_Memory_Impl*>(doc.Impl());
        const std::size_t start = impl.RecordCount();
        std::size_t peak = start;
        for (int round = 0; round < rounds; ++round) {
            test.make(doc, data);
            peak = std::max(peak, impl.RecordCount());
        }
        EXPECT_LT(peak - start, static_cast<std::size_t>(rounds));
    }
}

// Every stream keeps its filter description, and every encoded write and decoded read works on
// copies of it; all of them go with the stream or the read.
TEST(GLOB_CycleCollection, StreamsWhoseParametersReachACycleAreFreed) {
    GLOB_Doc doc = GLOB_Memory_NewDoc();
    GLOB_Object parms = doc.NewDict(1, GLOB_Object::DIRECT);
    parms.Put("Cycle", TwoDictionaryCycle(doc));
    const GLOB_Object filter = doc.Impl()->NewName("ASCIIHexDecode", GLOB_Object::DIRECT);
    const Bytes text = ToBytes("a stream whose parameters reach a cycle");
    ProcessDoc().CollectCycles();
    const std::size_t start = ProcessDoc().RecordCount();
    const int documents = GLOB_Memory_Impl::LiveDocuments();
    Peaks peaks(kStreamRounds);
    for (int round = 0; round < kStreamRounds; ++round) {
        GLOB_StreamData stream = WrittenStream(filter, parms, GLOB_StreamWriteEncoded, text);
        ASSERT_EQ(text, ReadStream(stream, GLOB_StreamReadDecoded));
        GLOB_Object described;
        GLOB_Object describedParms;
        stream.FilterDesc(&described, &describedParms);
        peaks.Note(round, describedParms.Get(GLOB_Name("Cycle")));
    }
    peaks.ExpectFlat();
    EXPECT_EQ(documents, GLOB_Memory_Impl::LiveDocuments());
    ProcessDoc().CollectCycles();
    EXPECT_EQ(start, ProcessDoc().RecordCount());
}

// A stream of a document of its own whose dictionary holds the stream.
GLOB_Object StreamHoldingItself(GLOB_Doc& doc) {
    const GLOB_StreamData data =
        WrittenStream(GLOB_Object(), GLOB_Object(), GLOB_StreamWriteAsIs, Bytes(5000, 'x'));
    GLOB_Object stream = doc.Impl()->NewStream(data, doc.NewDict(1, GLOB_Object::DIRECT));
    stream.Put("Self", stream);
    return stream;
}

// The clone's cycle holds no reference on the process-wide document, so the document still goes
// at the end of the process, with everything it holds: the sanitizer build's leak check runs then.
TEST(GLOB_CycleCollection, AStreamHoldingItselfClonedOnceLeavesNothingAtExit) {
    const int32_t references = ProcessDoc().DocReferenceCount();
    {
        GLOB_Doc doc = GLOB_Memory_NewDoc();
        const GLOB_Object clone = StreamHoldingItself(doc).Clone();
        EXPECT_EQ(clone.GetHandle(), clone.Get(GLOB_Name("Self")).GetHandle());
    }
    EXPECT_EQ(references, ProcessDoc().DocReferenceCount());
}

TEST(GLOB_CycleCollection, AStreamHoldingItselfIsFreedByTheCollection) {
    ProcessDoc().CollectCycles();
    const std::size_t start = ProcessDoc().RecordCount();
    const int documents = GLOB_Memory_Impl::LiveDocuments();
    {
        GLOB_Doc doc = GLOB_Memory_NewDoc();
        StreamHoldingItself(doc).Clone();
    }
    EXPECT_LT(start, ProcessDoc().RecordCount());
    ProcessDoc().CollectCycles();
    EXPECT_EQ(start, ProcessDoc().RecordCount());
    EXPECT_EQ(documents, GLOB_Memory_Impl::LiveDocuments());
}

// What is still held, by an object, by the catalog or by a live record, stays with its number and
// its contents; what only a freed cycle held is released by it.
TEST(GLOB_CycleCollection, KeepsWhatIsStillHeld) {
    GLOB_Doc process = GLOB_ObjectFactory::Doc();
    GLOB_Impl& impl = *process.Impl();
    ProcessDoc().CollectCycles();
    const std::size_t start = ProcessDoc().RecordCount();
    const GLOB_Object held = TwoDictionaryCycle(process);
    const ID heldID = held.ObjectIdentifier();
    const ID heldNextID = held.Get(GLOB_Name("Next")).ObjectIdentifier();
    // Made after the catalog, so met first by a walk from the newest record.
    GLOB_Object inCatalog = TwoDictionaryCycle(process);
    impl.Root().Put("Kept", inCatalog);
    const ID inCatalogID = inCatalog.ObjectIdentifier();
    inCatalog = GLOB_Object();
    GLOB_Object shared = impl.NewArray(1, GLOB_Object::DIRECT);
    shared.Put(0u, impl.NewString("shared", GLOB_Object::DIRECT));
    {
        GLOB_Object garbage = TwoDictionaryCycle(process);
        garbage.Put("Shared", shared);
        garbage.Put("Held", held);
    }
    EXPECT_EQ(start + 11, ProcessDoc().RecordCount());

    ProcessDoc().CollectCycles();
    EXPECT_EQ(start + 8, ProcessDoc().RecordCount());
    EXPECT_EQ(heldID, held.ObjectIdentifier());
    EXPECT_EQ(heldNextID, held.Get(GLOB_Name("Next")).ObjectIdentifier());
    EXPECT_EQ(held.GetHandle(), held.Get(GLOB_Name("Next")).Get(GLOB_Name("Next")).GetHandle());
    {
        const GLOB_Object kept = impl.Root().Get(GLOB_Name("Kept"));
        EXPECT_EQ(inCatalogID, kept.ObjectIdentifier());
        EXPECT_EQ("held only by the cycle",
                  kept.Get(GLOB_Name("Next")).Get(GLOB_Name("Text")).AsString());
    }
    EXPECT_EQ("shared", shared.Get(0u).AsString());

    // The counts stayed right: each goes when its last holder does.
    shared = GLOB_Object();
    EXPECT_EQ(start + 6, ProcessDoc().RecordCount());
    impl.Root().Remove("Kept");
    ProcessDoc().CollectCycles();
    EXPECT_EQ(start + 3, ProcessDoc().RecordCount());
}

// Containers of the process-wide document linked at random, in and out of cycles, held and let go
// at random, with collections between the steps (and on their own after enough releases): every
// container that a held object reaches is intact, and once nothing is held all of them go. The
// sanitizer build also sees no record used after it was freed.
class RandomGraph {
public:
    RandomGraph() : m_process(GLOB_ObjectFactory::Doc()), m_impl(*m_process.Impl()) {}

    void Step(int step) {
        switch (m_random() % 8) {
        case 0:
        case 1:
            Hold(NewContainer(step));
            break;
        case 2:
        case 3:
            if (!m_held.empty()) {
                Link(Pick(), Pick());
            }
            break;
        case 4:
            if (!m_held.empty()) {
                Unlink(Pick());
            }
            break;
        case 5:
            if (!m_held.empty()) {
                m_held.erase(m_held.begin() + static_cast<long>(m_random() % m_held.size()));
            }
            break;
        case 6:
            if (!m_held.empty()) {
                GLOB_Object& object = Pick();
                object = Child(object);
            }
            break;
        default:
            if (m_random() % 16 == 0) {
                ProcessDoc().CollectCycles();
            }
            break;
        }
    }
    // Walks everything the held objects reach; each container still has its tag.
    void ExpectIntact() {
        std::vector<GLOB_Object> work = m_held;
        std::vector<GLOB_Object::Handle> seen;
        while (!work.empty()) {
            const GLOB_Object object = work.back();
            work.pop_back();
            if (std::find(seen.begin(), seen.end(), object.GetHandle()) != seen.end()) {
                continue;
            }
            seen.push_back(object.GetHandle());
            ASSERT_EQ(0u, Tag(object).find("tag "));
            for (int slot = 0; slot < kSlots; ++slot) {
                const GLOB_Object child = Slot(object, slot);
                if (child.GetObjType() != GLOB_Object::Null) {
                    work.push_back(child);
                }
            }
        }
    }
    void LetGo() { m_held.clear(); }

private:
    static constexpr int kSlots = 3;

    GLOB_Object NewContainer(int step) {
        const GLOB_Object::DirectMode mode =
            m_random() % 2 == 0 ? GLOB_Object::INDIRECT : GLOB_Object::DIRECT;
        const GLOB_Object tag = m_impl.NewString("tag " + std::to_string(step), mode);
        switch (m_random() % 3) {
        case 0: {
            GLOB_Object array = m_impl.NewArray(kSlots + 1, mode);
            array.Put(0u, tag);
            array.Put(static_cast<unsigned int>(kSlots), GLOB_Object());
            return array;
        }
        case 1: {
            GLOB_Object dict = m_impl.NewDict(kSlots + 1, mode);
            dict.Put("Tag", tag);
            return dict;
        }
        default: {
            GLOB_Object dict = m_impl.NewDict(kSlots + 1, GLOB_Object::DIRECT);
            dict.Put("Tag", tag);
            return m_impl.NewStream(Data(), dict);
        }
        }
    }
    const GLOB_StreamData& Data() {
        static const GLOB_StreamData data =
            WrittenStream(GLOB_Object(), GLOB_Object(), GLOB_StreamWriteAsIs, ToBytes("data"));
        return data;
    }
    void Hold(const GLOB_Object& object) {
        if (m_held.size() < 24) {
            m_held.push_back(object);
        } else {
            Pick() = object;
        }
    }
    GLOB_Object& Pick() { return m_held[m_random() % m_held.size()]; }
    static GLOB_Name Key(int slot) { return GLOB_Name(GLIB_String("K" + std::to_string(slot))); }
    static GLIB_String Tag(const GLOB_Object& object) {
        return object.GetObjType() == GLOB_Object::Array ? object.Get(0u).AsString()
                                                         : object.Get(GLOB_Name("Tag")).AsString();
    }
    static GLOB_Object Slot(const GLOB_Object& object, int slot) {
        return object.GetObjType() == GLOB_Object::Array
                   ? object.Get(static_cast<unsigned int>(slot + 1))
                   : object.Get(Key(slot));
    }
    GLOB_Object Child(const GLOB_Object& object) {
        const GLOB_Object child = Slot(object, static_cast<int>(m_random() % kSlots));
        return child.GetObjType() == GLOB_Object::Null ? object : child;
    }
    void Link(GLOB_Object& from, const GLOB_Object& to) {
        const int slot = static_cast<int>(m_random() % kSlots);
        if (from.GetObjType() == GLOB_Object::Array) {
            from.Put(static_cast<unsigned int>(slot + 1), to);
        } else {
            from.Put(Key(slot), to);
        }
    }
    void Unlink(GLOB_Object& from) {
        const int slot = static_cast<int>(m_random() % kSlots);
        if (from.GetObjType() == GLOB_Object::Array) {
            from.Put(static_cast<unsigned int>(slot + 1), GLOB_Object());
        } else {
            from.Remove(Key(slot));
        }
    }

    GLOB_Doc m_process;
    GLOB_Impl& m_impl;
    std::mt19937 m_random{11};
    std::vector<GLOB_Object> m_held;
};

TEST(GLOB_CycleCollection, RandomGraphsKeepWhatIsHeldAndFreeTheRest) {
    ProcessDoc().CollectCycles();
    const std::size_t start = ProcessDoc().RecordCount();
    {
        RandomGraph graph;
        for (int step = 0; step < 30000; ++step) {
            graph.Step(step);
            if (step % 500 == 0) {
                graph.ExpectIntact();
            }
        }
        graph.ExpectIntact();
        graph.LetGo();
    }
    ProcessDoc().CollectCycles();
    EXPECT_EQ(start, ProcessDoc().RecordCount());
}

// Long chains are walked in loops: links held through the catalog stay, a long cycle that nothing
// else holds goes.
TEST(GLOB_CycleCollection, LongChainsTakeNoStack) {
    GLOB_Doc process = GLOB_ObjectFactory::Doc();
    GLOB_Impl& impl = *process.Impl();
    ProcessDoc().CollectCycles();
    const std::size_t start = ProcessDoc().RecordCount();
    const auto chain = [&](int length) {
        GLOB_Object first = process.NewDict(1, GLOB_Object::INDIRECT);
        GLOB_Object link = first;
        for (int index = 1; index < length; ++index) {
            GLOB_Object next = process.NewDict(1, GLOB_Object::INDIRECT);
            link.Put("Next", next);
            link = std::move(next);
        }
        return std::make_pair(first, link);
    };
    const int length = 200000;
    impl.Root().Put("Chain", chain(length).first);
    {
        auto cycle = chain(length / 4);
        cycle.second.Put("Next", cycle.first);
    }
    ProcessDoc().CollectCycles();
    EXPECT_EQ(start + length, ProcessDoc().RecordCount());
    impl.Root().Remove("Chain");
    EXPECT_EQ(start, ProcessDoc().RecordCount());
}

} // namespace cycle_collection_tests
