// The records that one memory document made, chained so that the document can free them all,
// those that hold one another in a cycle included; and, when asked, the identifiers of freed
// indirect objects, to be given out again.
#pragma once

#include "GLOB_Object.h"
#include "iGLOB_MemoryObject.h"

#include <vector>

class iGLOB_MemRecordList {
public:
    iGLOB_MemRecordList();
    ~iGLOB_MemRecordList();
    iGLOB_MemRecordList(const iGLOB_MemRecordList&) = delete;
    iGLOB_MemRecordList& operator=(const iGLOB_MemRecordList&) = delete;

    void Link(iGLOB_MemoryObject::MemoryObject* record);
    static void Unlink(iGLOB_MemoryObject::MemoryObject* record);
    bool IsEmpty() const { return m_head.m_next == &m_head; }
    // Frees every record still linked: each is first pinned, so that freeing the payloads (which
    // release the records they hold) frees no record twice.
    void FreeAll();

    // With recycling on, the number of each freed indirect object is kept and given out again with
    // the next generation, so that no identifier is ever given out twice; a number whose
    // generation cannot grow is dropped.
    void SetRecycling(bool recycle) { m_recycle = recycle; }
    void ReturnIdentifier(const GLOB_Object::ObjectID& id) noexcept;
    // False when no freed identifier waits.
    bool TakeIdentifier(GLOB_Object::ObjectID* id);

private:
    iGLOB_MemoryObject::MemoryObject m_head;
    bool m_recycle;
    std::vector<GLOB_Object::ObjectID> m_freed;
};
