/*
 * Keeps one document's records in a circular doubly linked list around the sentinel m_head. Link
 * adds at the front, so the list runs from newest to oldest. It also tracks the record count,
 * gives out serial numbers, and can recycle freed object numbers with a higher generation.
 * CollectCycles runs iGLOB_MemCycleCollector and sets the work threshold for the next run from the
 * work it returns.
 */
#include "iGLOB_MemRecordList.h"

#include "iGLOB_MemCycleCollector.h"

#include <algorithm>
#include <cstdint>
#include <limits>

iGLOB_MemRecordList::iGLOB_MemRecordList()
    : m_head(), m_count(0), m_recycle(false), m_collect(false), m_stillHeld(0), m_countAfter(0),
      m_collectAfter(kNever), m_nextToFree(nullptr), m_nextSerial(2), m_backHolds(0) {
    m_head.m_prev = &m_head;
    m_head.m_next = &m_head;
}

iGLOB_MemRecordList::~iGLOB_MemRecordList() {
    FreeAll();
}

void iGLOB_MemRecordList::Link(Record* record) {
    record->m_list = this;
    // Even numbers, in the order of making: a stream takes the odd one below its dictionary's.
    // Numbers that wrap round or repeat are still sound, only less often forward.
    record->m_serial = m_nextSerial;
    // Serials start at 2 and step by 2: 2, 4, 6 and so on.
    m_nextSerial += 2;
    record->m_prev = &m_head;
    record->m_next = m_head.m_next;
    m_head.m_next->m_prev = record;
    m_head.m_next = record;
    ++m_count;
}

void iGLOB_MemRecordList::Unlink(Record* record) {
    // The count comes off the record's own list, and the record is left linked to itself.
    --record->m_list->m_count;
    record->m_prev->m_next = record->m_next;
    record->m_next->m_prev = record->m_prev;
    record->m_prev = record;
    record->m_next = record;
}

// Relinks without touching any count. The collector uses it to move records between the document's
// list and its temporary unreached list.
void iGLOB_MemRecordList::MoveBefore(Record* record, Record* place) {
    record->m_prev->m_next = record->m_next;
    record->m_next->m_prev = record->m_prev;
    record->m_prev = place->m_prev;
    record->m_next = place;
    place->m_prev->m_next = record;
    place->m_prev = record;
}

void iGLOB_MemRecordList::FreeAll() {
    // Released records may hold records of this list.
    if (!iGLOB_MemoryObject::IsFreeing()) {
        iGLOB_MemoryObject::FreePending();
    }
    m_recycle = false;
    SetCollecting(false);
    // Every record is pinned first, so releasing payloads lowers counts but never frees a record
    // while the loops still walk the list.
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
    // A generation already at the int32 maximum is dropped, because TakeIdentifier adds 1 to it.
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

void iGLOB_MemRecordList::SetCollecting(bool collect) {
    m_collect = collect;
    m_stillHeld = 0;
    m_countAfter = m_count;
    // Turning collection off sets the threshold to kNever. Turning it on starts at
    // kLeastBetweenCollections.
    m_collectAfter = collect ? kLeastBetweenCollections : kNever;
}

void iGLOB_MemRecordList::CollectCycles() {
    // Releases during the collection start no other.
    m_collectAfter = kNever;
    const std::size_t work = iGLOB_MemCycleCollector::Collect(*this);
    m_stillHeld = 0;
    m_countAfter = m_count;
    if (m_collect) {
        // The next threshold is the work just spent, but never less than kLeastBetweenCollections.
        m_collectAfter = std::max(kLeastBetweenCollections, work);
    }
}
