// Object handles, names and the typed dictionary getters.
#include "GLOB_Doc.h"
#include "GLOB_Impl.h"
#include "GLOB_Memory_Impl.h"
#include "GLOB_Name.h"
#include "GLOB_Object.h"
#include "GLOB_ObjectFactory.h"
#include "GLOB_StreamData.h"
#include "GLOB_TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

// GetTypeAsString maps each ObjectType from 0 through 10 to the word at that index of the table,
// so the table must follow enum order; a value outside that range, such as 11 or -1, gives
// "Unknown".
TEST(GLOB_ObjectTypes, WordsOfTheTypeTable) {
    const char* const words[] = {"Null",  "Boolean", "Integer", "Real", "Name",     "String",
                                 "Array", "Dict",    "Stream",  "Mark", "Reference"};
    for (int type = 0; type <= 10; ++type) {
        EXPECT_STREQ(words[type],
                     GLOB_Object::GetTypeAsString(static_cast<GLOB_Object::ObjectType>(type)));
    }
    EXPECT_STREQ("Unknown", GLOB_Object::GetTypeAsString(static_cast<GLOB_Object::ObjectType>(11)));
    EXPECT_STREQ("Unknown", GLOB_Object::GetTypeAsString(static_cast<GLOB_Object::ObjectType>(-1)));
}

// A default ObjectID is (-1, -1). Ordering compares the number first and the generation only on a
// tie: (2, 1) < (3, 0) even though its generation is higher, and (-1, -1) sorts before (0, 0).
TEST(GLOB_ObjectID, DirectIdentifierAndOrder) {
    EXPECT_EQ(GLOB_Object::ObjectID(-1, -1), GLOB_Object::ObjectID());
    EXPECT_TRUE(GLOB_Object::ObjectID(2, 0) < GLOB_Object::ObjectID(2, 1));
    EXPECT_TRUE(GLOB_Object::ObjectID(2, 1) < GLOB_Object::ObjectID(3, 0));
    EXPECT_FALSE(GLOB_Object::ObjectID(3, 0) < GLOB_Object::ObjectID(2, 1));
    EXPECT_TRUE(GLOB_Object::ObjectID(-1, -1) < GLOB_Object::ObjectID(0, 0));
}

// Names compare as unsigned bytes. "Z" (0x5A) sorts before "a" (0x61), the empty name comes first,
// "a" precedes its extension "ab", and the name starting with byte 0xC3 sorts after every ASCII
// name.
TEST(GLOB_Name, OrdersByUnsignedBytes) {
    std::vector<GLOB_Name> names = {"b", "\xC3\xA9", "a", "Z", "ab", ""};
    std::sort(names.begin(), names.end());
    const std::vector<GLOB_Name> expected = {"", "Z", "a", "ab", "b", "\xC3\xA9"};
    EXPECT_EQ(expected, names);
    // 0x7F < 0x80 holds only under an unsigned comparison; a signed char compare would read 0x80
    // as -128 and put it first.
    EXPECT_TRUE(GLOB_Name("\x7F") < GLOB_Name("\x80"));
    EXPECT_FALSE(GLOB_Name("\x80") < GLOB_Name("\x7F"));
}

// The #20 sequence is not decoded: asString returns the text exactly as given, and operator<<
// writes the same bytes. The empty name writes nothing between the two bars.
TEST(GLOB_Name, KeepsTextAsGivenAndWritesIt) {
    const GLOB_Name name("A#20 b/");
    EXPECT_EQ("A#20 b/", name.asString());
    std::ostringstream out;
    out << name << '|' << GLOB_Name("") << '|';
    EXPECT_EQ("A#20 b/||", out.str());
}

