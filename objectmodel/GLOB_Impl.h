// The abstract PDF document implementation: document operations, makers of new objects, the
// object operations that GLOB_Object forwards, and copy and deep comparison between documents.
#pragma once

#include "GFIL_FileSpec.h"
#include "GLIB_Observable.h"
#include "GLIB_String.h"
#include "GLOB_Doc.h"
#include "GLOB_Name.h"
#include "GLOB_Object.h"
#include "TMPL_AutoPtr.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class GLOB_StreamData;

class GLOB_Impl : public GLIB_Observable {
public:
    using CopyMap = std::map<GLOB_Object::ObjectID, GLOB_Object>;
    // Identifies a container in a copy or comparison: an indirect one by its identifier, a direct
    // one (identifier (-1, -1)) by its implementation and handle, so that cycles through direct
    // containers end too.
    struct ObjectKey {
        explicit ObjectKey(const GLOB_Object& object);
        bool operator<(const ObjectKey& other) const {
            if (m_impl != other.m_impl) {
                return std::less<const GLOB_Impl*>()(m_impl, other.m_impl);
            }
            if (m_id != other.m_id) {
                return m_id < other.m_id;
            }
            return m_handle < other.m_handle;
        }
        GLOB_Object::ObjectID m_id;
        const GLOB_Impl* m_impl;
        GLOB_Object::Handle m_handle;
    };
    using DirectCopyMap = std::map<ObjectKey, GLOB_Object>;
    // One top-level copy: the correspondences of indirect objects, the direct containers being
    // copied (so that a cycle through them ends), and the indirect containers and streams whose
    // copies are made but not filled yet, with their sources.
    struct CopyRun {
        explicit CopyRun(GLOB_Doc::CopyMode mode) : m_mode(mode) {}

        TMPL_AutoPtr<CopyMap> m_map;
        GLOB_Doc::CopyMode m_mode;
        DirectCopyMap m_direct;
        std::deque<std::pair<GLOB_Object, GLOB_Object>> m_pending;
    };
    using IdPair = std::pair<ObjectKey, ObjectKey>;
    // One comparison whose answer needs every pair it meets: a pair under way or with an indirect
    // member is taken as equal (the latter wait in m_pending to be compared), and the first pair
    // found unequal makes the whole answer unequal, so no equal answer outlives a refuted pair.
    // The stream comparison's shortcut may fail without deciding the stream: it runs as a
    // comparison of its own inside the outer one, takes the outer one's pairs as decided, and its
    // answers join the outer ones only when it ends equal.
    struct DeepEqualRun {
        explicit DeepEqualRun(DeepEqualRun* outer) : m_outer(outer) {}
        // The answer recorded here or in an outer comparison; else the pair is recorded as equal.
        bool FindOrTakeAsEqual(const IdPair& key, bool* answer);
        // Unequal holds whatever was taken as equal: the outermost comparison keeps it for all.
        void Refute(const IdPair& key);

        DeepEqualRun* m_outer;
        std::map<IdPair, bool> m_answers;
        std::deque<std::pair<GLOB_Object, GLOB_Object>> m_pending;
    };

    GLOB_Impl();
    ~GLOB_Impl() override;
    GLOB_Impl(const GLOB_Impl&) = delete;
    GLOB_Impl& operator=(const GLOB_Impl&) = delete;

