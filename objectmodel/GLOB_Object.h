// A PDF object handle: the document implementation's handle of the object and a counted reference
// to that implementation. A handle without implementation is a null object.
#pragma once

#include "GLOB_Name.h"

#include <cstdint>
#include <utility>
#include <vector>

class GLOB_Doc;
class GLOB_Impl;
class GLOB_StreamData;

class GLOB_Object {
public:
    enum ObjectType : int32_t {
        Null = 0,
        Boolean = 1,
        Integer = 2,
        Real = 3,
        Name = 4,
        String = 5,
        Array = 6,
        Dict = 7,
        Stream = 8,
        Mark = 9,
        Reference = 10
    };

    // 1 makes an indirect object; any other value a direct one.
    enum DirectMode : int32_t { DIRECT = 0, INDIRECT = 1 };
    // 0 sorts keys in ascending byte order; any other value keeps the dictionary's order.
    enum SortMode : int32_t { SORTED = 0, UNSORTED = 1 };

    struct ObjectID {
        ObjectID() : number(-1), generation(-1) {}
        ObjectID(int32_t objectNumber, int32_t generationNumber)
            : number(objectNumber), generation(generationNumber) {}
        bool operator==(const ObjectID& other) const {
            return number == other.number && generation == other.generation;
        }
        bool operator!=(const ObjectID& other) const { return !(*this == other); }
        bool operator<(const ObjectID& other) const {
            return number != other.number ? number < other.number : generation < other.generation;
        }
        int32_t number;
        int32_t generation;
    };

    // Three words that only the document implementation interprets.
    struct Handle {
        bool operator==(const Handle& other) const {
            return m_words[0] == other.m_words[0] && m_words[1] == other.m_words[1] &&
                   m_words[2] == other.m_words[2];
        }
        bool operator<(const Handle& other) const {
            for (int i = 0; i < 3; ++i) {
                if (m_words[i] != other.m_words[i]) {
                    return m_words[i] < other.m_words[i];
                }
            }
            return false;
        }
        uint32_t m_words[3] = {0, 0, 0};
    };

    GLOB_Object() : m_handle(), m_impl(nullptr) {}
    GLOB_Object(GLOB_Impl* impl, const Handle& handle);
    GLOB_Object(const GLOB_Object& other);
    GLOB_Object& operator=(const GLOB_Object& other);
    // Takes over the other's handle and reference; the other becomes a null object.
    GLOB_Object(GLOB_Object&& other) noexcept;
    GLOB_Object& operator=(GLOB_Object&& other) noexcept;
    ~GLOB_Object();

    // Both accept a null object.
    ObjectType GetObjType() const;
    bool IsObjIndirect() const;

    // Everything below needs an object of a document; on a null object it is a FATAL error.
    ObjectID ObjectIdentifier() const;
    int AsInteger() const;
    bool AsBoolean() const;
    // An Integer gives its value as a double.
    double AsReal() const;
    GLOB_Name AsName() const;
    GLIB_String AsString() const;

    GLOB_Object Get(unsigned int index) const;
    void Insert(unsigned int index, const GLOB_Object& object);
    unsigned int Length() const;
    void Put(unsigned int index, const GLOB_Object& object);
    void Remove(unsigned int index);

    GLOB_Object Get(const GLOB_Name& key) const;
    bool GetKnown(const GLOB_Name& key, GLOB_Object* value) const;
    bool HasKey(const GLOB_Name& key) const;
    void Put(const GLOB_Name& key, const GLOB_Object& object);
    void Remove(const GLOB_Name& key);
    unsigned int DictSize() const;
    void GetKeys(GLOB_NameVector* keys, SortMode mode) const;
    void GetKeyValues(std::vector<std::pair<GLOB_Name, GLOB_Object>>* entries, SortMode mode) const;
    void GetValues(std::vector<GLOB_Object>* values) const;

    GLOB_StreamData StreamData() const;
    GLOB_Object StreamDict() const;

    // The object's document; the process-wide memory document for a null object.
    GLOB_Doc Doc() const;
    // A deep copy into the process-wide memory document.
    GLOB_Object Clone() const;
    bool IsDeepEqual(const GLOB_Object& other) const;

    // "Unknown" outside the table.
    static const char* GetTypeAsString(ObjectType type);

    // Typed look-ups in this object taken as a dictionary.
    bool GetAsBoolean(const GLOB_Name& key, bool defaultValue) const;
    int GetAsInteger(const GLOB_Name& key) const;
    int GetAsInteger(const GLOB_Name& key, int defaultValue) const;
    double GetAsReal(const GLOB_Name& key, double defaultValue) const;

    // For document implementations.
    const Handle& GetHandle() const { return m_handle; }
    GLOB_Impl* Impl() const { return m_impl; }
    // For the implementation of this object: it now holds another handle of the same
    // implementation, whose counts the implementation has already moved.
    void ReplaceHandle(const Handle& handle) { m_handle = handle; }

private:
    // The implementation, or a FATAL error naming the operation for a null object.
    GLOB_Impl& CheckedImpl(const char* operation) const {
        if (m_impl == nullptr) {
            NullObjectUsed(operation);
        }
        return *m_impl;
    }
    [[noreturn]] static void NullObjectUsed(const char* operation);
    void Attach(GLOB_Impl* impl, const Handle& handle);
    void Detach();

    Handle m_handle;
    GLOB_Impl* m_impl;
};

using GLOB_ObjectVector = std::vector<GLOB_Object>;
using GLOB_KeyValueVector = std::vector<std::pair<GLOB_Name, GLOB_Object>>;
