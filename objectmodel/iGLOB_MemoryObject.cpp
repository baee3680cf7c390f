/*
 * Makes, reads, compares and frees the objects of a memory document. Scalars without an identifier
 * live in the handle's eight inline bytes. Every other object gets a heap record, linked into the
 * document's list, and its address fills those bytes. A release pushes the record on a per-thread
 * pending stack. One FreePending loop per thread frees payloads, which may push the records they
 * held, and then the record lists handed to FreeList, so deep nesting never deepens the stack.
 */
#include "iGLOB_MemoryObject.h"

#include "GLIB_LogMessage.h"
#include "GLIB_New.h"
#include "GLOB_StreamData.h"
#include "TMPL_AutoPtr.h"
#include "iGLOB_Fatal.h"
#include "iGLOB_MemArray.h"
#include "iGLOB_MemDict.h"
#include "iGLOB_MemHolds.h"
#include "iGLOB_MemRecordList.h"
#include "iGLOB_NumberTolerance.h"
#include "iGLOB_Stream.h"

#include <cstring>

namespace {

// Appends the number to the text and hands both, with the calling line, to iGLOB_Fatal.
[[noreturn]] void Fatal(const char* text, int number, int line) {
    GLIB_OStringStream message;
    message << text << number;
    iGLOB_Fatal(message.str(), "iGLOB_MemoryObject", line);
}

// Released records whose payloads are still to be freed, chained through m_next. Each thread
// has its own list, so documents used on separate threads do not share it.
thread_local iGLOB_MemoryObject::MemoryObject* s_pending = nullptr;
// Lists of ended documents waiting for the pending records, chained through NextToFree.
thread_local iGLOB_MemRecordList* s_pendingLists = nullptr;
// True while a FreePending loop runs on this thread. ReleaseRecord and FreeList then only queue
// their work for that loop instead of starting a nested one.
thread_local bool s_freeing = false;

} // namespace

iGLOB_MemoryObject::iGLOB_MemoryObject() {
    AllocateHandle(GLOB_Object::Null, nullptr, nullptr);
}

iGLOB_MemoryObject::iGLOB_MemoryObject(MarkTag) {
    AllocateHandle(GLOB_Object::Mark, nullptr, nullptr);
}

iGLOB_MemoryObject::iGLOB_MemoryObject(bool value, iGLOB_MemRecordList& records,
                                       const GLOB_Object::ObjectID* id) {
    AllocateHandle(GLOB_Object::Boolean, &records, id);
    if (MemoryObject* record = Record()) {
        record->m_value.m_boolean = value;
    } else {
        m_inline[0] = value ? 1 : 0;
    }
}

iGLOB_MemoryObject::iGLOB_MemoryObject(int value, iGLOB_MemRecordList& records,
                                       const GLOB_Object::ObjectID* id) {
    AllocateHandle(GLOB_Object::Integer, &records, id);
    const int32_t stored = value;
    if (MemoryObject* record = Record()) {
        record->m_value.m_integer = stored;
    } else {
        std::memcpy(m_inline, &stored, sizeof stored);
    }
}

iGLOB_MemoryObject::iGLOB_MemoryObject(double value, iGLOB_MemRecordList& records,
                                       const GLOB_Object::ObjectID* id) {
    AllocateHandle(GLOB_Object::Real, &records, id);
    if (MemoryObject* record = Record()) {
        record->m_value.m_real = value;
    } else {
        std::memcpy(m_inline, &value, sizeof value);
    }
}

iGLOB_MemoryObject::iGLOB_MemoryObject(const GLIB_String& value, iGLOB_MemRecordList& records,
                                       const GLOB_Object::ObjectID* id) {
    // The text is made before the record. If copying it throws, no record is linked; if making the
    // record throws, the auto pointer frees the text.
    TMPL_AutoPtr<GLIB_String> text(new (__LINE__, "iGLOB_MemoryObject") GLIB_String(value));
    AllocateHandle(GLOB_Object::String, &records, id);
    Record()->m_value.m_text = text.Release();
}

