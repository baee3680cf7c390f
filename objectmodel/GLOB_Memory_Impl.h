// The document implementation that keeps every object in memory, with no file behind it.
#pragma once

#include "GLOB_Doc.h"
#include "GLOB_Impl.h"
#include "iGLOB_MemRecordList.h"
#include "iGLOB_MemoryObject.h"
#include "iGLOB_OwnerThread.h"

#include <cstddef>
#include <cstdint>

// A new memory document, opened with ":MemoryDocument.pdf" (a name that is never written). While
// it lives it frees the records that only cycles of its records hold, after enough releases or new
// records, so that a document kept open does not keep every cycle let go of in it.
GLOB_Doc GLOB_Memory_NewDoc();
// The process-wide memory document: as above, but the numbers of freed indirect objects are given
// out again, each with the next generation, so that a process that keeps making and dropping
// objects (every decoded read and every clone does) never runs out of numbers. Only the thread
// that makes it may use it (checked in checked builds).
GLOB_Doc GLOB_Memory_NewProcessDoc();

class GLOB_Memory_Impl : public GLOB_Impl {
public:
    GLOB_Memory_Impl();
    // Frees every record the document made, those that hold one another in a cycle included.
    ~GLOB_Memory_Impl() override;

    void IncrementRefCount(GLOB_Object& object) override;
    void DecrementRefCount(GLOB_Object& object) override;
    void Close() override;
    void Create(const GLIB_String& header, GLOB_Doc::CreateFlags flags) override;
    void Create(const GFIL_FileSpec& file, const GLIB_String& header,
                GLOB_Doc::CreateFlags flags) override;
    GLOB_Doc::SecurityFlags DocSecurityFlags() const override;
    bool HasFullCompression() const override;
    int ImplementationType() const override;
    GLOB_Object Info() override;
    void SetInfoKey(const GLOB_Name& key, const GLIB_String& value) override;
    void SetTrapped(const GLOB_Name& value) override;
    GLOB_Object::ObjectID ObjectIdentifier(const GLOB_Object& object) const override;
    void Open(const GFIL_FileSpec& file, GLOB_Doc::OpenFlags flags,
              const GLIB_String& text) override;
    GLOB_Object Root() override;
    void Save(GLOB_Doc::PDFHeader header, bool full) override;
    void SaveAs(const GFIL_FileSpec& file, GLOB_Doc::PDFHeader header) override;
    void SetDocSecurity(const GLIB_String& userPassword, const GLIB_String& ownerPassword,
                        GLOB_Doc::SecurityFlags flags, const GLIB_String& text) override;
    GLOB_Object NewNull() override;
    GLOB_Object NewMark() override;
    GLOB_Object NewInteger(int value, GLOB_Object::DirectMode mode) override;
    GLOB_Object NewBoolean(bool value, GLOB_Object::DirectMode mode) override;
    GLOB_Object NewReal(double value, GLOB_Object::DirectMode mode) override;
    GLOB_Object NewName(const GLOB_Name& value, GLOB_Object::DirectMode mode) override;
    GLOB_Object NewString(const GLIB_String& value, GLOB_Object::DirectMode mode) override;
    GLOB_Object NewArray(unsigned int room, GLOB_Object::DirectMode mode) override;
    GLOB_Object NewDict(unsigned int room, GLOB_Object::DirectMode mode) override;
    GLOB_Object NewStream(const GLOB_StreamData& data, const GLOB_Object& dict) override;
    bool IsObjIndirect(const GLOB_Object& object) const override;
    GLOB_Object::ObjectType GetObjType(const GLOB_Object& object) const override;
    int AsInteger(const GLOB_Object& object) const override;
    bool AsBoolean(const GLOB_Object& object) const override;
    double AsReal(const GLOB_Object& object) const override;
    GLOB_Name AsName(const GLOB_Object& object) const override;
    GLIB_String AsString(const GLOB_Object& object) const override;
    GLOB_Object Get(const GLOB_Object& array, unsigned int index) const override;
    void Insert(GLOB_Object& array, unsigned int index, const GLOB_Object& object) override;
    unsigned int Length(const GLOB_Object& array) const override;
    void Put(GLOB_Object& array, unsigned int index, const GLOB_Object& object) override;
    void Remove(GLOB_Object& array, unsigned int index) override;
    GLOB_Object Get(const GLOB_Object& dict, const GLOB_Name& key) const override;
    bool GetKnown(const GLOB_Object& dict, const GLOB_Name& key, GLOB_Object* value) const override;
    bool HasKey(const GLOB_Object& dict, const GLOB_Name& key) const override;
    void Put(GLOB_Object& dict, const GLOB_Name& key, const GLOB_Object& object) override;
    void Remove(GLOB_Object& dict, const GLOB_Name& key) override;
    unsigned int DictSize(const GLOB_Object& dict) const override;
    void GetKeys(const GLOB_Object& dict, GLOB_NameVector* keys,
                 GLOB_Object::SortMode mode) const override;
    void GetKeyValues(const GLOB_Object& dict, GLOB_KeyValueVector* entries,
                      GLOB_Object::SortMode mode) const override;
    void GetValues(const GLOB_Object& dict, GLOB_ObjectVector* values) const override;
    GLOB_StreamData StreamData(const GLOB_Object& stream) const override;
    GLOB_Object StreamDict(const GLOB_Object& stream) const override;
    uint64_t StreamOffset(const GLOB_Object& stream) const override;
    uint64_t StreamLength(const GLOB_Object& stream) const override;
    bool IsObjEqual(const GLOB_Object& first, const GLOB_Object& second) const override;