// A default object is a direct Null of the process document. It is deep-equal to any null,
// including one from NewNull, but not to the integer 0, and cloning it gives another direct null
// of the process document.
TEST(GLOB_NullObject, AnswersWhatItMay) {
    const GLOB_Object null;
    EXPECT_EQ(GLOB_Object::Null, null.GetObjType());
    EXPECT_FALSE(null.IsObjIndirect());
    EXPECT_EQ(GLOB_ObjectFactory::Doc().Impl(), null.Doc().Impl());
    EXPECT_TRUE(null.IsDeepEqual(GLOB_Object()));
    EXPECT_TRUE(null.IsDeepEqual(GLOB_ObjectFactory::Doc().Impl()->NewNull()));
    EXPECT_FALSE(
        null.IsDeepEqual(GLOB_ObjectFactory::Doc().Impl()->NewInteger(0, GLOB_Object::DIRECT)));
    const GLOB_Object clone = null.Clone();
    EXPECT_EQ(GLOB_Object::Null, clone.GetObjType());
    EXPECT_FALSE(clone.IsObjIndirect());
    EXPECT_EQ(GLOB_ObjectFactory::Doc().Impl(), clone.Impl());
}

// Every operation that needs a document ends in a FATAL entry naming it, never a null read.
TEST(GLOB_NullObject, OtherOperationsAreFatal) {
    GLOB_Object null;
    const GLOB_Object value;
    GLOB_Object out;
    GLOB_NameVector keys;
    GLOB_KeyValueVector entries;
    GLOB_ObjectVector values;
    // Each row pairs the word expected in the fatal text with one call on the null object. "Get",
    // "Put" and "Remove" each appear twice, once for the index overload and once for the key
    // overload, and GetAsInteger is expected to report as GetKnown.
    const std::vector<std::pair<const char*, std::function<void()>>> rows = {
        {"ObjectIdentifier", [&] { null.ObjectIdentifier(); }},
        {"AsInteger", [&] { null.AsInteger(); }},
        {"AsBoolean", [&] { null.AsBoolean(); }},
        {"AsReal", [&] { null.AsReal(); }},
        {"AsName", [&] { null.AsName(); }},
        {"AsString", [&] { null.AsString(); }},
        {"Get", [&] { null.Get(0u); }},
        {"Insert", [&] { null.Insert(0, value); }},
        {"Length", [&] { null.Length(); }},
        {"Put", [&] { null.Put(0u, value); }},
        {"Remove", [&] { null.Remove(0u); }},
        {"Get", [&] { null.Get(GLOB_Name("K")); }},
        {"GetKnown", [&] { null.GetKnown("K", &out); }},
        {"HasKey", [&] { null.HasKey("K"); }},
        {"Put", [&] { null.Put(GLOB_Name("K"), value); }},
        {"Remove", [&] { null.Remove(GLOB_Name("K")); }},
        {"DictSize", [&] { null.DictSize(); }},
        {"GetKeys", [&] { null.GetKeys(&keys, GLOB_Object::SORTED); }},
        {"GetKeyValues", [&] { null.GetKeyValues(&entries, GLOB_Object::SORTED); }},
        {"GetValues", [&] { null.GetValues(&values); }},
        {"StreamData", [&] { null.StreamData(); }},
        {"StreamDict", [&] { null.StreamDict(); }},
        {"GetKnown", [&] { null.GetAsInteger("K"); }},
    };
    // FatalText runs the call and returns the fatal message. Every message must contain both the
    // operation's name and the phrase "null object".
    for (const auto& row : rows) {
        const std::string text = FatalText(row.second);
        EXPECT_NE(std::string::npos, text.find(row.first)) << text;
        EXPECT_NE(std::string::npos, text.find("null object")) << text;
    }
}

// Each test gets a fresh memory document whose only handle is m_doc, so its reference count starts
// at 1.
class GLOB_ObjectCounts : public ::testing::Test {
protected:
    GLOB_Doc m_doc = GLOB_Memory_NewDoc();
    GLOB_Impl* Impl() { return m_doc.Impl(); }
};

