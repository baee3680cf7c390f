// Copying objects between documents and deep comparison, streams included, with a seeded
// property test over random graphs with shared and cyclic nodes.
#include "FILT_FilterBuffer.h"
#include "GLOB_Doc.h"
#include "GLOB_Impl.h"
#include "GLOB_Keys.h"
#include "GLOB_Memory_Impl.h"
#include "GLOB_ObjectFactory.h"
#include "GLOB_StreamData.h"
#include "GLOB_TestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using ID = GLOB_Object::ObjectID;

// Cycles through the 13 characters of "stream bytes " and shifts each one by 0, 1 or 2, with the
// shift changing every 97 bytes, so that long texts do not repeat with a 13-byte period; for
// example, i = 100 takes character 9 plus 1.
std::string Pattern(size_t size) {
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        text.push_back(static_cast<char>("stream bytes "[i % 13] + (i / 97) % 3));
    }
    return text;
}

// Sizes the output with compressBound, then trims it to the length compress2 reports; a zlib
// failure is recorded as a test failure, not thrown.
std::string Deflate(const std::string& text, int level) {
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string out(size, '\0');
    EXPECT_EQ(Z_OK, compress2(reinterpret_cast<Bytef*>(&out[0]), &size,
                              reinterpret_cast<const Bytef*>(text.data()),
                              static_cast<uLong>(text.size()), level));
    out.resize(size);
    return out;
}

class GLOB_CopyCompare : public ::testing::Test {
protected:
    GLOB_Object Int(GLOB_Impl* impl, int value,
                    GLOB_Object::DirectMode mode = GLOB_Object::DIRECT) {
        return impl->NewInteger(value, mode);
    }
    // A stream of the document with the bytes written as given or encoded, under the filter
    // (none when empty) and its parameters; its dictionary names both and holds the extra entries.
    GLOB_Object Stream(GLOB_Impl* impl, const std::string& bytes, const char* filter,
                       GLOB_StreamWriteMode mode, int extra = 0,
                       const GLOB_Object& parms = GLOB_Object()) {
        // The entry stays null when filter is empty, so GLOB_StreamData receives no filter and the
        // dictionary gets no Filter key.
        GLOB_Object filterEntry;
        GLOB_Object dict = impl->NewDict(0, GLOB_Object::DIRECT);
        if (*filter != '\0') {
            filterEntry = impl->NewName(filter, GLOB_Object::DIRECT);
            dict.Put(GLOB_KeyStreamFilter, filterEntry);
        }
        // Length is always the size of the bytes as passed in; under GLOB_StreamWriteEncoded that
        // is the size of the bytes before encoding.
        dict.Put(GLOB_KeyStreamLength,
                 impl->NewInteger(static_cast<int>(bytes.size()), GLOB_Object::DIRECT));
        if (extra != 0) {
            dict.Put("Extra", impl->NewInteger(extra, GLOB_Object::DIRECT));
        }
        // The default parms is a null object, so DecodeParms appears only when the caller supplies
        // parameters.
        if (parms.GetObjType() != GLOB_Object::Null) {
            dict.Put(GLOB_KeyStreamDecodeParms, parms);
        }
        GLOB_StreamData data(filterEntry, parms, mode);
        // The bytes are copied because the buffer borrows writable memory; Produce marks all of it
        // as filled, and SetEOD tells the writer that no more input follows.
        std::string copy = bytes;
        FILT_FilterBuffer buffer(reinterpret_cast<unsigned char*>(&copy[0]),
                                 static_cast<unsigned int>(copy.size()),
                                 FILT_FilterBuffer::BUFFER_BORROWED);
        buffer.Produce(static_cast<unsigned int>(copy.size()));
        buffer.SetEOD(true);
        data.Write(buffer);
        // Writing must be finished before NewStream takes the data.
        data.FinishWriting();
        return impl->NewStream(data, dict);
    }

    GLOB_Doc m_source = GLOB_Memory_NewDoc();
    GLOB_Doc m_target = GLOB_Memory_NewDoc();
    GLOB_Impl* m_src = m_source.Impl();
    GLOB_Impl* m_dst = m_target.Impl();
};

