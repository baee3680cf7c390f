#include "iGLOB_MemRecordList.h"

#include <cstdint>
#include <limits>

iGLOB_MemRecordList::iGLOB_MemRecordList() : m_head(), m_recycle(false) {
    m_head.m_prev = &m_head;
    m_head.m_next = &m_head;
}

iGLOB_MemRecordList::~iGLOB_MemRecordList() {
    FreeAll();
}

void iGLOB_MemRecordList::Link(iGLOB_MemoryObject::MemoryObject* record) {
    record->m_list = this;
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
    // Released records may hold records of this list.
    iGLOB_MemoryObject::FreePending();
    m_recycle = false;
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

void iGLOB_MemRecordList::ReturnIdentifier(const GLOB_Object::ObjectID& id) noexcept {
    if (!m_recycle || id.generation == std::numeric_limits<int32_t>::max()) {
        return;
    }
    try {
        m_freed.push_back(id);
    } catch (...) {
        // Without room the number is simply not given out again.
    }
}

bool iGLOB_MemRecordList::TakeIdentifier(GLOB_Object::ObjectID* id) {
    if (m_freed.empty()) {
        return false;
    }
    const GLOB_Object::ObjectID freed = m_freed.back();
    m_freed.pop_back();
    *id = GLOB_Object::ObjectID(freed.number, freed.generation + 1);
    return true;
}
