/*
 * Keeps a document entirely in memory: each object is a record in one record list, and a
 * GLOB_Object holds this implementation plus the record's handle. The constructor makes the root
 * and info dictionaries as indirect objects 2 and 3, holds an extra reference on each, and
 * releases them in the destructor. Reference counts move through IncrementRefCount and
 * DecrementRefCount, and cycles are collected when the record list reports a collection due.
 * Containers report each hold they add or replace to the record list. Indirect objects take
 * numbers from NextID, and saving and security stop with a fatal error.
 */
#include "GLOB_Memory_Impl.h"

#include "GFIL_Utils.h"
#include "GLIB_LogMessage.h"
#include "GLIB_New.h"
#include "GLOB_Keys.h"
#include "iGLOB_Fatal.h"
#include "iGLOB_MemArray.h"
#include "iGLOB_MemDict.h"
#include "iGLOB_Memory_StreamData.h"
#include "iGLOB_Stream.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>

namespace {

const char* const kFile = "GLOB_Memory_Impl";

// Counts documents constructed and not yet destroyed; LiveDocuments reads it.
std::atomic<int> s_liveDocuments(0);

// Made indirect, held by the document.
GLOB_Object::Handle NewDocumentDict(iGLOB_MemRecordList& records, int32_t number) {
    // The generation is always 0, and the number is the fixed one the caller passes.
    const GLOB_Object::ObjectID id(number, 0);
    iGLOB_MemoryObject dict(iGLOB_MemoryObject::DictDescriptor{0}, records, &id);
    // The extra reference keeps the dictionary alive for the document's life; the destructor
    // removes it.
    iGLOB_MemoryObject::AddReference(dict.Handle());
    return dict.Handle();
}

} // namespace

GLOB_Doc GLOB_Memory_NewDoc() {
    GLOB_Doc doc(new (__LINE__, kFile) GLOB_Memory_Impl());
    // Opening only sets m_isOpen and the file name, and every memory document gets this same fixed
    // path.
    doc.Open(GFIL_SpecFromPlatformPath(GLIB_NToWString(":MemoryDocument.pdf")),
             GLOB_Doc::OPEN_DEFAULT, GLIB_String());
    return doc;
}

GLOB_Doc GLOB_Memory_NewProcessDoc() {
    GLOB_Doc doc = GLOB_Memory_NewDoc();
    GLOB_Memory_Impl* impl = static_cast<GLOB_Memory_Impl*>(doc.Impl());
    // Marks the document process-wide and turns on recycling in its record list.
    impl->m_processWide = true;
    impl->m_records.SetRecycling(true);
    return doc;
}

GLOB_Memory_Impl::GLOB_Memory_Impl()
    : m_processWide(false), m_owner(), m_records(*new (__LINE__, kFile) iGLOB_MemRecordList()),
      m_lastObjectID(1, 0) {
    try {
        m_root = NewDocumentDict(m_records, 2);
        m_info = NewDocumentDict(m_records, 3);
    } catch (...) {
        // If either dictionary fails, the records made so far are freed before rethrowing, since
        // the destructor does not run for a failed constructor.
        iGLOB_MemoryObject::FreeList(&m_records);
        throw;
    }
    // Numbers 2 and 3 go to root and info, so the first fresh number NextID gives is 4.
    m_lastObjectID = GLOB_Object::ObjectID(3, 0);
    // Collection starts only after root and info exist and are held.
    m_records.SetCollecting(true);
    m_isOpen = true;
    ++s_liveDocuments;
}

GLOB_Memory_Impl::~GLOB_Memory_Impl() {
    --s_liveDocuments;
    // Each step logs and swallows its own exception, so a failure while releasing the dictionaries
    // does not skip freeing the list, and nothing leaves the destructor.
    try {
        iGLOB_MemoryObject::RemoveReference(m_info);
        iGLOB_MemoryObject::RemoveReference(m_root);
    } catch (...) {
        GLIB_LogMessage::Log(GLIB_ERROR, "Freeing a memory document failed", kFile, __LINE__);
    }
    try {
        iGLOB_MemoryObject::FreeList(&m_records);
    } catch (...) {
        GLIB_LogMessage::Log(GLIB_ERROR, "Freeing a memory document failed", kFile, __LINE__);
    }
}

int GLOB_Memory_Impl::LiveDocuments() {
    return s_liveDocuments;
}

void GLOB_Memory_Impl::CollectCycles() {
    CheckThread();
    m_records.CollectCycles();
}