iGLOB_MemoryObject::iGLOB_MemoryObject(const GLOB_Name& value, iGLOB_MemRecordList& records,
                                       const GLOB_Object::ObjectID* id) {
    TMPL_AutoPtr<GLIB_String> text(new (__LINE__, "iGLOB_MemoryObject") GLIB_String(value.Text()));
    AllocateHandle(GLOB_Object::Name, &records, id);
    Record()->m_value.m_text = text.Release();
}

iGLOB_MemoryObject::iGLOB_MemoryObject(ArrayDescriptor array, iGLOB_MemRecordList& records,
                                       const GLOB_Object::ObjectID* id) {
    TMPL_AutoPtr<iGLOB_MemArray> payload(new (__LINE__, "iGLOB_MemoryObject")
                                             iGLOB_MemArray(array.room));
    AllocateHandle(GLOB_Object::Array, &records, id);
    Record()->m_value.m_array = payload.Release();
}

iGLOB_MemoryObject::iGLOB_MemoryObject(DictDescriptor dict, iGLOB_MemRecordList& records,
                                       const GLOB_Object::ObjectID* id) {
    TMPL_AutoPtr<iGLOB_MemDict> payload(new (__LINE__, "iGLOB_MemoryObject")
                                            iGLOB_MemDict(dict.room));
    AllocateHandle(GLOB_Object::Dict, &records, id);
    Record()->m_value.m_dict = payload.Release();
}

iGLOB_MemoryObject::iGLOB_MemoryObject(const GLOB_StreamData& data, const iGLOB_MemoryObject& dict,
                                       iGLOB_MemRecordList& records,
                                       const GLOB_Object::ObjectID* id) {
    TMPL_AutoPtr<iGLOB_Stream> payload(new (__LINE__, "iGLOB_MemoryObject")
                                           iGLOB_Stream(data, dict.Handle()));
    AllocateHandle(GLOB_Object::Stream, &records, id);
    Record()->m_value.m_stream = payload.Release();
    // A number one below the dictionary's means the stream's hold on it is no back hold, so
    // NoteHoldAdded counts nothing. With a dictionary numbered 0, the subtraction wraps to the
    // highest number and the hold is counted.
    Record()->m_serial = dict.Record()->m_serial - 1;
    iGLOB_MemRecordList::NoteHoldAdded(Record(), dict.Record());
}

void iGLOB_MemoryObject::AllocateHandle(GLOB_Object::ObjectType type, iGLOB_MemRecordList* records,
                                        const GLOB_Object::ObjectID* id) {
    std::memset(m_inline, 0, sizeof m_inline);
    m_type = static_cast<uint16_t>(type);
    m_flags = 0;
    switch (type) {
    case GLOB_Object::Null:
    case GLOB_Object::Boolean:
    case GLOB_Object::Integer:
    case GLOB_Object::Real:
    case GLOB_Object::Mark:
        // A scalar with no identifier stays direct: it gets no record and records is never
        // touched, so the Null and Mark constructors can pass null.
        if (id == nullptr) {
            return;
        }
        break;
    case GLOB_Object::Name:
    case GLOB_Object::String:
    case GLOB_Object::Array:
    case GLOB_Object::Dict:
    case GLOB_Object::Stream:
        break;
    default:
        Fatal("Unexpected memory object type: ", type, __LINE__);
    }
    // The record starts with no count: the object being made holds it uncounted, and that object's
    // destructor frees the record if no AddReference came in between.
    MemoryObject* record = new (__LINE__, "iGLOB_MemoryObject") MemoryObject();
    record->m_refCount = 0;
    record->m_type = m_type;
    std::memcpy(m_inline, &record, sizeof record);
    m_flags = FLAG_REF_COUNTED;
    if (id != nullptr) {
        record->m_id = *id;
        m_flags |= FLAG_INDIRECT;
    }
    records->Link(record);
}

// Clearing the flags first means this object no longer reaches the record it gives up. An
// exception is logged and dropped, because this runs from the destructor, where an escaping
// exception would terminate the program.
void iGLOB_MemoryObject::ReleaseUnheld() {
    MemoryObject* record = Record();
    m_flags = 0;
    try {
        ReleaseRecord(record);
    } catch (...) {
        GLIB_LogMessage::Log(GLIB_ERROR, "Releasing a memory object failed", "iGLOB_MemoryObject",
                             __LINE__);
    }
}

