// The working object of the memory document: one object handle, laid out as an 8-byte inline value,
// the type and the flags. Objects that need one have a counted record on the heap. An object made
// as a view on a handle adds no count; when it ends and its record has no holder, the record is
// freed.
#pragma once

#include "GLIB_String.h"
#include "GLOB_Name.h"
#include "GLOB_Object.h"

#include <cstdint>
#include <cstring>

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
        // A number given when the record is made. Whatever the numbers, a cycle has at least
        // one hold of a record on one whose number is not higher: a back hold.
        uint32_t m_serial;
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
        // Scratch of the cycle collection: not reached yet from outside the document's records,
        // and the holds from outside them.
        bool m_unreached;
        int32_t m_outside;
        // The document's list of records; once released, m_next chains the records waiting to be
        // freed.
        iGLOB_MemRecordList* m_list;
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
    explicit iGLOB_MemoryObject(const GLOB_Object::Handle& handle) {
        std::memcpy(m_inline, handle.m_words, sizeof m_inline);
        std::memcpy(&m_type, reinterpret_cast<const unsigned char*>(handle.m_words) + 8,
                    sizeof m_type);
        std::memcpy(&m_flags, reinterpret_cast<const unsigned char*>(handle.m_words) + 10,
                    sizeof m_flags);
    }
    ~iGLOB_MemoryObject() {
        const MemoryObject* record = Record();
        if (record != nullptr && record->m_refCount == 0) {
            ReleaseUnheld();
        }
    }
    iGLOB_MemoryObject(const iGLOB_MemoryObject&) = delete;
    iGLOB_MemoryObject& operator=(const iGLOB_MemoryObject&) = delete;

    // One count more or less on the handle's record (none for a direct scalar); the count's
    // last release frees the record.
    static void AddReference(const GLOB_Object::Handle& handle) {
        if (MemoryObject* record = RecordOf(handle)) {
            ++record->m_refCount;
        }
    }
    static void RemoveReference(const GLOB_Object::Handle& handle) {
        MemoryObject* record = RecordOf(handle);
        if (record == nullptr) {
            return;
        }
        if (--record->m_refCount == 0) {
            ReleaseRecord(record);
        } else if (record->m_type >= GLOB_Object::Array && record->m_type <= GLOB_Object::Stream) {
            NoteStillHeld(record);
        }
    }
    // The record of a handle, or null for a direct scalar.
    static MemoryObject* RecordOf(const GLOB_Object::Handle& handle) {
        uint16_t flags = 0;
        std::memcpy(&flags, reinterpret_cast<const unsigned char*>(handle.m_words) + 10,
                    sizeof flags);
        if ((flags & FLAG_REF_COUNTED) == 0) {
            return nullptr;
        }
        MemoryObject* record = nullptr;
        std::memcpy(&record, handle.m_words, sizeof record);
        return record;
    }

    GLOB_Object::Handle Handle() const;
    GLOB_Object::ObjectType Type() const { return static_cast<GLOB_Object::ObjectType>(m_type); }
    bool IsIndirect() const { return (m_flags & FLAG_INDIRECT) != 0; }
    MemoryObject* Record() const {
        if ((m_flags & FLAG_REF_COUNTED) == 0) {
            return nullptr;
        }
        MemoryObject* record = nullptr;
        std::memcpy(&record, m_inline, sizeof record);
        return record;
    }

    GLOB_Object::ObjectID ObjectIdentifier() const;
    // Each needs its own type (Real also takes an Integer); any other is a FATAL error.
    int Integer() const;
    bool Boolean() const;
    double Real() const;
    GLOB_Name Name() const;
    GLIB_String String() const;
    iGLOB_MemArray& Array() const;
    iGLOB_MemDict& Dict() const {
        Expect(GLOB_Object::Dict);
        return *Record()->m_value.m_dict;
    }
    iGLOB_Stream& Stream() const;
    uint64_t StreamLength() const;

    bool operator==(const iGLOB_MemoryObject& other) const;

    // Frees the record's payload and the record itself. The records that the payload releases in
    // turn wait in a list and are freed in a loop, so a nest of any depth needs no deeper stack.
    static void ReleaseRecord(MemoryObject* record);
    // Frees every record waiting in that list, and the record lists handed over to FreeList.
    static void FreePending();
    // Frees every record of the list and deletes the list, after the records waiting to be freed.
    // While records are being freed on this thread (a stream's payload ends its filter
    // description's document), the list waits for that loop, so that documents ended by other
    // documents' records need no deeper stack.
    static void FreeList(iGLOB_MemRecordList* list);
    // Frees the record's payload only (the record stays linked).
    static void ReleasePayload(MemoryObject* record);

    // True while released records are being freed on this thread.
    static bool IsFreeing();

private:
    // A container lost a holder but is still held: it may now be held by a cycle alone.
    static void NoteStillHeld(MemoryObject* record);
    // Frees the record, which nothing holds.
    void ReleaseUnheld();
    void AllocateHandle(GLOB_Object::ObjectType type, iGLOB_MemRecordList* records,
                        const GLOB_Object::ObjectID* id);
    void Expect(GLOB_Object::ObjectType type) const {
        if (Type() != type) {
            WrongType();
        }
    }
    [[noreturn]] void WrongType() const;

    unsigned char m_inline[8];
    uint16_t m_type;
    uint16_t m_flags;
};

static_assert(sizeof(GLOB_Object::Handle) == 12, "an object handle is three 32-bit words");