GLOB_Object GLOB_Memory_Impl::Wrap(const iGLOB_MemoryObject& object) const {
    CheckThread();
    return GLOB_Object(const_cast<GLOB_Memory_Impl*>(this), object.Handle());
}

const GLOB_Object::ObjectID* GLOB_Memory_Impl::NextID(GLOB_Object::DirectMode mode,
                                                      GLOB_Object::ObjectID* id) {
    // Direct objects get no identifier.
    if (mode != GLOB_Object::INDIRECT) {
        return nullptr;
    }
    // An identifier the record list hands back is used before a new number is taken.
    if (m_records.TakeIdentifier(id)) {
        return id;
    }
    // Stops before the next number would overflow int32_t. Example: after the constructor the last
    // number is 3, so the next call yields (4, 0) and stores it as the last.
    if (m_lastObjectID.number == std::numeric_limits<int32_t>::max()) {
        iGLOB_Fatal("The memory document has no object number left", kFile, __LINE__);
    }
    *id = GLOB_Object::ObjectID(m_lastObjectID.number + 1, 0);
    m_lastObjectID = *id;
    return id;
}

void GLOB_Memory_Impl::ForeignObject() {
    iGLOB_Fatal("An object of another document was given to a memory document", kFile, __LINE__);
}

iGLOB_MemoryObject::MemoryObject* GLOB_Memory_Impl::DictRecordOf(const GLOB_Object& object) const {
    const iGLOB_MemoryObject view = View(object);
    // A stream is reached as a dictionary through the record of its own dictionary.
    if (view.Type() == GLOB_Object::Stream) {
        return iGLOB_MemoryObject::RecordOf(view.Stream().Dict());
    }
    view.Dict();
    return view.Record();
}

iGLOB_MemDict& GLOB_Memory_Impl::DictOfOther(const iGLOB_MemoryObject& view) {
    // Only a stream gives a dictionary here; any other type ends in a fatal error naming the type.
    if (view.Type() == GLOB_Object::Stream) {
        return iGLOB_MemoryObject(view.Stream().Dict()).Dict();
    }
    GLIB_OStringStream text;
    text << "Unexpected object type: " << view.Type();
    iGLOB_Fatal(text.str(), kFile, __LINE__);
}

void GLOB_Memory_Impl::IncrementRefCount(GLOB_Object& object) {
    CheckThread();
    iGLOB_MemoryObject::AddReference(object.GetHandle());
}

void GLOB_Memory_Impl::DecrementRefCount(GLOB_Object& object) {
    CheckThread();
    iGLOB_MemoryObject::RemoveReference(object.GetHandle());
    // Every record in use is held by an object or by a record that one reaches, so cycles that
    // nothing holds may go here, unless records are being freed already.
    if (m_records.IsCollectionDue() && !iGLOB_MemoryObject::IsFreeing()) {
        m_records.CollectCycles();
    }
}

void GLOB_Memory_Impl::Close() {
    m_isOpen = false;
}

void GLOB_Memory_Impl::Create(const GLIB_String& header, GLOB_Doc::CreateFlags flags) {
    SetHeader(header.c_str());
    m_isNew = true;
    m_isOpen = true;
    // True when bit value 2 is clear in flags. Example: flags 1 gives true, and flags 3 gives
    // false.
    m_createWithoutFlag2 = (flags & 2) == 0;
}

void GLOB_Memory_Impl::Create(const GFIL_FileSpec& file, const GLIB_String& header,
                              GLOB_Doc::CreateFlags flags) {
    Create(header, flags);
    m_fileName = file;
}

GLOB_Doc::SecurityFlags GLOB_Memory_Impl::DocSecurityFlags() const {
    // Memory documents report no security flags and, below, no full compression.
    return GLOB_Doc::SECURITY_NONE;
}

bool GLOB_Memory_Impl::HasFullCompression() const {
    return false;
}

int GLOB_Memory_Impl::ImplementationType() const {
    return 11;
}

GLOB_Object GLOB_Memory_Impl::Info() {
    return GLOB_Object(this, m_info);
}

GLOB_Object GLOB_Memory_Impl::Root() {
    return GLOB_Object(this, m_root);
}

void GLOB_Memory_Impl::SetInfoKey(const GLOB_Name& key, const GLIB_String& value) {
    GLOB_Object info = Info();
    // The value is stored as a direct string and replaces any earlier value under the key.
    info.Put(key, NewString(value, GLOB_Object::DIRECT));
}

