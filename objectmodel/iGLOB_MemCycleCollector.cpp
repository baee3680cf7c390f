#include "iGLOB_MemCycleCollector.h"

#include "GLIB_LogMessage.h"
#include "iGLOB_MemHolds.h"
#include "iGLOB_MemRecordList.h"

namespace {

using Record = iGLOB_MemRecordList::Record;

// Each record's holds from outside: its count less the holds of the document's records.
void CountOutsideHolds(Record* head) {
    for (Record* record = head->m_next; record != head; record = record->m_next) {
        record->m_outside = record->m_refCount;
        record->m_unreached = false;
    }
    for (Record* record = head->m_next; record != head; record = record->m_next) {
        iGLOB_ForEachHeld(record, [](Record* held) { --held->m_outside; });
    }
}

// Moves the records that no record held from outside reaches to the unreached list. The walk goes
// from the newest record to the oldest; a record held by one met later goes back to the end of the
// walk, so it is met again and what it holds is reached too. A count below the holds found (which
// a sound document never has) keeps the record.
std::size_t MoveUnreached(Record* head, Record* unreached) {
    std::size_t work = 0;
    Record* record = head->m_next;
    while (record != head) {
        if (record->m_outside == 0) {
            Record* next = record->m_next;
            record->m_unreached = true;
            iGLOB_MemRecordList::MoveBefore(record, unreached);
            record = next;
            continue;
        }
        ++work;
        iGLOB_ForEachHeld(record, [&work, head](Record* held) {
            ++work;
            if (held->m_unreached) {
                held->m_unreached = false;
                iGLOB_MemRecordList::MoveBefore(held, head);
            }
            if (held->m_outside == 0) {
                held->m_outside = 1;
            }
        });
        record = record->m_next;
    }
    return work;
}

// Frees the unreached records. Each is pinned first, so that releasing their payloads (which
// release what they hold: records that stay lose a count, and never their last) frees none of
// them twice.
void FreeUnreached(iGLOB_MemRecordList& records, Record* unreached) {
    for (Record* record = unreached->m_next; record != unreached; record = record->m_next) {
        ++record->m_refCount;
        record->m_unreached = false;
        if (record->m_id.number >= 0) {
            records.ReturnIdentifier(record->m_id);
        }
    }
    for (Record* record = unreached->m_next; record != unreached; record = record->m_next) {
        try {
            iGLOB_MemoryObject::ReleasePayload(record);
        } catch (...) {
            GLIB_LogMessage::Log(GLIB_ERROR, "Freeing a cycle of memory objects failed",
                                 "iGLOB_MemCycleCollector", __LINE__);
        }
    }
    while (unreached->m_next != unreached) {
        Record* record = unreached->m_next;
        iGLOB_MemRecordList::Unlink(record);
        delete record;
    }
}

} // namespace

std::size_t iGLOB_MemCycleCollector::Collect(iGLOB_MemRecordList& records) {
    Record* head = records.Head();
    CountOutsideHolds(head);
    Record unreached{};
    unreached.m_prev = &unreached;
    unreached.m_next = &unreached;
    const std::size_t work = MoveUnreached(head, &unreached);
    FreeUnreached(records, &unreached);
    return work;
}
