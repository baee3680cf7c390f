// The records that one memory document made, chained so that the document can free them all,
// those that hold one another in a cycle included; when asked, the identifiers of freed indirect
// objects, to be given out again; and, when asked, the collection of the records that only cycles
// hold while the document lives.
#pragma once

#include "GLOB_Object.h"
#include "iGLOB_MemoryObject.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

class iGLOB_MemRecordList {
public:
    using Record = iGLOB_MemoryObject::MemoryObject;

    iGLOB_MemRecordList();
    ~iGLOB_MemRecordList();
    iGLOB_MemRecordList(const iGLOB_MemRecordList&) = delete;
    iGLOB_MemRecordList& operator=(const iGLOB_MemRecordList&) = delete;

    void Link(Record* record);
    static void Unlink(Record* record);
    // Moves a linked record to just before another one (or a list's head) of the same document.
    static void MoveBefore(Record* record, Record* place);
    bool IsEmpty() const { return m_head.m_next == &m_head; }
    // Records linked now.
    std::size_t Count() const { return m_count; }
    // The head: its m_next is the newest record, its m_prev the oldest.
    Record* Head() { return &m_head; }
    // Frees every record still linked: each is first pinned, so that freeing the payloads (which
    // release the records they hold) frees no record twice. Records released before, still waiting
    // to be freed, go first, unless they are being freed further up the stack.
    void FreeAll();
    // The chain of lists waiting to be freed.
    iGLOB_MemRecordList* NextToFree() const { return m_nextToFree; }
    void SetNextToFree(iGLOB_MemRecordList* next) { m_nextToFree = next; }

    // With recycling on, the number of each freed indirect object is kept and given out again with
    // the next generation, so that no identifier is ever given out twice; a number whose
    // generation cannot grow is dropped.
    void SetRecycling(bool recycle) { m_recycle = recycle; }
    void ReturnIdentifier(const GLOB_Object::ObjectID& id) noexcept;
    // False when no freed identifier waits.
    bool TakeIdentifier(GLOB_Object::ObjectID* id);

    // With collecting on, the cycles that nothing outside the records holds any more are freed
    // once the containers that lost a holder and stayed held, or the records added since the last
    // collection, outnumber the work of that collection: each such release or record pays for a
    // bounded share of it, and a cycle of any size that one release lets go of waits for no more
    // than that many records.
    //
    // Only a hold of a record on a container whose number is not higher (a back hold) can close
    // a cycle: while the document has none, it has no cycle and collects nothing. Records are
    // numbered in the order of making, so a tree built from its root down has none.
    void SetCollecting(bool collect);
    void NoteStillHeld() {
        if (m_backHolds != 0) {
            ++m_stillHeld;
        }
    }
    bool IsCollectionDue() const {
        return m_backHolds != 0 &&
               (m_stillHeld >= m_collectAfter ||
                (m_count > m_countAfter && m_count - m_countAfter >= m_collectAfter));
    }
    // A hold of the holder on the held record (null for a direct scalar) was made, or is about to
    // end; both records are of one document. While the document has no back hold, no hold that
    // ends is one, and callers need not look for the record that it holds.
    static void NoteHoldAdded(const Record* holder, const Record* held) {
        if (IsBackHold(holder, held) && holder->m_list->m_backHolds++ == 0) {
            // No cycle could have been let go of before.
            holder->m_list->m_stillHeld = 0;
            holder->m_list->m_countAfter = holder->m_list->m_count;
        }
    }
    static void NoteHoldRemoved(const Record* holder, const Record* held) {
        if (IsBackHold(holder, held)) {
            --holder->m_list->m_backHolds;
        }
    }
    bool HasBackHolds() const { return m_backHolds != 0; }
    // Frees those cycles now.
    void CollectCycles();

private:
    static bool IsBackHold(const Record* holder, const Record* held) {
        return held != nullptr && held->m_type >= GLOB_Object::Array &&
               held->m_type <= GLOB_Object::Stream && holder->m_serial >= held->m_serial;
    }

    static constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();
    // The least number of such releases between two collections.
    static constexpr std::size_t kLeastBetweenCollections = 10000;

    Record m_head;
    std::size_t m_count;
    bool m_recycle;
    std::vector<GLOB_Object::ObjectID> m_freed;
    bool m_collect;
    std::size_t m_stillHeld;
    // The records linked when the last collection ended.
    std::size_t m_countAfter;
    std::size_t m_collectAfter;
    iGLOB_MemRecordList* m_nextToFree;
    uint32_t m_nextSerial;
    std::size_t m_backHolds;
};