void GLOB_Memory_Impl::SetTrapped(const GLOB_Name& value) {
    GLOB_Object info = Info();
    // An empty name removes the key instead of storing an empty name; the removal is skipped when
    // the key is absent.
    if (!value.Text().empty()) {
        info.Put(GLOB_KeyInfoTrapped, NewName(value, GLOB_Object::DIRECT));
    } else if (info.HasKey(GLOB_KeyInfoTrapped)) {
        info.Remove(GLOB_KeyInfoTrapped);
    }
}

GLOB_Object::ObjectID GLOB_Memory_Impl::ObjectIdentifier(const GLOB_Object& object) const {
    return View(object).ObjectIdentifier();
}

void GLOB_Memory_Impl::Open(const GFIL_FileSpec& file, GLOB_Doc::OpenFlags, const GLIB_String&) {
    // Opening reads nothing: it only marks the document open and keeps the file spec.
    m_isOpen = true;
    m_fileName = file;
}

void GLOB_Memory_Impl::Save(GLOB_Doc::PDFHeader, bool) {
    iGLOB_Fatal("Save() method is not supported for memory documents", kFile, __LINE__);
}

void GLOB_Memory_Impl::SaveAs(const GFIL_FileSpec&, GLOB_Doc::PDFHeader) {
    iGLOB_Fatal("SaveAs() method is not supported for memory documents", kFile, __LINE__);
}

void GLOB_Memory_Impl::SetDocSecurity(const GLIB_String&, const GLIB_String&,
                                      GLOB_Doc::SecurityFlags, const GLIB_String&) {
    iGLOB_Fatal("SetDocSecurity() method is not supported for memory documents", kFile, __LINE__);
}

GLOB_Object GLOB_Memory_Impl::NewNull() {
    return Wrap(iGLOB_MemoryObject());
}

GLOB_Object GLOB_Memory_Impl::NewMark() {
    return Wrap(iGLOB_MemoryObject(iGLOB_MemoryObject::MarkTag()));
}

GLOB_Object GLOB_Memory_Impl::NewInteger(int value, GLOB_Object::DirectMode mode) {
    GLOB_Object::ObjectID id;
    return Wrap(iGLOB_MemoryObject(value, m_records, NextID(mode, &id)));
}

GLOB_Object GLOB_Memory_Impl::NewBoolean(bool value, GLOB_Object::DirectMode mode) {
    GLOB_Object::ObjectID id;
    return Wrap(iGLOB_MemoryObject(value, m_records, NextID(mode, &id)));
}

GLOB_Object GLOB_Memory_Impl::NewReal(double value, GLOB_Object::DirectMode mode) {
    GLOB_Object::ObjectID id;
    return Wrap(iGLOB_MemoryObject(value, m_records, NextID(mode, &id)));
}

GLOB_Object GLOB_Memory_Impl::NewName(const GLOB_Name& value, GLOB_Object::DirectMode mode) {
    GLOB_Object::ObjectID id;
    return Wrap(iGLOB_MemoryObject(value, m_records, NextID(mode, &id)));
}

GLOB_Object GLOB_Memory_Impl::NewString(const GLIB_String& value, GLOB_Object::DirectMode mode) {
    GLOB_Object::ObjectID id;
    return Wrap(iGLOB_MemoryObject(value, m_records, NextID(mode, &id)));
}

GLOB_Object GLOB_Memory_Impl::NewArray(unsigned int room, GLOB_Object::DirectMode mode) {
    GLOB_Object::ObjectID id;
    return Wrap(iGLOB_MemoryObject(iGLOB_MemoryObject::ArrayDescriptor{room}, m_records,
                                   NextID(mode, &id)));
}

GLOB_Object GLOB_Memory_Impl::NewDict(unsigned int room, GLOB_Object::DirectMode mode) {
    GLOB_Object::ObjectID id;
    return Wrap(
        iGLOB_MemoryObject(iGLOB_MemoryObject::DictDescriptor{room}, m_records, NextID(mode, &id)));
}

GLOB_Object GLOB_Memory_Impl::NewStream(const GLOB_StreamData& data, const GLOB_Object& dict) {
    const iGLOB_MemoryObject dictionary = View(dict);
    // The dictionary must be a Dict; any other type is fatal.
    if (dictionary.Type() != GLOB_Object::Dict) {
        GLIB_OStringStream text;
        text << "Unexpected object type: " << dictionary.Type();
        iGLOB_Fatal(text.str(), kFile, __LINE__);
    }
    // The stream data is wrapped with this document's Dispatcher before it is stored.
    const iGLOB_Memory_StreamData stored(data, Dispatcher());
    GLOB_Object::ObjectID id;
    // Streams are always made indirect, so each one takes a new identifier.
    return Wrap(
        iGLOB_MemoryObject(stored, dictionary, m_records, NextID(GLOB_Object::INDIRECT, &id)));
}