// DocReferenceCount counts the document handle plus every object handle: 1 for m_doc, 2 once a
// exists, and 3 while the copy lives.
TEST_F(GLOB_ObjectCounts, CopiesAndAssignmentsCountDocumentReferences) {
    EXPECT_EQ(1, Impl()->DocReferenceCount());
    GLOB_Object a = Impl()->NewInteger(5, GLOB_Object::DIRECT);
    EXPECT_EQ(2, Impl()->DocReferenceCount());
    {
        const GLOB_Object copy(a);
        EXPECT_EQ(3, Impl()->DocReferenceCount());
    }
    EXPECT_EQ(2, Impl()->DocReferenceCount());
    // Self-assignment must keep the count at 2, so assignment cannot release the old reference
    // before taking the new one.
    a = a;
    EXPECT_EQ(2, Impl()->DocReferenceCount());
    GLOB_Object b;
    // b starts as a null of the process document. Assigning a moves b onto this document (3), and
    // assigning a fresh null releases it again (2).
    b = a;
    EXPECT_EQ(3, Impl()->DocReferenceCount());
    b = GLOB_Object();
    EXPECT_EQ(2, Impl()->DocReferenceCount());
}

// Assignment counts the new document before it releases the old one, which goes with its last
// handle; the sanitizer build sees no double delete.
TEST(GLOB_DocCounts, AssignmentMovesTheReference) {
    // Both documents start at a count of 1. Assigning second to first drops first's only
    // reference, deleting that document, and raises second's count to 2.
    GLOB_Doc first = GLOB_Memory_NewDoc();
    GLOB_Doc second = GLOB_Memory_NewDoc();
    GLOB_Doc invalid;
    EXPECT_FALSE(invalid.IsValid());
    first = second;
    EXPECT_EQ(first.Impl(), second.Impl());
    EXPECT_EQ(2, second.Impl()->DocReferenceCount());
    first = first;
    EXPECT_EQ(2, second.Impl()->DocReferenceCount());
    // Assigning an invalid handle releases first's reference to second, bringing its count back to
    // 1; copying an invalid handle gives another invalid one.
    first = invalid;
    EXPECT_FALSE(first.IsValid());
    EXPECT_EQ(1, second.Impl()->DocReferenceCount());
    const GLOB_Doc copy(invalid);
    EXPECT_FALSE(copy.IsValid());
    // An operation on an invalid handle is fatal, with this exact text.
    EXPECT_EQ("GLOB_Doc::NewMark called on an invalid document",
              FatalText([&] { first.NewMark(); }));
}

// The last object of a document keeps it alive after the last document handle goes.
TEST(GLOB_ObjectLifetime, LastObjectDeletesTheDocument) {
    // dict is declared outside the scope so that it outlives the document handle.
    GLOB_Object dict;
    {
        GLOB_Doc doc = GLOB_Memory_NewDoc();
        dict = doc.NewDict(1, GLOB_Object::INDIRECT);
        dict.Put("Key", doc.Impl()->NewString("value", GLOB_Object::DIRECT));
    }
    // Once doc goes, only dict's own reference remains, and the stored string can still be read.
    EXPECT_EQ(1, dict.Impl()->DocReferenceCount());
    EXPECT_EQ("value", dict.Get(GLOB_Name("Key")).AsString());
    // Dropping this last reference deletes the document.
    dict = GLOB_Object(); // the sanitizer build checks that nothing is left
}

// An element assigned over the only object that holds its container stays valid.
TEST(GLOB_ObjectLifetime, AssigningAnElementOverItsContainer) {
    GLOB_Doc doc = GLOB_Memory_NewDoc();
    GLOB_Object array = doc.NewArray(1, GLOB_Object::DIRECT);
    array.Put(0u, doc.Impl()->NewString("kept", GLOB_Object::DIRECT));
    // Get(0u) produces the string before the assignment releases the array, so "kept" is still
    // readable afterwards.
    array = array.Get(0u);
    EXPECT_EQ("kept", array.AsString());
}

