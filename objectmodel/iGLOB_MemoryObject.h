// The working object of the memory document: one object handle, laid out as an 8-byte inline value,
// the type and the flags. Objects that need one have a counted record on the heap. An object made
// as a view on a handle adds no count; when it ends and its record has no holder, the record is
// freed.
#pragma once

#include "GLIB_String.h"
#include "GLOB_Name.h"
#include "GLOB_Object.h"

#include <cstdint>

class GLOB_StreamData;
class iGLOB_MemArray;
class iGLOB_MemDict;
class iGLOB_MemRecordList;
class iGLOB_Stream;

class iGLOB_MemoryObject {
public:
    enum Flags : uint16_t { FLAG_INDIRECT = 1, FLAG_REF_COUNTED = 2 };
    struct MarkTag {};
    struct ArrayDescriptor {
        unsigned int room;
    };
    struct DictDescriptor {
        unsigned int room;
    };

    struct MemoryObject {
        int32_t m_refCount;
        GLOB_Object::ObjectID m_id;
        union Value {
            bool m_boolean;
            int32_t m_integer;
            double m_real;
            GLIB_String* m_text;
            iGLOB_MemArray* m_array;
            iGLOB_MemDict* m_dict;
            iGLOB_Stream* m_stream;
        } m_value;
        uint16_t m_type;
        // The document's list of records.
        MemoryObject* m_prev;
        MemoryObject* m_next;
    };

    // Direct Null and Mark.
    iGLOB_MemoryObject();
    explicit iGLOB_MemoryObject(MarkTag);
    // With an identifier the object is indirect; records are linked into the list.
    iGLOB_MemoryObject(bool value, iGLOB_MemRecordList& records,
                       const GLOB_Object::ObjectID* id = nullptr);
    iGLOB_MemoryObject(int value, iGLOB_MemRecordList& records,
                       const GLOB_Object::ObjectID* id = nullptr);
    iGLOB_MemoryObject(double value, iGLOB_MemRecordList& records,
                       const GLOB_Object::ObjectID* id = nullptr);
    iGLOB_MemoryObject(const GLIB_String& value, iGLOB_MemRecordList& records,
                       const GLOB_Object::ObjectID* id = nullptr);
    iGLOB_MemoryObject(const GLOB_Name& value, iGLOB_MemRecordList& records,
                       const GLOB_Object::ObjectID* id = nullptr);
    iGLOB_MemoryObject(ArrayDescriptor array, iGLOB_MemRecordList& records,
                       const GLOB_Object::ObjectID* id = nullptr);
    iGLOB_MemoryObject(DictDescriptor dict, iGLOB_MemRecordList& records,
                       const GLOB_Object::ObjectID* id = nullptr);
    iGLOB_MemoryObject(const GLOB_StreamData& data, const iGLOB_MemoryObject& dict,
                       iGLOB_MemRecordList& records, const GLOB_Object::ObjectID* id);
    // A view on the handle; adds no count.
    explicit iGLOB_MemoryObject(const GLOB_Object::Handle& handle);
    ~iGLOB_MemoryObject();
    iGLOB_MemoryObject(const iGLOB_MemoryObject&) = delete;
    iGLOB_MemoryObject& operator=(const iGLOB_MemoryObject&) = delete;

    // One count more or less on the handle's record (none for a direct scalar); the count's
    // last release frees the record.
    static void AddReference(const GLOB_Object::Handle& handle);
    static void RemoveReference(const GLOB_Object::Handle& handle);

    GLOB_Object::Handle Handle() const;
    GLOB_Object::ObjectType Type() const { return static_cast<GLOB_Object::ObjectType>(m_type); }
    bool IsIndirect() const { return (m_flags & FLAG_INDIRECT) != 0; }
    MemoryObject* Record() const;

    GLOB_Object::ObjectID ObjectIdentifier() const;
    // Each needs its own type (Real also takes an Integer); any other is a FATAL error.
    int Integer() const;
    bool Boolean() const;
    double Real() const;
    GLOB_Name Name() const;
    GLIB_String String() const;
    iGLOB_MemArray& Array() const;
    iGLOB_MemDict& Dict() const;
    iGLOB_Stream& Stream() const;
    uint64_t StreamLength() const;

    bool operator==(const iGLOB_MemoryObject& other) const;

    // Frees the record's payload and the record itself.
    static void ReleaseRecord(MemoryObject* record);
    // Frees the record's payload only (the record stays linked).
    static void ReleasePayload(MemoryObject* record);

private:
    void AllocateHandle(GLOB_Object::ObjectType type, iGLOB_MemRecordList* records,
                        const GLOB_Object::ObjectID* id);
    void ReleaseHandle();
    void Expect(GLOB_Object::ObjectType type) const;

    unsigned char m_inline[8];
    uint16_t m_type;
    uint16_t m_flags;
};

static_assert(sizeof(GLOB_Object::Handle) == 12, "an object handle is three 32-bit words");