bool GLOB_Memory_Impl::IsObjIndirect(const GLOB_Object& object) const {
    return View(object).IsIndirect();
}

GLOB_Object::ObjectType GLOB_Memory_Impl::GetObjType(const GLOB_Object& object) const {
    return View(object).Type();
}

int GLOB_Memory_Impl::AsInteger(const GLOB_Object& object) const {
    return View(object).Integer();
}

bool GLOB_Memory_Impl::AsBoolean(const GLOB_Object& object) const {
    return View(object).Boolean();
}

double GLOB_Memory_Impl::AsReal(const GLOB_Object& object) const {
    return View(object).Real();
}

GLOB_Name GLOB_Memory_Impl::AsName(const GLOB_Object& object) const {
    return View(object).Name();
}

GLIB_String GLOB_Memory_Impl::AsString(const GLOB_Object& object) const {
    return View(object).String();
}

GLOB_Object GLOB_Memory_Impl::Get(const GLOB_Object& array, unsigned int index) const {
    return GLOB_Object(const_cast<GLOB_Memory_Impl*>(this), View(array).Array().Get(index));
}

void GLOB_Memory_Impl::Insert(GLOB_Object& array, unsigned int index, const GLOB_Object& object) {
    const iGLOB_MemoryObject holder = View(array);
    const iGLOB_MemoryObject value = View(object);
    // Insert only adds a hold, since no entry is replaced.
    holder.Array().Insert(index, value.Handle());
    iGLOB_MemRecordList::NoteHoldAdded(holder.Record(), value.Record());
}

unsigned int GLOB_Memory_Impl::Length(const GLOB_Object& array) const {
    return View(array).Array().Size();
}

void GLOB_Memory_Impl::Put(GLOB_Object& array, unsigned int index, const GLOB_Object& object) {
    const iGLOB_MemoryObject holder = View(array);
    const iGLOB_MemoryObject value = View(object);
    iGLOB_MemArray& entries = holder.Array();
    // When the list tracks back holds, the hold on the entry about to be overwritten is removed
    // first; an index at or past the end replaces nothing.
    if (index < entries.Size() && holder.Record()->m_list->HasBackHolds()) {
        iGLOB_MemRecordList::NoteHoldRemoved(holder.Record(),
                                             iGLOB_MemoryObject::RecordOf(entries.Get(index)));
    }
    entries.Put(index, value.Handle());
    // The hold on the new element is noted after it is stored.
    iGLOB_MemRecordList::NoteHoldAdded(holder.Record(), value.Record());
}

void GLOB_Memory_Impl::Remove(GLOB_Object& array, unsigned int index) {
    const iGLOB_MemoryObject holder = View(array);
    iGLOB_MemArray& entries = holder.Array();
    // The hold is dropped before the entry goes, while its handle can still be read.
    if (index < entries.Size() && holder.Record()->m_list->HasBackHolds()) {
        iGLOB_MemRecordList::NoteHoldRemoved(holder.Record(),
                                             iGLOB_MemoryObject::RecordOf(entries.Get(index)));
    }
    entries.Remove(index);
}

GLOB_Object GLOB_Memory_Impl::Get(const GLOB_Object& dict, const GLOB_Name& key) const {
    // A missing key gives a default GLOB_Object.
    const GLOB_Object::Handle* value = DictOf(dict).Get(key);
    return value != nullptr ? GLOB_Object(const_cast<GLOB_Memory_Impl*>(this), *value)
                            : GLOB_Object();
}

bool GLOB_Memory_Impl::GetKnown(const GLOB_Object& dict, const GLOB_Name& key,
                                GLOB_Object* value) const {
    const GLOB_Object::Handle* found = DictOf(dict).Get(key);
    if (found == nullptr) {
        return false;
    }
    // The reference to the new record is added before the old one is removed, so a record stays
    // alive when old and new are the same handle.
    if (value->Impl() == this) {
        // The out object stays with this document: only the records' counts move.
        const GLOB_Object::Handle old = value->GetHandle();
        iGLOB_MemoryObject::AddReference(*found);
        value->ReplaceHandle(*found);
        iGLOB_MemoryObject::RemoveReference(old);
        return true;
    }
    *value = GLOB_Object(const_cast<GLOB_Memory_Impl*>(this), *found);
    return true;
}

bool GLOB_Memory_Impl::HasKey(const GLOB_Object& dict, const GLOB_Name& key) const {
    return DictOf(dict).HasKey(key);
}

