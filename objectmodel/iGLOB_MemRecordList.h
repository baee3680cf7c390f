// The records that one memory document made, chained so that the document can free them all,
// those that hold one another in a cycle included.
#pragma once

#include "iGLOB_MemoryObject.h"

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

private:
    iGLOB_MemoryObject::MemoryObject m_head;
};