TEST_F(GLOB_CopyCompare, IdentityAndSharing) {
    GLOB_Object shared = m_src->NewString("shared", GLOB_Object::INDIRECT);
    GLOB_Object array = m_source.NewArray(2, GLOB_Object::DIRECT);
    array.Put(0u, shared);
    array.Put(1u, shared);

    // Mode 0 in the same document keeps indirect objects and copies direct containers.
    const GLOB_Object same = m_source.Copy(shared, GLOB_Doc::COPY_KEEP_INDIRECT);
    EXPECT_TRUE(same.GetHandle() == shared.GetHandle());
    const GLOB_Object arrayCopy = m_source.Copy(array, GLOB_Doc::COPY_KEEP_INDIRECT);
    EXPECT_FALSE(arrayCopy.GetHandle() == array.GetHandle());
    EXPECT_TRUE(arrayCopy.Get(0u).GetHandle() == shared.GetHandle());

    // Mode 1, and any copy from another document, copy an indirect object once.
    for (GLOB_Object copy : {m_source.Copy(array, GLOB_Doc::COPY_ALL),
                             m_target.Copy(array, GLOB_Doc::COPY_KEEP_INDIRECT)}) {
        const GLOB_Object first = copy.Get(0u);
        EXPECT_TRUE(first.IsObjIndirect());
        EXPECT_FALSE(first.GetHandle() == shared.GetHandle());
        EXPECT_TRUE(first.GetHandle() == copy.Get(1u).GetHandle());
        EXPECT_EQ("shared", first.AsString());
    }
}

// One cycle runs through an indirect array and one through a direct array; each copy must end,
// refer to itself at element 0 and compare equal in both directions.
TEST_F(GLOB_CopyCompare, CopiesCyclesOnce) {
    GLOB_Object indirect = m_source.NewArray(1, GLOB_Object::INDIRECT);
    indirect.Put(0u, indirect);
    GLOB_Object direct = m_source.NewArray(2, GLOB_Object::DIRECT);
    direct.Put(0u, direct);
    direct.Put(1u, Int(m_src, 7));
    for (const GLOB_Object& source : {indirect, direct}) {
        const GLOB_Object copy = m_target.Copy(source, GLOB_Doc::COPY_ALL);
        EXPECT_EQ(m_dst, copy.Impl());
        EXPECT_TRUE(copy.Get(0u).GetHandle() == copy.GetHandle());
        EXPECT_TRUE(copy.IsDeepEqual(source));
        EXPECT_TRUE(source.IsDeepEqual(copy));
    }
}

TEST_F(GLOB_CopyCompare, CopiesAStreamWhoseDictionaryRefersToIt) {
    // Under its filter parameters too, which the comparison of raw bytes looks at.
    for (const GLOB_Name& key : {GLOB_Name("Self"), GLOB_KeyStreamDecodeParms}) {
        GLOB_Object stream = Stream(m_src, "abc", "", GLOB_StreamWriteAsIs);
        stream.StreamDict().Put(key, stream);
        const GLOB_Object copy = m_target.Copy(stream, GLOB_Doc::COPY_ALL);
        EXPECT_TRUE(copy.StreamDict().Get(key).GetHandle() == copy.GetHandle()) << key;
        EXPECT_TRUE(copy.IsDeepEqual(stream)) << key;
        EXPECT_TRUE(stream.IsDeepEqual(copy)) << key;
    }
}

TEST_F(GLOB_CopyCompare, UnknownTypeBecomesNullWithAWarning) {
    GLOB_Object::Handle handle;
    // Sets only word 2 to the Reference type, with no record behind it; the copy becomes null and
    // logs exactly one warning.
    handle.m_words[2] = GLOB_Object::Reference; // type 10, no flags, no record
    const GLOB_Object reference(m_src, handle);
    ASSERT_EQ(GLOB_Object::Reference, reference.GetObjType());
    GLOB_LogCapture capture;
    const GLOB_Object copy = m_target.Copy(reference, GLOB_Doc::COPY_ALL);
    EXPECT_EQ(GLOB_Object::Null, copy.GetObjType());
    ASSERT_EQ(1u, GLOB_LogCapture::Entries().size());
    EXPECT_EQ(GLIB_WARNING, GLOB_LogCapture::Entries()[0].first);
    EXPECT_EQ("GLOB_Impl::Copy encountered unknown Object type",
              GLOB_LogCapture::Entries()[0].second);
}