    // For tests and diagnostics: the records alive in this document, and the memory documents
    // alive in the process.
    std::size_t RecordCount() const { return m_records.Count(); }
    static int LiveDocuments();
    // Frees the records that only records of cycles hold.
    void CollectCycles();

    // For tests: the number that the next new identifier follows.
    void SetLastObjectNumber(int32_t number) { m_lastObjectID.number = number; }

private:
    friend GLOB_Doc GLOB_Memory_NewProcessDoc();

    // A GLOB_Object on the object's handle (one more count on its record).
    GLOB_Object Wrap(const iGLOB_MemoryObject& object) const;
    // The next identifier when mode asks for an indirect object, else null.
    const GLOB_Object::ObjectID* NextID(GLOB_Object::DirectMode mode, GLOB_Object::ObjectID* id);
    // The object's handle; a FATAL error for an object of another document. A null object's handle
    // is all zeros: a direct Null.
    iGLOB_MemoryObject View(const GLOB_Object& object) const {
        CheckThread();
        if (object.Impl() != nullptr && object.Impl() != this) {
            ForeignObject();
        }
        return iGLOB_MemoryObject(object.GetHandle());
    }
    [[noreturn]] static void ForeignObject();
    void CheckThread() const {
        if (m_processWide) {
            m_owner.Check();
        }
    }
    // The dictionary of a Dict or a Stream; a FATAL error for any other type.
    iGLOB_MemDict& DictOf(const GLOB_Object& object) const {
        const iGLOB_MemoryObject view = View(object);
        return view.Type() == GLOB_Object::Dict ? view.Dict() : DictOfOther(view);
    }
    static iGLOB_MemDict& DictOfOther(const iGLOB_MemoryObject& view);
    // The record of a Dict or of a Stream's dictionary; a FATAL error for any other type.
    iGLOB_MemoryObject::MemoryObject* DictRecordOf(const GLOB_Object& object) const;

    // Set for the process-wide document only.
    bool m_processWide;
    iGLOB_OwnerThread m_owner;
    // On the heap: records of other documents that release this one's may outlive it.
    iGLOB_MemRecordList& m_records;
    GLOB_Object::ObjectID m_lastObjectID;
    // The catalog and the Info dictionary, each holding one count.
    GLOB_Object::Handle m_root;
    GLOB_Object::Handle m_info;
};