// One case of the error test: a label, a call on the dictionary, and the error code and exact
// message expected from it.
struct GetterRow {
    const char* name;
    std::function<void(const GLOB_Object&)> call;
    uint32_t code;
    const char* message;
};

class GLOB_TypedGetters : public ::testing::Test {
protected:
    // Five entries of distinct types. Bool is indirect, and the empty key holds a string, which
    // the empty-key error case reads.
    void SetUp() override {
        GLOB_Impl* impl = m_doc.Impl();
        m_dict = m_doc.NewDict(0, GLOB_Object::DIRECT);
        m_dict.Put("Int", impl->NewInteger(3, GLOB_Object::DIRECT));
        m_dict.Put("Real", impl->NewReal(3.0, GLOB_Object::DIRECT));
        m_dict.Put("Bool", impl->NewBoolean(true, GLOB_Object::INDIRECT));
        m_dict.Put("Name", impl->NewName("N", GLOB_Object::DIRECT));
        m_dict.Put("", impl->NewString("s", GLOB_Object::DIRECT));
    }
    GLOB_Doc m_doc = GLOB_Memory_NewDoc();
    GLOB_Object m_dict;
};

// A missing key yields the default; a present Int ignores the default 9. GetAsReal accepts the
// Integer 3 and returns 3.0.
TEST_F(GLOB_TypedGetters, ValuesAndDefaults) {
    EXPECT_TRUE(m_dict.GetAsBoolean("Bool", false));
    EXPECT_FALSE(m_dict.GetAsBoolean("Missing", false));
    EXPECT_EQ(3, m_dict.GetAsInteger("Int"));
    EXPECT_EQ(3, m_dict.GetAsInteger("Int", 9));
    EXPECT_EQ(9, m_dict.GetAsInteger("Missing", 9));
    EXPECT_DOUBLE_EQ(3.0, m_dict.GetAsReal("Int", 1.5));
    EXPECT_DOUBLE_EQ(3.0, m_dict.GetAsReal("Real", 1.5));
    EXPECT_DOUBLE_EQ(1.5, m_dict.GetAsReal("Missing", 1.5));
}

// The two GetAsInteger overloads word the message differently: without a default it says "a
// Integer", using the type-table word; with a default it says "an integer". The empty key leaves
// two spaces in "Expecting  to be". A missing key has its own code, 1151008, while a wrong type
// gives 1151007.
TEST_F(GLOB_TypedGetters, ErrorsWithTheirExactTexts) {
    const std::vector<GetterRow> rows = {
        {"integer without default, missing",
         [](const GLOB_Object& d) { d.GetAsInteger("Missing"); }, 1151008,
         "Unable to find Missing"},
        {"integer without default, real", [](const GLOB_Object& d) { d.GetAsInteger("Real"); },
         1151007, "Expecting Real to be a Integer, found a Real"},
        {"integer with default, real", [](const GLOB_Object& d) { d.GetAsInteger("Real", 0); },
         1151007, "Expecting Real to be an integer, found a Real"},
        {"boolean, name", [](const GLOB_Object& d) { d.GetAsBoolean("Name", false); }, 1151007,
         "Expecting Name to be a boolean, found a Name"},
        {"real, boolean", [](const GLOB_Object& d) { d.GetAsReal("Bool", 0); }, 1151007,
         "Expecting Bool to be a real, found a Boolean"},
        {"empty key", [](const GLOB_Object& d) { d.GetAsInteger("", 0); }, 1151007,
         "Expecting  to be an integer, found a String"},
    };
    for (const GetterRow& row : rows) {
        const GLOB_Failure failure = ExceptionOf([&] { row.call(m_dict); });
        EXPECT_EQ(row.code, failure.code) << row.name;
        EXPECT_EQ(row.message, failure.message) << row.name;
    }
    // The failing getters must leave the dictionary unchanged, still holding the five entries from
    // SetUp.
    EXPECT_EQ(5u, m_dict.DictSize());
}

} // namespace