TEST_F(GLOB_CopyCompare, CopyStartsFromTheCallersCorrespondences) {
    GLOB_Object indirect = m_src->NewInteger(5, GLOB_Object::INDIRECT);
    GLOB_Object array = m_source.NewArray(1, GLOB_Object::DIRECT);
    array.Put(0u, indirect);
    GLOB_Impl::CopyMap known;
    // Preloading the map makes the copy reuse the mapped name instead of copying the integer; the
    // map still holds one entry because its only indirect object was already present.
    known[indirect.ObjectIdentifier()] = m_dst->NewName("Mapped", GLOB_Object::INDIRECT);
    const GLOB_Object copy = m_dst->Copy(array, known, GLOB_Doc::COPY_ALL);
    EXPECT_EQ(GLOB_Name("Mapped"), copy.Get(0u).AsName());
    EXPECT_EQ(1u, known.size());
}

struct EqualRow {
    const char* name;
    // The builders take the document, so each row can build its two sides in the same document or
    // in two different ones.
    std::function<GLOB_Object(GLOB_Impl*)> first;
    std::function<GLOB_Object(GLOB_Impl*)> second;
    bool equal;
};

// Reals are equal within 1/65535 (about 1.526e-5) inclusive: 1.00001 differs by 1e-5 and matches,
// while 1.0001 differs by 1e-4 and does not. NaN matches nothing, not even NaN.
TEST_F(GLOB_CopyCompare, DeepEqualRows) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto real = [](double value) {
        return [value](GLOB_Impl* d) { return d->NewReal(value, GLOB_Object::DIRECT); };
    };
    const auto integer = [](int value) {
        // Integers are made indirect, so the first row also compares an indirect integer with a
        // direct real.
        return [value](GLOB_Impl* d) { return d->NewInteger(value, GLOB_Object::INDIRECT); };
    };
    const auto dict = [](std::vector<std::pair<const char*, int>> entries) {
        // Dictionaries are compared by their key/value pairs, so insertion order does not matter
        // but a different key, value or entry count does.
        return [entries](GLOB_Impl* d) {
            GLOB_Object result = d->NewDict(0, GLOB_Object::DIRECT);
            for (const auto& entry : entries) {
                result.Put(entry.first, d->NewInteger(entry.second, GLOB_Object::DIRECT));
            }
            return result;
        };
    };
    const std::vector<EqualRow> rows = {
        {"integer and real", integer(1), real(1.0), true},
        {"within the tolerance", real(1.0), real(1.00001), true},
        {"outside the tolerance", real(1.0), real(1.0001), false},
        {"at the bound", real(1.0), real(1.0 + 1.0 / 65535), true},
        {"past the bound", real(1.0), real(1.0 + 1.0 / 65535 + 1e-12), false},
        {"NaN", real(nan), real(nan), false},
        {"NaN and a number", real(nan), real(0.0), false},
        {"name and string", [](GLOB_Impl* d) { return d->NewName("x", GLOB_Object::DIRECT); },
         [](GLOB_Impl* d) { return d->NewString("x", GLOB_Object::DIRECT); }, false},
        {"entries in another order", dict({{"a", 1}, {"b", 2}}), dict({{"b", 2}, {"a", 1}}), true},
        {"another value", dict({{"a", 1}, {"b", 2}}), dict({{"a", 1}, {"b", 3}}), false},
        {"another key", dict({{"a", 1}}), dict({{"c", 1}}), false},
        {"more entries", dict({{"a", 1}}), dict({{"a", 1}, {"b", 2}}), false},
        {"marks", [](GLOB_Impl* d) { return d->NewMark(); },
         [](GLOB_Impl* d) { return d->NewMark(); }, true},
    };
    for (const EqualRow& row : rows) {
        EXPECT_EQ(row.equal, row.first(m_src).IsDeepEqual(row.second(m_src))) << row.name;
        EXPECT_EQ(row.equal, row.first(m_src).IsDeepEqual(row.second(m_dst)))
            << row.name << " across documents";
    }
}

// Each document holds two indirect arrays that refer to each other; the comparison must end and
// report them equal. Self-containing direct arrays match until one gains a second element.
TEST_F(GLOB_CopyCompare, MutuallyReferringArraysCompareAndEnd) {
    const auto pair = [](GLOB_Doc& doc) {
        GLOB_Object a = doc.NewArray(1, GLOB_Object::INDIRECT);
        GLOB_Object b = doc.NewArray(1, GLOB_Object::INDIRECT);
        a.Put(0u, b);
        b.Put(0u, a);
        return a;
    };
    EXPECT_TRUE(pair(m_source).IsDeepEqual(pair(m_target)));
    GLOB_Object direct = m_source.NewArray(1, GLOB_Object::DIRECT);
    direct.Put(0u, direct);
    GLOB_Object other = m_target.NewArray(1, GLOB_Object::DIRECT);
    other.Put(0u, other);
    EXPECT_TRUE(direct.IsDeepEqual(other));
    other.Insert(1, Int(m_dst, 1));
    EXPECT_FALSE(direct.IsDeepEqual(other));
}

