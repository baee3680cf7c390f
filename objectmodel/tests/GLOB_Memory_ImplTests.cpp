// The in-memory document: identifiers, scalars, arrays, dictionaries, document operations and the
// freeing of every record.
#include "GLOB_Doc.h"
#include "GLOB_Impl.h"
#include "GLOB_Keys.h"
#include "GLOB_Memory_Impl.h"
#include "GLOB_ObjectFactory.h"
#include "GLOB_StreamTestSupport.h"
#include "GLOB_TestSupport.h"
#include "iGLOB_MemoryObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

// GLOB_OtherSettingProbe.cpp, compiled with the other GEOMETRY_CHECKED setting.
std::size_t OtherSettingMemoryImplSize();
// Both probes are defined in a file built with the other checked setting, so the layout test can
// make code from that setting read and write a GLOB_Memory_Impl built by the library.
void OtherSettingSetLastObjectNumber(GLOB_Memory_Impl& impl, int32_t number);

namespace {

using ID = GLOB_Object::ObjectID;

// Each test gets a fresh memory document. m_impl is initialised from m_doc, which works only
// because m_doc is declared first; members are initialised in declaration order.
class GLOB_MemoryDoc : public ::testing::Test {
protected:
    // Int makes a direct object by default, which gets no object number; passing INDIRECT takes
    // the document's next number.
    GLOB_Object Int(int value, GLOB_Object::DirectMode mode = GLOB_Object::DIRECT) {
        return m_impl->NewInteger(value, mode);
    }
    GLOB_Object Str(const char* text) { return m_impl->NewString(text, GLOB_Object::DIRECT); }
    // Ints turns an array into plain numbers, with Null as -1, so padded arrays compare with
    // vectors like {-1, -1, 9}; any element of another type would be a fatal AsInteger.
    std::vector<int> Ints(const GLOB_Object& array) {
        std::vector<int> values;
        for (unsigned int i = 0; i < array.Length(); ++i) {
            const GLOB_Object element = array.Get(i);
            values.push_back(element.GetObjType() == GLOB_Object::Null ? -1 : element.AsInteger());
        }
        return values;
    }
    std::vector<std::string> Keys(const GLOB_Object& dict, GLOB_Object::SortMode mode) {
        // The vector starts with "stale" so the exact-list checks also prove that GetKeys replaces
        // what the vector held instead of appending to it.
        GLOB_NameVector keys = {"stale"};
        dict.GetKeys(&keys, mode);
        std::vector<std::string> texts;
        for (const GLOB_Name& key : keys) {
            texts.push_back(key.asString());
        }
        return texts;
    }

