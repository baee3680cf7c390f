#include "iGLOB_MemRecordList.h"

#include <vector>

iGLOB_MemRecordList::iGLOB_MemRecordList() : m_head() {
    m_head.m_prev = &m_head;
    m_head.m_next = &m_head;
}

iGLOB_MemRecordList::~iGLOB_MemRecordList() {
    FreeAll();
}

void iGLOB_MemRecordList::Link(iGLOB_MemoryObject::MemoryObject* record) {
    record->m_prev = &m_head;
    record->m_next = m_head.m_next;
    m_head.m_next->m_prev = record;
    m_head.m_next = record;
}

void iGLOB_MemRecordList::Unlink(iGLOB_MemoryObject::MemoryObject* record) {
    record->m_prev->m_next = record->m_next;
    record->m_next->m_prev = record->m_prev;
    record->m_prev = record;
    record->m_next = record;
}

void iGLOB_MemRecordList::FreeAll() {
    using Record = iGLOB_MemoryObject::MemoryObject;
    for (Record* record = m_head.m_next; record != &m_head; record = record->m_next) {
        ++record->m_refCount;
    }
    for (Record* record = m_head.m_next; record != &m_head; record = record->m_next) {
        iGLOB_MemoryObject::ReleasePayload(record);
    }
    while (!IsEmpty()) {
        Record* record = m_head.m_next;
        Unlink(record);
        delete record;
    }
}