// A plain stream, one encoded on write and ones deflated beforehand at levels 1 and 9 all compare
// equal, even though the Filter and Length entries differ. A shorter stream, a changed last byte
// or an extra dictionary entry makes them unequal.
TEST_F(GLOB_CopyCompare, StreamComparisonDependsOnlyOnTheDecodedBytes) {
    const std::string text = Pattern(20000);
    const GLOB_Object plain = Stream(m_src, text, "", GLOB_StreamWriteAsIs);
    const GLOB_Object encoded = Stream(m_dst, text, "FlateDecode", GLOB_StreamWriteEncoded);
    const GLOB_Object level9 = Stream(m_dst, Deflate(text, 9), "FlateDecode", GLOB_StreamWriteAsIs);
    const GLOB_Object level1 = Stream(m_src, Deflate(text, 1), "FlateDecode", GLOB_StreamWriteAsIs);
    const GLOB_Object prefix =
        Stream(m_dst, text.substr(0, text.size() - 1), "", GLOB_StreamWriteAsIs);
    const GLOB_Object changed = Stream(m_dst, Pattern(19999) + "!", "", GLOB_StreamWriteAsIs);
    const GLOB_Object extra = Stream(m_dst, text, "", GLOB_StreamWriteAsIs, 5);

    EXPECT_TRUE(plain.IsDeepEqual(Stream(m_dst, text, "", GLOB_StreamWriteAsIs)));
    EXPECT_TRUE(plain.IsDeepEqual(encoded));
    EXPECT_TRUE(encoded.IsDeepEqual(plain));
    EXPECT_TRUE(level1.IsDeepEqual(level9)); // same dictionaries, other raw bytes
    EXPECT_TRUE(level9.IsDeepEqual(plain));
    EXPECT_FALSE(plain.IsDeepEqual(prefix));
    EXPECT_FALSE(prefix.IsDeepEqual(plain));
    EXPECT_FALSE(plain.IsDeepEqual(changed));
    EXPECT_FALSE(plain.IsDeepEqual(extra));
}

// Streams of the same raw bytes under Flate and PNG prediction, whose indirect parameter
// dictionaries differ: they are equal when the decoded bytes are, whatever the comparison of their
// parameters took as equal on the way.
TEST_F(GLOB_CopyCompare, StreamParametersCountOnlyWhereTheyDecideTheBytes) {
    // Rows of 4 bytes or of 2 bytes: every tag is a valid PNG predictor either way.
    const std::string raw = Deflate(std::string("\0\1\2\3\4\0\1\2\3\4\0\1\2\3\4", 15), 9);
    // Predictor 12 with Columns 4 or 2 gives different decoded bytes from the same raw bytes,
    // while an Extra entry changes nothing in the output.
    const auto predicted = [&](GLOB_Impl* impl, int columns, int extra) {
        GLOB_Object parms = impl->NewDict(0, GLOB_Object::INDIRECT);
        parms.Put("Predictor", Int(impl, 12));
        parms.Put("Columns", Int(impl, columns));
        if (extra != 0) {
            parms.Put("Extra", Int(impl, extra));
        }
        return Stream(impl, raw, "FlateDecode", GLOB_StreamWriteAsIs, 0, parms);
    };
    const struct {
        const char* name;
        int columns;
        int extra;
        bool equal;
    } rows[] = {
        {"the same parameters", 4, 0, true},
        {"an entry the predictor ignores", 4, 1, true},
        {"other rows", 2, 0, false},
    };
    // Each row builds fresh objects and compares them in both directions, so no answer cached by
    // an earlier comparison is reused.
    for (const auto& row : rows) {
        const GLOB_Object first = predicted(m_src, 4, 0);
        const GLOB_Object second = predicted(m_dst, row.columns, row.extra);
        EXPECT_EQ(row.equal, first.IsDeepEqual(second)) << row.name;
        EXPECT_EQ(row.equal, second.IsDeepEqual(first)) << row.name;
    }
}