void iGLOB_MemoryObject::NoteStillHeld(MemoryObject* record) {
    record->m_list->NoteStillHeld();
}

bool iGLOB_MemoryObject::IsFreeing() {
    return s_freeing;
}

void iGLOB_MemoryObject::ReleaseRecord(MemoryObject* record) {
    // Only identifiers numbered zero or more go back, and they go while the record is still in its
    // list. Inside a running loop the record only waits on the stack, so releasing a nested
    // array's elements loops instead of recursing.
    if (record->m_id.number >= 0) {
        record->m_list->ReturnIdentifier(record->m_id);
    }
    iGLOB_MemRecordList::Unlink(record);
    record->m_next = s_pending;
    s_pending = record;
    if (!s_freeing) {
        FreePending();
    }
}

// The guard restores the earlier s_freeing value on every exit, exceptions included, so a throwing
// payload does not leave the thread believing a loop still runs.
void iGLOB_MemoryObject::FreePending() {
    struct Freeing {
        Freeing() : m_was(s_freeing) { s_freeing = true; }
        ~Freeing() { s_freeing = m_was; }
        bool m_was;
    } freeing;
    for (;;) {
        if (s_pending != nullptr) {
            MemoryObject* record = s_pending;
            s_pending = record->m_next;
            // Newest released first. The auto pointer deletes the record even if freeing its
            // payload throws, and any records that payload releases land on s_pending for this
            // same loop.
            TMPL_AutoPtr<MemoryObject> owned(record);
            ReleasePayload(record);
        } else if (s_pendingLists != nullptr) {
            // No pending record holds a record of the list any more.
            iGLOB_MemRecordList* list = s_pendingLists;
            s_pendingLists = list->NextToFree();
            TMPL_AutoPtr<iGLOB_MemRecordList> owned(list);
            // The list is deleted only after FreeAll returns. The loop then goes on, since FreeAll
            // may release more records or queue other lists.
            list->FreeAll();
        } else {
            return;
        }
    }
}

void iGLOB_MemoryObject::FreeList(iGLOB_MemRecordList* list) {
    list->SetNextToFree(s_pendingLists);
    s_pendingLists = list;
    if (!s_freeing) {
        FreePending();
    }
}

void iGLOB_MemoryObject::ReleasePayload(MemoryObject* record) {
    // With no back hold in the list, no ending hold can be one, so the walk over the held records
    // is skipped.
    if (record->m_list->HasBackHolds()) {
        iGLOB_ForEachHeld(record, [record](MemoryObject* held) {
            iGLOB_MemRecordList::NoteHoldRemoved(record, held);
        });
    }
    // The pointer is cleared before the delete, so a second call on the same record deletes null,
    // which does nothing. For scalars the clear just overwrites the value.
    MemoryObject::Value value = record->m_value;
    record->m_value.m_text = nullptr;
    switch (record->m_type) {
    case GLOB_Object::Name:
    case GLOB_Object::String:
        delete value.m_text;
        break;
    case GLOB_Object::Array:
        delete value.m_array;
        break;
    case GLOB_Object::Dict:
        delete value.m_dict;
        break;
    case GLOB_Object::Stream:
        delete value.m_stream;
        break;
    case GLOB_Object::Null:
    case GLOB_Object::Boolean:
    case GLOB_Object::Integer:
    case GLOB_Object::Real:
    case GLOB_Object::Mark:
        break;
    default:
        Fatal("Unexpected memory object type: ", record->m_type, __LINE__);
    }
}

// Packs the layout that the view constructor and RecordOf read: eight inline bytes, then the type
// at byte 8 and the flags at byte 10 of the 12-byte handle.
GLOB_Object::Handle iGLOB_MemoryObject::Handle() const {
    GLOB_Object::Handle handle;
    unsigned char* bytes = reinterpret_cast<unsigned char*>(handle.m_words);
    std::memcpy(bytes, m_inline, sizeof m_inline);
    std::memcpy(bytes + 8, &m_type, sizeof m_type);
    std::memcpy(bytes + 10, &m_flags, sizeof m_flags);
    return handle;
}