    virtual void IncrementRefCount(GLOB_Object& object);
    virtual void DecrementRefCount(GLOB_Object& object);
    virtual void Close() = 0;
    virtual GLOB_Object Copy(const GLOB_Object& object, GLOB_Doc::CopyMode mode);
    virtual GLOB_Object Copy(const GLOB_Object& object, const CopyMap& known,
                             GLOB_Doc::CopyMode mode);
    virtual void Create(const GLIB_String& header, GLOB_Doc::CreateFlags flags) = 0;
    virtual void Create(const GFIL_FileSpec& file, const GLIB_String& header,
                        GLOB_Doc::CreateFlags flags) = 0;
    virtual GLOB_Doc::SecurityFlags DocSecurityFlags() const = 0;
    virtual bool HasFullCompression() const = 0;
    virtual int ImplementationType() const = 0;
    virtual GLOB_Object Info() = 0;
    virtual void SetInfoKey(const GLOB_Name& key, const GLIB_String& value) = 0;
    virtual void SetTrapped(const GLOB_Name& value) = 0;
    virtual GLOB_Object::ObjectID ObjectIdentifier(const GLOB_Object& object) const = 0;
    virtual void Open(const GFIL_FileSpec& file, GLOB_Doc::OpenFlags flags,
                      const GLIB_String& text) = 0;
    virtual GLOB_Object Root() = 0;
    virtual void Save(GLOB_Doc::PDFHeader header, bool full) = 0;
    virtual void SaveAs(const GFIL_FileSpec& file, GLOB_Doc::PDFHeader header) = 0;
    virtual void SetDocSecurity(const GLIB_String& userPassword, const GLIB_String& ownerPassword,
                                GLOB_Doc::SecurityFlags flags, const GLIB_String& text) = 0;
    virtual GLOB_Object NewNull() = 0;
    virtual GLOB_Object NewMark();
    virtual GLOB_Object NewInteger(int value, GLOB_Object::DirectMode mode) = 0;
    virtual GLOB_Object NewBoolean(bool value, GLOB_Object::DirectMode mode) = 0;
    virtual GLOB_Object NewReal(double value, GLOB_Object::DirectMode mode) = 0;
    virtual GLOB_Object NewName(const GLOB_Name& value, GLOB_Object::DirectMode mode) = 0;
    virtual GLOB_Object NewString(const GLIB_String& value, GLOB_Object::DirectMode mode) = 0;
    virtual GLOB_Object NewArray(unsigned int room, GLOB_Object::DirectMode mode) = 0;
    virtual GLOB_Object NewDict(unsigned int room, GLOB_Object::DirectMode mode) = 0;
    virtual GLOB_Object NewStream(const GLOB_StreamData& data, const GLOB_Object& dict) = 0;
    virtual bool IsObjIndirect(const GLOB_Object& object) const = 0;
    virtual GLOB_Object::ObjectType GetObjType(const GLOB_Object& object) const = 0;
    virtual int AsInteger(const GLOB_Object& object) const = 0;
    virtual bool AsBoolean(const GLOB_Object& object) const = 0;
    virtual double AsReal(const GLOB_Object& object) const = 0;
    virtual GLOB_Name AsName(const GLOB_Object& object) const = 0;
    virtual GLIB_String AsString(const GLOB_Object& object) const = 0;
    virtual GLOB_Object Get(const GLOB_Object& array, unsigned int index) const = 0;
    virtual void Insert(GLOB_Object& array, unsigned int index, const GLOB_Object& object) = 0;
    virtual unsigned int Length(const GLOB_Object& array) const = 0;
    virtual void Put(GLOB_Object& array, unsigned int index, const GLOB_Object& object) = 0;
    virtual void Remove(GLOB_Object& array, unsigned int index) = 0;
    virtual GLOB_Object Get(const GLOB_Object& dict, const GLOB_Name& key) const = 0;
    virtual bool GetKnown(const GLOB_Object& dict, const GLOB_Name& key,
                          GLOB_Object* value) const = 0;
    virtual bool HasKey(const GLOB_Object& dict, const GLOB_Name& key) const = 0;
    virtual void Put(GLOB_Object& dict, const GLOB_Name& key, const GLOB_Object& object) = 0;
    virtual void Remove(GLOB_Object& dict, const GLOB_Name& key) = 0;
    virtual unsigned int DictSize(const GLOB_Object& dict) const = 0;
    virtual void GetKeys(const GLOB_Object& dict, GLOB_NameVector* keys,
                         GLOB_Object::SortMode mode) const = 0;
    virtual void GetKeyValues(const GLOB_Object& dict, GLOB_KeyValueVector* entries,
                              GLOB_Object::SortMode mode) const = 0;
    virtual void GetValues(const GLOB_Object& dict, GLOB_ObjectVector* values) const = 0;
    virtual GLOB_StreamData StreamData(const GLOB_Object& stream) const = 0;
    virtual GLOB_Object StreamDict(const GLOB_Object& stream) const = 0;
    virtual uint64_t StreamOffset(const GLOB_Object& stream) const = 0;
    virtual uint64_t StreamLength(const GLOB_Object& stream) const = 0;
    virtual bool IsVersioningSupported() const { return false; }
    virtual bool GetPreviousObjectVersions(const GLOB_Object::ObjectID& id,
                                           GLOB_ObjectVector* versions) const;
    virtual bool GetDeletedObjects(GLOB_ObjectVector* objects) const;
    virtual bool IsObjEqual(const GLOB_Object& first, const GLOB_Object& second) const;