// S1 and S2 differ only in their bytes; each refers back to itself through an indirect array
// ([S1], [S2]), which compares equal while the pair (S1, S2) is taken as equal. T1 and T2 have
// the same bytes and refer to S1 and S2 through their parameters and to the arrays through another
// entry: once S1 and S2 are found unequal, the arrays' answer must not be reused.
TEST_F(GLOB_CopyCompare, AnswersThatRestOnARefutedPairAreDropped) {
    // Builds a stream whose Back entry holds an indirect array that holds the stream again.
    const auto selfReferring = [&](GLOB_Impl* impl, const char* bytes) {
        GLOB_Object stream = Stream(impl, bytes, "", GLOB_StreamWriteAsIs);
        GLOB_Object back = impl->NewArray(1, GLOB_Object::INDIRECT);
        back.Put(0u, stream);
        stream.StreamDict().Put("Back", back);
        return std::make_pair(stream, back);
    };
    // Builds a stream without a filter whose direct parameters refer to the stream through S,
    // while Q refers to the array.
    const auto referring = [&](GLOB_Impl* impl, const std::pair<GLOB_Object, GLOB_Object>& s) {
        GLOB_Object stream = Stream(impl, "same bytes", "", GLOB_StreamWriteAsIs);
        GLOB_Object parms = impl->NewDict(1, GLOB_Object::DIRECT);
        parms.Put("S", s.first);
        stream.StreamDict().Put(GLOB_KeyStreamDecodeParms, parms);
        stream.StreamDict().Put("Q", s.second);
        return stream;
    };
    const auto s1 = selfReferring(m_src, "one");
    const auto s2 = selfReferring(m_dst, "two");
    const auto s3 = selfReferring(m_dst, "one");
    // With the same bytes "one", s1 and s3 make the referring streams equal, in contrast to the s2
    // case above.
    EXPECT_FALSE(s1.first.IsDeepEqual(s2.first));
    EXPECT_FALSE(s1.second.IsDeepEqual(s2.second));
    EXPECT_FALSE(referring(m_src, s1).IsDeepEqual(referring(m_dst, s2)));
    EXPECT_FALSE(referring(m_dst, s2).IsDeepEqual(referring(m_src, s1)));
    EXPECT_TRUE(referring(m_src, s1).IsDeepEqual(referring(m_dst, s3)));
}