GLOB_Object::ObjectID iGLOB_MemoryObject::ObjectIdentifier() const {
    return IsIndirect() ? Record()->m_id : GLOB_Object::ObjectID();
}

void iGLOB_MemoryObject::WrongType() const {
    Fatal("Unexpected object type: ", Type(), __LINE__);
}

int iGLOB_MemoryObject::Integer() const {
    Expect(GLOB_Object::Integer);
    if (const MemoryObject* record = Record()) {
        return record->m_value.m_integer;
    }
    int32_t value = 0;
    std::memcpy(&value, m_inline, sizeof value);
    return value;
}

bool iGLOB_MemoryObject::Boolean() const {
    Expect(GLOB_Object::Boolean);
    if (const MemoryObject* record = Record()) {
        return record->m_value.m_boolean;
    }
    return m_inline[0] != 0;
}

double iGLOB_MemoryObject::Real() const {
    // An Integer is converted, so Real works on either numeric type; for example, Integer 3 gives
    // 3.0.
    if (Type() == GLOB_Object::Integer) {
        return static_cast<double>(Integer());
    }
    if (Type() != GLOB_Object::Real) {
        Fatal("Unexpected non-numeric type: ", Type(), __LINE__);
    }
    if (const MemoryObject* record = Record()) {
        return record->m_value.m_real;
    }
    double value = 0;
    std::memcpy(&value, m_inline, sizeof value);
    return value;
}

GLOB_Name iGLOB_MemoryObject::Name() const {
    Expect(GLOB_Object::Name);
    return GLOB_Name(*Record()->m_value.m_text);
}

GLIB_String iGLOB_MemoryObject::String() const {
    Expect(GLOB_Object::String);
    return *Record()->m_value.m_text;
}

iGLOB_MemArray& iGLOB_MemoryObject::Array() const {
    Expect(GLOB_Object::Array);
    return *Record()->m_value.m_array;
}

iGLOB_Stream& iGLOB_MemoryObject::Stream() const {
    Expect(GLOB_Object::Stream);
    return *Record()->m_value.m_stream;
}

uint64_t iGLOB_MemoryObject::StreamLength() const {
    return Stream().StreamData().Length();
}

bool iGLOB_MemoryObject::operator==(const iGLOB_MemoryObject& other) const {
    // Indirect objects compare by identifier alone and never equal a direct one, so an indirect 5
    // and a direct 5 differ.
    if (IsIndirect() || other.IsIndirect()) {
        return IsIndirect() && other.IsIndirect() && ObjectIdentifier() == other.ObjectIdentifier();
    }
    const GLOB_Object::ObjectType type = Type();
    const GLOB_Object::ObjectType otherType = other.Type();
    if (type != otherType) {
        // Only Integer and Real mix, within the tolerance: Integer 1 and Real 1.00001 differ by
        // 0.00001, under 1/65535 (about 0.0000153), so they are equal. Any other pair of types is
        // unequal.
        const bool numbers = (type == GLOB_Object::Integer || type == GLOB_Object::Real) &&
                             (otherType == GLOB_Object::Integer || otherType == GLOB_Object::Real);
        return numbers && iGLOB_NumbersEqual(Real(), other.Real());
    }
    switch (type) {
    case GLOB_Object::Null:
    case GLOB_Object::Mark:
        return true;
    case GLOB_Object::Boolean:
        return Boolean() == other.Boolean();
    case GLOB_Object::Integer:
        return Integer() == other.Integer();
    case GLOB_Object::Real:
        return iGLOB_NumbersEqual(Real(), other.Real());
    case GLOB_Object::Name:
    case GLOB_Object::String:
        return *Record()->m_value.m_text == *other.Record()->m_value.m_text;
    case GLOB_Object::Array:
    case GLOB_Object::Dict:
    case GLOB_Object::Stream:
        // Containers are equal only when they share the record; their contents are not compared.
        return Record() == other.Record();
    default:
        Fatal("Unsupported direct object type: ", type, __LINE__);
    }
}