void GLOB_Memory_Impl::Put(GLOB_Object& dict, const GLOB_Name& key, const GLOB_Object& object) {
    const iGLOB_MemoryObject::MemoryObject* holder = DictRecordOf(dict);
    const iGLOB_MemoryObject value = View(object);
    iGLOB_MemDict& entries = *holder->m_value.m_dict;
    // The old value is looked up only when back holds are tracked; a new key has no old value to
    // release.
    const GLOB_Object::Handle* old = holder->m_list->HasBackHolds() ? entries.Get(key) : nullptr;
    if (old != nullptr) {
        iGLOB_MemRecordList::NoteHoldRemoved(holder, iGLOB_MemoryObject::RecordOf(*old));
    }
    entries.Put(key, value.Handle());
    iGLOB_MemRecordList::NoteHoldAdded(holder, value.Record());
}

void GLOB_Memory_Impl::Remove(GLOB_Object& dict, const GLOB_Name& key) {
    const iGLOB_MemoryObject::MemoryObject* holder = DictRecordOf(dict);
    iGLOB_MemDict& entries = *holder->m_value.m_dict;
    const GLOB_Object::Handle* old = holder->m_list->HasBackHolds() ? entries.Get(key) : nullptr;
    if (old != nullptr) {
        iGLOB_MemRecordList::NoteHoldRemoved(holder, iGLOB_MemoryObject::RecordOf(*old));
    }
    entries.Remove(key);
}

unsigned int GLOB_Memory_Impl::DictSize(const GLOB_Object& dict) const {
    return DictOf(dict).Size();
}

void GLOB_Memory_Impl::GetKeys(const GLOB_Object& dict, GLOB_NameVector* keys,
                               GLOB_Object::SortMode mode) const {
    const iGLOB_MemDict& entries = DictOf(dict);
    keys->clear();
    keys->reserve(entries.Size());
    // Keys come in the dictionary's stored order, and SORTED then orders them with GLOB_Name's
    // operator<.
    for (const iGLOB_MemDict::DictEntry& entry : entries.AllEntries()) {
        keys->push_back(entry.m_key);
    }
    if (mode == GLOB_Object::SORTED) {
        std::sort(keys->begin(), keys->end());
    }
}

void GLOB_Memory_Impl::GetKeyValues(const GLOB_Object& dict, GLOB_KeyValueVector* entries,
                                    GLOB_Object::SortMode mode) const {
    const iGLOB_MemDict& source = DictOf(dict);
    GLOB_Memory_Impl* self = const_cast<GLOB_Memory_Impl*>(this);
    entries->clear();
    entries->reserve(source.Size());
    for (const iGLOB_MemDict::DictEntry& entry : source.AllEntries()) {
        // Each value is wrapped with this document; const is dropped here as in Get, because the
        // wrapper takes a non-const pointer.
        entries->emplace_back(entry.m_key, GLOB_Object(self, entry.m_value));
    }
    if (mode == GLOB_Object::SORTED) {
        // Sorted by key only; the values play no part in the order.
        std::sort(entries->begin(), entries->end(),
                  [](const auto& left, const auto& right) { return left.first < right.first; });
    }
}

void GLOB_Memory_Impl::GetValues(const GLOB_Object& dict, GLOB_ObjectVector* values) const {
    const iGLOB_MemDict& source = DictOf(dict);
    GLOB_Memory_Impl* self = const_cast<GLOB_Memory_Impl*>(this);
    values->clear();
    values->reserve(source.Size());
    for (const iGLOB_MemDict::DictEntry& entry : source.AllEntries()) {
        values->emplace_back(self, entry.m_value);
    }
}

GLOB_StreamData GLOB_Memory_Impl::StreamData(const GLOB_Object& stream) const {
    return View(stream).Stream().StreamData();
}

GLOB_Object GLOB_Memory_Impl::StreamDict(const GLOB_Object& stream) const {
    return GLOB_Object(const_cast<GLOB_Memory_Impl*>(this), View(stream).Stream().Dict());
}

uint64_t GLOB_Memory_Impl::StreamOffset(const GLOB_Object& stream) const {
    // Memory streams report offset 0 for every stream.
    View(stream).Stream();
    return 0;
}

uint64_t GLOB_Memory_Impl::StreamLength(const GLOB_Object& stream) const {
    return View(stream).StreamLength();
}

bool GLOB_Memory_Impl::IsObjEqual(const GLOB_Object& first, const GLOB_Object& second) const {
    // Two objects are equal here when their views compare equal under iGLOB_MemoryObject's
    // operator==.
    return View(first) == View(second);
}