// Streams whose parameters are also reached from elsewhere, or refer back to their stream. The
// parameters of a stream without filter do not decide its bytes, yet unequal parameters reached
// through another entry make the whole unequal, whichever comes first.
TEST_F(GLOB_CopyCompare, StreamParametersReachedFromElsewhere) {
    // A stream of bytes "ab" + digit under the indirect parameter dictionary parms.
    const auto stream = [&](GLOB_Impl* impl, int digit, const GLOB_Object& parms) {
        // The bytes are "ab" followed by the digit, so digit 1 gives "ab1".
        return Stream(impl, std::string("ab") + static_cast<char>('0' + digit), "",
                      GLOB_StreamWriteAsIs, 0, parms);
    };
    const auto parms = [&](GLOB_Impl* impl, int value) {
        GLOB_Object dict = impl->NewDict(1, GLOB_Object::INDIRECT);
        dict.Put("V", Int(impl, value));
        return dict;
    };
    const auto array = [](GLOB_Impl* impl, std::vector<GLOB_Object> items) {
        GLOB_Object result = impl->NewArray(0, GLOB_Object::DIRECT);
        for (const GLOB_Object& item : items) {
            result.Insert(result.Length(), item);
        }
        return result;
    };
    // A stream whose parameters also hold the stream itself.
    const auto looped = [&](GLOB_Impl* impl, int digit, int value) {
        // The parameters are created first so the stream can be built under them, and only then is
        // S pointed back at the stream.
        GLOB_Object dict = parms(impl, value);
        GLOB_Object result = stream(impl, digit, dict);
        dict.Put("S", result);
        return std::make_pair(result, dict);
    };
    using Build = std::function<GLOB_Object(GLOB_Impl*, int)>;
    const struct {
        const char* name;
        Build build;
        int first;
        int second;
        bool equal;
    } rows[] = {
        {"parameters differ, reached after the stream",
         [&](GLOB_Impl* d, int v) {
             const GLOB_Object p = parms(d, v);
             return array(d, {stream(d, 1, p), p});
         },
         1, 2, false},
        {"parameters differ, reached before the stream",
         [&](GLOB_Impl* d, int v) {
             const GLOB_Object p = parms(d, v);
             return array(d, {p, stream(d, 1, p)});
         },
         1, 2, false},
        {"parameters differ, reached only through the stream",
         [&](GLOB_Impl* d, int v) { return array(d, {stream(d, 1, parms(d, v))}); }, 1, 2, true},
        {"parameters hold the stream, bytes differ",
         [&](GLOB_Impl* d, int v) { return looped(d, v, 1).first; }, 1, 2, false},
        {"parameters hold the stream, bytes equal",
         [&](GLOB_Impl* d, int) { return looped(d, 1, 1).first; }, 1, 2, true},
        {"parameters hold the stream and differ, reached after it",
         [&](GLOB_Impl* d, int v) {
             const auto loop = looped(d, 1, v);
             return array(d, {loop.first, loop.second});
         },
         1, 2, false},
        {"parameters hold the stream, bytes differ, reached before it",
         [&](GLOB_Impl* d, int v) {
             const auto loop = looped(d, v, 1);
             return array(d, {loop.second, loop.first});
         },
         1, 2, false},
        {"parameters hold an equal stream stored another way",
         [&](GLOB_Impl* d, int v) {
             // Y is a 300-byte stream stored as is on one side and Flate-encoded on the other; its
             // decoded bytes match, so the whole matches.
             GLOB_Object p = parms(d, 1);
             p.Put("Y", Stream(d, Pattern(300), v == 1 ? "" : "FlateDecode",
                               v == 1 ? GLOB_StreamWriteAsIs : GLOB_StreamWriteEncoded));
             return array(d, {stream(d, 1, p), p});
         },
         1, 2, true},
        {"parameters differ twice, the second reached again later",
         [&](GLOB_Impl* d, int v) {
             // A and B differ on both sides; B is reached again through later, so its earlier
             // inequality must still count at that point.
             GLOB_Object p = d->NewDict(2, GLOB_Object::DIRECT);
             const GLOB_Object b = parms(d, v);
             p.Put("A", parms(d, v));
             p.Put("B", b);
             GLOB_Object later = d->NewArray(1, GLOB_Object::INDIRECT);
             later.Put(0u, b);
             return array(d, {stream(d, 1, p), later});
         },
         1, 2, false},
        {"two streams share parameters that differ",
         [&](GLOB_Impl* d, int v) {
             // One parameter dictionary that differs serves two streams and is also reached
             // directly.
             const GLOB_Object p = parms(d, v);
             return array(d, {stream(d, 1, p), stream(d, 2, p), p});
         },
         1, 2, false},
    };
    for (const auto& row : rows) {
        // Swapping the values makes each side be discovered in both orders.
        for (const bool swapped : {false, true}) {
            const GLOB_Object first = row.build(m_src, swapped ? row.second : row.first);
            const GLOB_Object second = row.build(m_dst, swapped ? row.first : row.second);
            EXPECT_EQ(row.equal, first.IsDeepEqual(second)) << row.name;
        }
    }
}