    GLOB_Doc m_doc = GLOB_Memory_NewDoc();
    GLOB_Impl* m_impl = m_doc.Impl();
};

// A new document numbers its root 2 and its info 3, so the first indirect object gets 4 and later
// ones 5 and 6, whichever factory makes them. Direct objects report (-1, -1).
TEST_F(GLOB_MemoryDoc, RootInfoAndIdentifiers) {
    EXPECT_EQ(11, m_impl->ImplementationType());
    EXPECT_EQ(ID(2, 0), m_impl->Root().ObjectIdentifier());
    EXPECT_EQ(GLOB_Object::Dict, m_impl->Root().GetObjType());
    EXPECT_EQ(ID(3, 0), m_impl->Info().ObjectIdentifier());
    EXPECT_EQ(0u, m_impl->Root().DictSize());
    EXPECT_EQ(ID(4, 0), Int(1, GLOB_Object::INDIRECT).ObjectIdentifier());
    EXPECT_EQ(ID(-1, -1), Int(1).ObjectIdentifier());
    EXPECT_EQ(ID(5, 0), m_impl->NewName("N", GLOB_Object::INDIRECT).ObjectIdentifier());
    EXPECT_EQ(ID(6, 0), m_doc.NewDict(0, GLOB_Object::INDIRECT).ObjectIdentifier());
}

TEST_F(GLOB_MemoryDoc, ScalarsDirectAndIndirect) {
    // Every scalar kind is made once in each mode, and its value must read back the same. AsReal
    // also accepts an integer, giving 7.0 for 7. The string is built with an explicit length of 3,
    // so its embedded zero byte and the byte after it are kept.
    for (GLOB_Object::DirectMode mode : {GLOB_Object::DIRECT, GLOB_Object::INDIRECT}) {
        const bool indirect = mode == GLOB_Object::INDIRECT;
        EXPECT_EQ(-7, Int(-7, mode).AsInteger());
        EXPECT_EQ(indirect, Int(-7, mode).IsObjIndirect());
        EXPECT_TRUE(m_impl->NewBoolean(true, mode).AsBoolean());
        EXPECT_DOUBLE_EQ(0.25, m_impl->NewReal(0.25, mode).AsReal());
        EXPECT_DOUBLE_EQ(7.0, Int(7, mode).AsReal());
        EXPECT_EQ(GLOB_Name("N\x80"), m_impl->NewName("N\x80", mode).AsName());
        EXPECT_EQ(std::string("a\0b", 3),
                  m_impl->NewString(GLIB_String("a\0b", 3), mode).AsString());
    }
    EXPECT_EQ(GLOB_Object::Mark, m_impl->NewMark().GetObjType());
    EXPECT_EQ(GLOB_Object::Null, m_impl->NewNull().GetObjType());
}

// Reading an object as another type is a FATAL error, never a read of the wrong bytes.
TEST_F(GLOB_MemoryDoc, WrongTypeAccessIsFatal) {
    const GLOB_Object name = m_impl->NewName("N", GLOB_Object::DIRECT);
    // The number in each message is the type code of the object that was read: 4 for a name, 2 for
    // an integer and 5 for a string.
    EXPECT_EQ("Unexpected object type: 4", FatalText([&] { name.AsInteger(); }));
    EXPECT_EQ("Unexpected object type: 4", FatalText([&] { name.Length(); }));
    EXPECT_EQ("Unexpected non-numeric type: 4", FatalText([&] { m_impl->AsReal(name); }));
    EXPECT_EQ("Unexpected object type: 2", FatalText([&] { Int(1).DictSize(); }));
    EXPECT_EQ("Unexpected object type: 5", FatalText([&] { Str("s").AsName(); }));
}

TEST_F(GLOB_MemoryDoc, DocumentOperationsAndRefusals) {
    // Saving and security are refused with a fatal error naming the method, while the query
    // methods answer without error.
    EXPECT_EQ("Save() method is not supported for memory documents",
              FatalText([&] { m_impl->Save(GLOB_Doc::HEADER_DEFAULT, true); }));
    EXPECT_EQ("SaveAs() method is not supported for memory documents",
              FatalText([&] { m_impl->SaveAs(GFIL_FileSpec(), GLOB_Doc::HEADER_DEFAULT); }));
    EXPECT_EQ("SetDocSecurity() method is not supported for memory documents",
              FatalText([&] { m_impl->SetDocSecurity("u", "o", GLOB_Doc::SECURITY_NONE, ""); }));
    EXPECT_EQ(GLOB_Doc::SECURITY_NONE, m_impl->DocSecurityFlags());
    EXPECT_FALSE(m_impl->HasFullCompression());
    EXPECT_FALSE(m_impl->IsVersioningSupported());
    GLOB_ObjectVector objects = {Int(1)};
    // GetDeletedObjects returns false and leaves the caller's vector as it was, with its one entry
    // still there.
    EXPECT_FALSE(m_impl->GetDeletedObjects(&objects));
    EXPECT_EQ(1u, objects.size());
    objects.clear();
    // GetPreviousObjectVersions returns true even though versioning is not supported, and gives no
    // objects.
    EXPECT_TRUE(m_impl->GetPreviousObjectVersions(ID(4, 0), &objects));
    EXPECT_TRUE(objects.empty());
}

TEST_F(GLOB_MemoryDoc, InfoKeysAndTrapped) {
    // SetInfoKey stores the text as a string value in the info dictionary.
    m_impl->SetInfoKey(GLOB_KeyInfoTitle, "A title");
    EXPECT_EQ("A title", m_impl->Info().Get(GLOB_KeyInfoTitle).AsString());
    m_impl->SetTrapped(GLOB_KeyInfoTrappedTrue);
    EXPECT_EQ(GLOB_Name("True"), m_impl->Info().Get(GLOB_KeyInfoTrapped).AsName());
    // SetTrapped stores any text as a name, not only the known trapped values.
    m_impl->SetTrapped("Anything");
    EXPECT_EQ(GLOB_Name("Anything"), m_impl->Info().Get(GLOB_KeyInfoTrapped).AsName());
    // An empty text removes the Trapped key instead of storing an empty name. Doing it a second
    // time is harmless, and only the title is left, so the size is 1.
    m_impl->SetTrapped("");
    EXPECT_FALSE(m_impl->Info().HasKey(GLOB_KeyInfoTrapped));
    m_impl->SetTrapped("");
    EXPECT_EQ(1u, m_impl->Info().DictSize());
}

// Each row names a change applied to a fresh empty array and the integers expected afterwards,
// with -1 for Null.
struct ArrayRow {
    const char* name;
    std::function<void(GLOB_Object&, GLOB_Impl*)> change;
    std::vector<int> expected; // -1 stands for Null
};

TEST_F(GLOB_MemoryDoc, ArrayOperations) {
    const std::vector<ArrayRow> rows = {
        {"put past the end fills with Null",
         [](GLOB_Object& a, GLOB_Impl* d) { a.Put(2u, d->NewInteger(9, GLOB_Object::DIRECT)); },
         {-1, -1, 9}},
        {"put replaces",
         [](GLOB_Object& a, GLOB_Impl* d) {
             // A second Put at the same index replaces the element rather than inserting, so the
             // length stays 1.
             a.Put(0u, d->NewInteger(1, GLOB_Object::DIRECT));
             a.Put(0u, d->NewInteger(2, GLOB_Object::DIRECT));
         },
         {2}},
        {"insert far appends",
         [](GLOB_Object& a, GLOB_Impl* d) {
             a.Insert(0, d->NewInteger(1, GLOB_Object::DIRECT));
             // An Insert index past the end appends. Traced: [1], then index 10 gives [1, 2], then
             // index 0 gives [3, 1, 2].
             a.Insert(10, d->NewInteger(2, GLOB_Object::DIRECT));
             a.Insert(0, d->NewInteger(3, GLOB_Object::DIRECT));
         },
         {3, 1, 2}},
        {"remove past the end does nothing",
         [](GLOB_Object& a, GLOB_Impl* d) {
             a.Insert(0, d->NewInteger(1, GLOB_Object::DIRECT));
             // Removing index 7 from a one-element array changes nothing and raises no error.
             a.Remove(7u);
         },
         {1}},
        {"remove moves later entries down",
         [](GLOB_Object& a, GLOB_Impl* d) {
             for (int i = 0; i < 3; ++i) {
                 a.Insert(10, d->NewInteger(i, GLOB_Object::DIRECT));
             }
             // From [0, 1, 2], removing index 1 moves 2 down, giving [0, 2].
             a.Remove(1u);
         },
         {0, 2}},
    };
    for (const ArrayRow& row : rows) {
        // The 3 passed to NewArray does not set the length; every array starts empty, as the next
        // check shows.
        GLOB_Object array = m_doc.NewArray(3, GLOB_Object::DIRECT);
        EXPECT_EQ(0u, array.Length());
        row.change(array, m_impl);
        EXPECT_EQ(row.expected, Ints(array)) << row.name;
    }
}

// Put, Insert and Remove accept indexes past the end, but Get does not: reading index 1 of a
// one-element array is a fatal error whose message gives both numbers.
TEST_F(GLOB_MemoryDoc, ArrayGetPastTheEndIsAnError) {
    GLOB_Object array = m_doc.NewArray(0, GLOB_Object::DIRECT);
    array.Insert(0, Int(1));
    EXPECT_EQ("Array index 1 is not below the length 1", FatalText([&] { array.Get(1u); }));
    EXPECT_EQ(1, array.Get(0u).AsInteger());
}

TEST_F(GLOB_MemoryDoc, DictionaryOperations) {
    GLOB_Object dict = m_doc.NewDict(2, GLOB_Object::DIRECT);
    dict.Put("b", Int(1));
    dict.Put("\xC3\xA9", Int(2));
    dict.Put("a", Int(3));
    // Putting "b" again replaces its value in place, so "b" keeps its first position and the size
    // stays 3.
    dict.Put("b", Int(4));
    EXPECT_EQ(3u, dict.DictSize());
    EXPECT_EQ((std::vector<std::string>{"b", "\xC3\xA9", "a"}), Keys(dict, GLOB_Object::UNSORTED));
    // Unsorted keys keep their insertion order. Sorted keys compare by bytes, so the key whose
    // first byte is above 0x7F comes after "b".
    EXPECT_EQ((std::vector<std::string>{"a", "b", "\xC3\xA9"}), Keys(dict, GLOB_Object::SORTED));
    EXPECT_EQ(4, dict.Get(GLOB_Name("b")).AsInteger());

    GLOB_KeyValueVector entries;
    dict.GetKeyValues(&entries, GLOB_Object::SORTED);
    ASSERT_EQ(3u, entries.size());
    EXPECT_EQ(GLOB_Name("a"), entries[0].first);
    EXPECT_EQ(3, entries[0].second.AsInteger());
    // GetValues replaces the vector's placeholder and gives values in insertion order, so the
    // first is b's latest value, 4.
    GLOB_ObjectVector values = {Int(0)};
    dict.GetValues(&values);
    ASSERT_EQ(3u, values.size());
    EXPECT_EQ(4, values[0].AsInteger());

    GLOB_Object out = Int(77);
    // When the key is missing, GetKnown returns false and leaves out untouched, while Get returns
    // a Null object instead of failing.
    EXPECT_FALSE(dict.GetKnown("missing", &out));
    EXPECT_EQ(77, out.AsInteger());
    EXPECT_EQ(GLOB_Object::Null, dict.Get(GLOB_Name("missing")).GetObjType());
    EXPECT_TRUE(dict.GetKnown("a", &out));
    EXPECT_EQ(3, out.AsInteger());

    // Removing an absent key does nothing. Removing "b" closes the gap while keeping the order of
    // the other keys.
    dict.Remove(GLOB_Name("missing"));
    dict.Remove(GLOB_Name("b"));
    EXPECT_EQ((std::vector<std::string>{"\xC3\xA9", "a"}), Keys(dict, GLOB_Object::UNSORTED));
    EXPECT_FALSE(dict.HasKey("b"));
}

// Large dictionaries keep an index by key; against a plain list of entries, any mix of puts and
// removes gives the same values and the same order, across the size where the index starts.
TEST_F(GLOB_MemoryDoc, LargeDictionariesBehaveLikeSmallOnes) {
    // The fixed seed makes every run repeat the same 3000 steps. About one step in three is a
    // remove, and keys come from 90 names, so the size repeatedly rises and falls across the point
    // where the index starts.
    std::mt19937 random(7);
    GLOB_Object dict = m_doc.NewDict(0, GLOB_Object::DIRECT);
    // The model is a vector in insertion order. An update changes an entry in place and a remove
    // erases it, which is the order the dictionary must report.
    std::vector<std::pair<std::string, int>> model;
    for (int step = 0; step < 3000; ++step) {
        const std::string key = "K" + std::to_string(random() % 90);
        const auto found = std::find_if(model.begin(), model.end(),
                                        [&](const auto& entry) { return entry.first == key; });
        if (random() % 3 == 0) {
            dict.Remove(GLOB_Name(GLIB_String(key)));
            if (found != model.end()) {
                model.erase(found);
            }
        } else {
            dict.Put(GLOB_Name(GLIB_String(key)), Int(step));
            if (found != model.end()) {
                found->second = step;
            } else {
                model.emplace_back(key, step);
            }
        }
        // Comparing every step would be slow, so the full comparison runs every 100 steps and on
        // each of the last 99.
        if (step % 100 == 0 || step > 2900) {
            GLOB_KeyValueVector entries;
            dict.GetKeyValues(&entries, GLOB_Object::UNSORTED);
            ASSERT_EQ(model.size(), entries.size()) << step;
            for (size_t i = 0; i < model.size(); ++i) {
                EXPECT_EQ(model[i].first, entries[i].first.asString());
                EXPECT_EQ(model[i].second, dict.Get(entries[i].first).AsInteger());
            }
        }
    }
}

// Removals leave the others findable and in order, also many in a row, down to empty and back.
TEST_F(GLOB_MemoryDoc, RemovingFromALargeDictionaryKeepsOrderAndLookups) {
    const auto key = [](int i) { return GLOB_Name(GLIB_String("K" + std::to_string(i))); };
    GLOB_Object dict = m_doc.NewDict(0, GLOB_Object::DIRECT);
    for (int i = 0; i < 1000; ++i) {
        dict.Put(key(i), Int(i));
    }
    // Odd keys are removed from 999 down to 1. After each removal the even key just below must
    // still be found, which catches an index that loses track of neighbouring keys.
    for (int i = 999; i > 0; i -= 2) {
        dict.Remove(key(i));
        EXPECT_FALSE(dict.HasKey(key(i)));
        EXPECT_EQ(i - 1, dict.Get(key(i - 1)).AsInteger());
    }
    EXPECT_EQ(500u, dict.DictSize());
    // K1 is new again, so it goes to the end. K0 still exists, so its value is replaced and it
    // keeps its place: the expected order is the even keys, then K1.
    dict.Put(key(1), Int(-1));
    dict.Put(key(0), Int(-2));
    std::vector<std::string> expected;
    for (int i = 0; i < 1000; i += 2) {
        expected.push_back("K" + std::to_string(i));
    }
    expected.push_back("K1");
    EXPECT_EQ(expected, Keys(dict, GLOB_Object::UNSORTED));
    EXPECT_EQ(-2, dict.Get(key(0)).AsInteger());
    // Half of these keys are already absent. Those removes must do nothing, and the dictionary
    // ends empty and still usable.
    for (int i = 0; i < 1000; ++i) {
        dict.Remove(key(i));
    }
    EXPECT_EQ(0u, dict.DictSize());
    EXPECT_TRUE(Keys(dict, GLOB_Object::UNSORTED).empty());
    dict.Put(key(5), Int(5));
    EXPECT_EQ(std::vector<std::string>{"K5"}, Keys(dict, GLOB_Object::UNSORTED));
    EXPECT_EQ(5, dict.Get(key(5)).AsInteger());
}

// Keys that agree in their length or their first bytes are still told apart, with and without
// the index of large dictionaries.
TEST_F(GLOB_MemoryDoc, KeysThatShareTheirFirstBytes) {
    // These keys differ only after a shared prefix, only by a trailing or leading zero byte, or
    // only in length. They include the empty key and keys of 7, 8, 9 and 16 bytes.
    const std::vector<GLIB_String> keys = {"",
                                           "a",
                                           GLIB_String("a\0", 2),
                                           GLIB_String("\0a", 2),
                                           "ab",
                                           "abcdefg",
                                           "abcdefgh",
                                           GLIB_String("abcdefgh\0", 9),
                                           "abcdefghi",
                                           "abcdefghj",
                                           "abcdefghijklmnop",
                                           "abcdefghijklmnoq",
                                           "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"};
    // The absent keys are prefixes or near neighbours of present keys, so a lookup that compares
    // too few bytes would wrongly find them.
    const std::vector<GLIB_String> absent = {"b",         GLIB_String("\0", 1), "abcdefgi",
                                             "abcdefghk", "abcdefghijklmnor",   "abcdefghijklmno"};
    // With 40 fillers the same keys are stored in a large dictionary with its key index; with 0
    // they are not.
    for (const int fillers : {0, 40}) {
        GLOB_Object dict = m_doc.NewDict(0, GLOB_Object::DIRECT);
        for (int i = 0; i < fillers; ++i) {
            dict.Put(GLOB_Name(GLIB_String("filler" + std::to_string(i))), Int(-1));
        }
        for (size_t i = 0; i < keys.size(); ++i) {
            dict.Put(GLOB_Name(keys[i]), Int(static_cast<int>(i)));
        }
        for (size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(static_cast<int>(i), dict.Get(GLOB_Name(keys[i])).AsInteger())
                << fillers << " " << i;
        }
        for (const GLIB_String& missing : absent) {
            EXPECT_FALSE(dict.HasKey(GLOB_Name(missing))) << fillers << " " << missing;
        }
        // Removing "abcdefgh" must leave the 9-byte key ending in a zero byte, which is entry 7 of
        // keys.
        dict.Remove(GLOB_Name(GLIB_String("abcdefgh")));
        EXPECT_FALSE(dict.HasKey(GLOB_Name(GLIB_String("abcdefgh"))));
        EXPECT_EQ(7, dict.Get(GLOB_Name(GLIB_String("abcdefgh\0", 9))).AsInteger());
    }
}

TEST_F(GLOB_MemoryDoc, EqualityOfObjectsOfOneDocument) {
    const GLOB_Object array = m_doc.NewArray(0, GLOB_Object::DIRECT);
    const GLOB_Object indirect = Int(1, GLOB_Object::INDIRECT);
    // A copy of an indirect object equals the original. An indirect and a direct integer with the
    // same value are unequal in either order.
    EXPECT_TRUE(m_impl->IsObjEqual(indirect, GLOB_Object(indirect)));
    EXPECT_FALSE(m_impl->IsObjEqual(indirect, Int(1)));
    EXPECT_FALSE(m_impl->IsObjEqual(Int(1), indirect));
    // An integer and a real are compared numerically with a tolerance: 1 equals 1.00001 but not
    // 1.0001, so the tolerance lies between 1e-5 and 1e-4.
    EXPECT_TRUE(m_impl->IsObjEqual(Int(1), m_impl->NewReal(1.00001, GLOB_Object::DIRECT)));
    EXPECT_FALSE(m_impl->IsObjEqual(Int(1), m_impl->NewReal(1.0001, GLOB_Object::DIRECT)));
    EXPECT_TRUE(m_impl->IsObjEqual(Str("x"), Str("x")));
    // A string and a name with the same text are unequal because their types differ.
    EXPECT_FALSE(m_impl->IsObjEqual(Str("x"), m_impl->NewName("x", GLOB_Object::DIRECT)));
    // Arrays are compared by identity: a copy of the handle is equal, while a separate empty array
    // is not.
    EXPECT_TRUE(m_impl->IsObjEqual(array, GLOB_Object(array)));
    EXPECT_FALSE(m_impl->IsObjEqual(array, m_doc.NewArray(0, GLOB_Object::DIRECT)));
    EXPECT_TRUE(m_impl->IsObjEqual(m_impl->NewMark(), m_impl->NewMark()));
}

// An object of one document put into another would be read with the wrong records.
TEST_F(GLOB_MemoryDoc, ObjectsOfAnotherDocumentAreRefused) {
    GLOB_Doc other = GLOB_Memory_NewDoc();
    GLOB_Object dict = m_doc.NewDict(0, GLOB_Object::DIRECT);
    const GLOB_Object foreign = other.Impl()->NewString("x", GLOB_Object::DIRECT);
    // The refused Put leaves the dictionary unchanged, so its size is still 0.
    EXPECT_EQ("An object of another document was given to a memory document",
              FatalText([&] { dict.Put("k", foreign); }));
    EXPECT_EQ(0u, dict.DictSize());
    // A default GLOB_Object is accepted, since it belongs to no document, and reads back as Null.
    dict.Put("null", GLOB_Object());
    EXPECT_EQ(GLOB_Object::Null, dict.Get(GLOB_Name("null")).GetObjType());
}

TEST_F(GLOB_MemoryDoc, StreamsKeepTheirDictionaryAndACloneOfTheirData) {
    GLOB_StreamData data =
        WrittenStream(GLOB_Object(), GLOB_Object(), GLOB_StreamWriteAsIs, Bytes(5000, 'z'));
    GLOB_Object dict = m_doc.NewDict(0, GLOB_Object::DIRECT);
    dict.Put(GLOB_KeyStreamLength, Int(5000));
    // NewStream always makes an indirect object. Being the first after the root and the info, it
    // gets number 4, and its offset is 0.
    const GLOB_Object stream = m_impl->NewStream(data, dict);
    EXPECT_TRUE(stream.IsObjIndirect());
    EXPECT_EQ(ID(4, 0), stream.ObjectIdentifier());
    EXPECT_EQ(5000u, m_impl->StreamLength(stream));
    EXPECT_EQ(0u, m_impl->StreamOffset(stream));
    GLOB_StreamData stored = stream.StreamData();
    // The document stores a clone of the caller's data, not the same stream, so reading it must
    // still give all 5000 bytes.
    EXPECT_FALSE(stored.IsSameStream(data));
    EXPECT_EQ(Bytes(5000, 'z'), ReadStream(stored, GLOB_StreamReadRaw));

    // Dictionary operations on the stream act on its dictionary.
    GLOB_Object streamObject = stream;
    streamObject.Put("Extra", Int(1));
    EXPECT_EQ(1, dict.Get(GLOB_Name("Extra")).AsInteger());
    // The size 2 counts the Length key and the Extra key. The stream's dictionary is the very
    // handle that was passed in, not a copy.
    EXPECT_EQ(2u, stream.DictSize());
    EXPECT_TRUE(stream.StreamDict().GetHandle() == dict.GetHandle());
    // A stream's dictionary must be a dictionary; an integer gives the usual wrong-type fatal
    // error, with 2 as the integer's type code.
    EXPECT_EQ("Unexpected object type: 2", FatalText([&] { m_impl->NewStream(data, Int(1)); }));
}

// The document's observers hear the openings of its streams; the stream's clone announces itself.
TEST_F(GLOB_MemoryDoc, StreamOpeningsReachTheDocumentsObservers) {
    GLOB_StreamData data =
        WrittenStream(GLOB_Object(), GLOB_Object(), GLOB_StreamWriteAsIs, ToBytes("abc"));
    std::vector<std::string> log;
    GLIB_MessageTarget target;
    m_impl->Register(new Recorder("document", &target, &log));
    // The global dispatcher is process-wide, so its recorder is unregistered before the test ends;
    // otherwise later tests would still write to this log and target.
    GLOB_StreamData::sm_globalDispatcher.Register(new Recorder("global", &target, &log));
    const GLOB_Object stream = m_impl->NewStream(data, m_doc.NewDict(0, GLOB_Object::DIRECT));
    GLOB_StreamData stored = stream.StreamData();
    // Reading the stored clone opens it through the document, which adds the last two messages.
    EXPECT_EQ(ToBytes("abc"), ReadStream(stored, GLOB_StreamReadDecoded));
    GLOB_StreamData::sm_globalDispatcher.Unregister(&target);
    m_impl->Unregister(&target);
    // The clone is made by reading the caller's stream, which belongs to no document.
    const std::vector<std::string> expected = {
        "global: GLOB_NewStreamMessage",
        "global: GLOB_DocStreamOpenMessage",
        "global: GLOB_DocStreamOpenMessage",
        "document: GLOB_DocStreamOpenMessage",
    };
    EXPECT_EQ(expected, log);
}

// The sanitizer build's leak check sees every record freed with its document, cycles included.
TEST(GLOB_MemoryDocLifetime, FreesRecordsThatHoldEachOtherInCycles) {
    // This test only holds if the leak check finds nothing. The array holds itself, the two
    // indirect dicts hold each other, and the string is reachable only through that cycle, so
    // every record must be freed when doc goes away.
    GLOB_Doc doc = GLOB_Memory_NewDoc();
    GLOB_Impl* impl = doc.Impl();
    GLOB_Object self = doc.NewArray(1, GLOB_Object::DIRECT);
    self.Put(0u, self);
    GLOB_Object first = doc.NewDict(1, GLOB_Object::INDIRECT);
    GLOB_Object second = doc.NewDict(1, GLOB_Object::INDIRECT);
    first.Put("Next", second);
    second.Put("Next", first);
    second.Put("Text", impl->NewString("held only by the cycle", GLOB_Object::DIRECT));
    // Linking the self-holding array into the root ties the cycle to the document as well.
    impl->Root().Put("Loop", self);
    EXPECT_EQ(GLOB_Object::Array, self.Get(0u).Get(0u).GetObjType());
}

// A record that cannot be released (here: its type damaged) is logged; the error does not leave
// the destructor, which would end the process.
TEST(GLOB_MemoryDocLifetime, FailuresInDestructorsAreLogged) {
    GLOB_Doc doc = GLOB_Memory_NewDoc();
    GLOB_LogCapture capture;
    {
        // Inside the inner scope the integer's record type is overwritten with 12, a code the
        // release does not accept. Releasing the object at the end of the scope then fails.
        const GLOB_Object object = doc.Impl()->NewInteger(1, GLOB_Object::INDIRECT);
        iGLOB_MemoryObject::MemoryObject* record = iGLOB_MemoryObject(object.GetHandle()).Record();
        record->m_type = 12;
    }
    const auto& entries = GLOB_LogCapture::Entries();
    // The failed release leaves exactly two log entries: a FATAL naming the bad type, then an
    // ERROR, with nothing thrown out of the destructor.
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ(GLIB_FATAL, entries[0].first);
    EXPECT_EQ("Unexpected memory object type: 12", entries[0].second);
    EXPECT_EQ(GLIB_ERROR, entries[1].first);
}

TEST(GLOB_MemoryDocLifetime, LastObjectOfADirectDictionaryReleasesItsValues) {
    GLOB_Doc doc = GLOB_Memory_NewDoc();
    // The value is held here as well as by the dictionary, so the dictionary's release at the end
    // of the inner scope must leave it readable.
    GLOB_Object value = doc.Impl()->NewString("v", GLOB_Object::DIRECT);
    {
        GLOB_Object dict = doc.NewDict(0, GLOB_Object::DIRECT);
        dict.Put("k", value);
        dict.Put("self-free", doc.NewArray(0, GLOB_Object::DIRECT));
    }
    EXPECT_EQ("v", value.AsString());
}

// Code compiled with the other checked setting than the library sees the same members.
TEST(GLOB_MemoryDocLayout, IsTheSameWhateverTheCheckedSetting) {
    // The layout must match first, or the next call would write into the wrong member.
    ASSERT_EQ(sizeof(GLOB_Memory_Impl), OtherSettingMemoryImplSize());
    for (GLOB_Doc doc : {GLOB_Memory_NewDoc(), GLOB_Memory_NewProcessDoc()}) {
        // Code built with the other setting sets the last object number to 40, so the library must
        // hand out 41 next while the root stays 2. This is checked for both kinds of memory
        // document.
        OtherSettingSetLastObjectNumber(*static_cast<GLOB_Memory_Impl*>(doc.Impl()), 40);
        EXPECT_EQ(ID(41, 0), doc.NewDict(0, GLOB_Object::INDIRECT).ObjectIdentifier());
        EXPECT_EQ(ID(2, 0), doc.Impl()->Root().ObjectIdentifier());
    }
}

// A memory document that shows the header it keeps.
class HeaderProbe : public GLOB_Memory_Impl {
public:
    // Header exposes the protected m_header so the test can see what Create kept.
    GLIB_String Header() const { return m_header; }
};

TEST(GLOB_Header, KeepsTheFirstLine) {
    struct Row {
        const char* text;
        const char* header;
    };
    const Row rows[] = {
        {"%PDF-1.4\r%\xE2\xE3", "%PDF-1.4"},
        {"%PDF-1.4\n%\xE2\xE3", "%PDF-1.4"},
        {"%PDF-1.4\nmore\rrest", "%PDF-1.4\nmore"},
        {"%PDF-1.4", "%PDF-1.4"},
        {"", ""},
    };
    for (const Row& row : rows) {
        // The header is read through probe, the same object the document wraps, after Create has
        // been given the row's text.
        HeaderProbe* probe = new HeaderProbe();
        const GLOB_Doc doc(probe);
        probe->Create(row.text, GLOB_Doc::CREATE_DEFAULT);
        EXPECT_EQ(row.header, probe->Header()) << row.text;
    }
}

} // namespace