    // Keeps the text before the first carriage return, else before the first line feed.
    void SetHeader(const char* text);
    GFIL_FileSpec FileName() const { return m_fileName; }
    // The document's dispatcher, which stream storages keep to tell the document's observers.
    const GLIB_MessageDispatcher& Dispatcher() const { return m_dispatcher; }

    // Document references held by GLOB_Doc and GLOB_Object values.
    void AddDocReference() { ++m_refCount; }
    // True when that was the last reference.
    bool RemoveDocReference() { return --m_refCount == 0; }
    int32_t DocReferenceCount() const { return m_refCount; }

    // Copies the object, then fills the copies queued meanwhile.
    GLOB_Object CopyAndFill(const GLOB_Object& object, CopyRun& run);
    // Copies the object; indirect containers and streams met on the way are queued in run.
    void CopyCore(GLOB_Object* result, const GLOB_Object& source, CopyRun& run);
    void CopyDictCore(GLOB_Object* result, const GLOB_Object& source, CopyRun& run);
    // Fills the copy of an indirect container or stream from its source.
    void CopyContents(GLOB_Object* result, const GLOB_Object& source, CopyRun& run);
    bool CopyFindIndirect(const GLOB_Object& source, const TMPL_AutoPtr<CopyMap>& map,
                          GLOB_Object* result) const;
    void CopyAddIndirect(const GLOB_Object& source, const GLOB_Object& copy,
                         TMPL_AutoPtr<CopyMap>& map) const;

    // The deep comparison of two objects of any documents.
    bool IsDeepEqual(const GLOB_Object& first, const GLOB_Object& second) const;
    // Compares the contents of the pairs queued in run, and of those queued meanwhile.
    bool IsDeepEqualPending(DeepEqualRun& run) const;
    // Equal, or taken as equal with a queued pair of indirect objects.
    bool IsDeepEqualCore(const GLOB_Object& first, const GLOB_Object& second,
                         DeepEqualRun& run) const;
    // Two arrays, two dictionaries or two streams.
    bool IsDeepEqualContents(const GLOB_Object& first, const GLOB_Object& second,
                             DeepEqualRun& run) const;
    bool IsDeepEqualArray(const GLOB_Object& first, const GLOB_Object& second,
                          DeepEqualRun& run) const;
    bool IsDeepEqualDict(const GLOB_Object& first, const GLOB_Object& second,
                         DeepEqualRun& run) const;
    bool IsDeepEqualStream(const GLOB_Object& first, const GLOB_Object& second,
                           DeepEqualRun& run) const;
    // The entries of two stream dictionaries that name (streamKeys) or do not name how the bytes
    // are stored.
    bool IsDeepEqualStreamEntries(const GLOB_Object& first, const GLOB_Object& second,
                                  bool streamKeys, DeepEqualRun& run) const;

protected:
    int32_t m_refCount;
    GFIL_FileSpec m_fileName;
    GLIB_String m_header;
    bool m_isOpen;
    bool m_createWithoutFlag2;
    bool m_isNew;
    bool m_removeFileOnDestroy;
};