// Random graphs of indirect and direct containers with shared and cyclic references.
class RandomGraph {
public:
    RandomGraph(GLOB_Doc& doc, unsigned int seed) : m_random(seed) {
        GLOB_Impl* impl = doc.Impl();
        // Creates 2 to 13 empty indirect containers before filling any of them, so children can
        // refer to nodes that are not filled yet.
        const int count = 2 + static_cast<int>(m_random() % 12);
        for (int i = 0; i < count; ++i) {
            const bool array = m_random() % 2 == 0;
            m_nodes.push_back(array ? doc.NewArray(0, GLOB_Object::INDIRECT)
                                    : doc.NewDict(0, GLOB_Object::INDIRECT));
        }
        for (GLOB_Object& node : m_nodes) {
            // Each node gets 1 to 4 children; child 0 is always an integer from 0 to 999, which
            // the property test later overwrites.
            const int children = 1 + static_cast<int>(m_random() % 4);
            Add(node, 0,
                impl->NewInteger(static_cast<int>(m_random() % 1000), GLOB_Object::DIRECT));
            for (int c = 1; c < children; ++c) {
                Add(node, c, Child(doc, 2));
            }
        }
    }
    const GLOB_Object& Root() const { return m_nodes[0]; }

private:
    static void Add(GLOB_Object& node, int index, const GLOB_Object& child) {
        if (node.GetObjType() == GLOB_Object::Array) {
            // Children are added at indexes 0, 1, 2 in order, so each Insert appends; dictionaries
            // use the keys "k0", "k1" and so on.
            node.Insert(static_cast<unsigned int>(index), child);
        } else {
            node.Put(GLOB_Name(GLIB_String("k" + std::to_string(index))), child);
        }
    }
    GLOB_Object Child(GLOB_Doc& doc, int depth) {
        GLOB_Impl* impl = doc.Impl();
        // Cases 5 to 7, three draws in eight, pick an existing node, which produces sharing and
        // cycles, self-references included. Case 4 nests direct arrays up to two levels deep and
        // yields null once depth reaches 0.
        switch (m_random() % 8) {
        case 0:
            return impl->NewReal((m_random() % 10000) / 7.0, GLOB_Object::DIRECT);
        case 1:
            return impl->NewName(GLIB_String("n" + std::to_string(m_random() % 5)),
                                 GLOB_Object::DIRECT);
        case 2:
            return impl->NewString("s" + std::to_string(m_random() % 5), GLOB_Object::INDIRECT);
        case 3:
            return impl->NewBoolean(m_random() % 2 == 0, GLOB_Object::DIRECT);
        case 4:
            if (depth > 0) {
                GLOB_Object direct = doc.NewArray(0, GLOB_Object::DIRECT);
                direct.Insert(0, Child(doc, depth - 1));
                direct.Insert(1, Child(doc, depth - 1));
                return direct;
            }
            return impl->NewNull();
        default:
            return m_nodes[m_random() % m_nodes.size()];
        }
    }

    std::mt19937 m_random;
    std::vector<GLOB_Object> m_nodes;
};

// The indirect containers reachable from the root.
void Reachable(const GLOB_Object& object, std::set<ID>* seen, std::vector<GLOB_Object>* nodes) {
    // Collects each reachable indirect array or dictionary once, keyed by its identifier; direct
    // containers are walked but not collected, and the seen set ends cycles.
    const GLOB_Object::ObjectType type = object.GetObjType();
    if (type != GLOB_Object::Array && type != GLOB_Object::Dict) {
        return;
    }
    if (object.IsObjIndirect()) {
        if (!seen->insert(object.ObjectIdentifier()).second) {
            return;
        }
        nodes->push_back(object);
    }
    if (type == GLOB_Object::Array) {
        for (unsigned int i = 0; i < object.Length(); ++i) {
            Reachable(object.Get(i), seen, nodes);
        }
    } else {
        GLOB_ObjectVector values;
        object.GetValues(&values);
        for (const GLOB_Object& value : values) {
            Reachable(value, seen, nodes);
        }
    }
}

TEST(GLOB_CopyProperty, CopiesAreDeepEqualUntilOneLeafChanges) {
    // Uses 200 fixed seeds, so any failure can be reproduced from the seed in its message.
    for (unsigned int seed = 1; seed <= 200; ++seed) {
        GLOB_Doc source = GLOB_Memory_NewDoc();
        GLOB_Doc target = GLOB_Memory_NewDoc();
        const RandomGraph graph(source, seed);
        GLOB_Object copy = target.Copy(graph.Root(), GLOB_Doc::COPY_ALL);
        ASSERT_TRUE(graph.Root().IsDeepEqual(copy)) << "seed " << seed;
        ASSERT_TRUE(copy.IsDeepEqual(graph.Root())) << "seed " << seed;

        std::set<ID> seen;
        std::vector<GLOB_Object> nodes;
        Reachable(copy, &seen, &nodes);
        // Node 0 is the root and always collected, so nodes is never empty; the choice depends
        // only on the seed.
        GLOB_Object node = nodes[seed % nodes.size()];
        // 1000 lies outside the 0 to 999 range of the original child 0, so replacing it in the
        // copy must make the graphs unequal in both directions.
        const GLOB_Object changed = target.Impl()->NewInteger(1000, GLOB_Object::DIRECT);
        if (node.GetObjType() == GLOB_Object::Array) {
            node.Put(0u, changed);
        } else {
            node.Put(GLOB_Name("k0"), changed);
        }
        EXPECT_FALSE(graph.Root().IsDeepEqual(copy)) << "seed " << seed;
        EXPECT_FALSE(copy.IsDeepEqual(graph.Root())) << "seed " << seed;
    }
}

} // namespace
