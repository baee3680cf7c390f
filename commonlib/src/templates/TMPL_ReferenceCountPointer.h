// Shares one heap object among several holders through a counted record; the last holder deletes
// the object. The lock policy guards the count (TMPL_NoLock: not at all).
#pragma once

#include "GLIB_New.h"

#include <cstdint>

template <class T, class LockPolicy>
class TMPL_ReferenceCountPointer {
public:
    class ReferenceCountedData {
    public:
        explicit ReferenceCountedData(T* object) : m_count(1), m_object(object) {}
        ~ReferenceCountedData() { delete m_object; }
        ReferenceCountedData(const ReferenceCountedData&) = delete;
        ReferenceCountedData& operator=(const ReferenceCountedData&) = delete;

        int32_t m_count;
        T* m_object;
    };

    // Empty for null. Takes p: when its record cannot be had, p is deleted and the allocation's
    // exception passes on.
    explicit TMPL_ReferenceCountPointer(T* p = nullptr) : m_data(NewRecord(p)) {}
    TMPL_ReferenceCountPointer(const TMPL_ReferenceCountPointer& other) : m_data(nullptr) {
        AttachObject(other.m_data);
    }
    ~TMPL_ReferenceCountPointer() { DetachObject(); }

    // Takes the new reference before it gives up the old one; an empty other empties this one.
    TMPL_ReferenceCountPointer& operator=(const TMPL_ReferenceCountPointer& other) {
        if (&other == this) {
            return *this;
        }
        if (other.m_data == nullptr) {
            DetachObject();
        } else {
            AttachObject(other.m_data);
        }
        return *this;
    }

    // Shares nothing with the old object; assigning the object already held changes nothing.
    TMPL_ReferenceCountPointer& operator=(T* p) {
        if (p != nullptr && m_data != nullptr && m_data->m_object == p) {
            return *this;
        }
        TMPL_ReferenceCountPointer fresh(p);
        if (fresh.m_data == nullptr) {
            DetachObject();
        } else {
            AttachObject(fresh.m_data);
        }
        return *this;
    }

    // Holds record r with one more reference on it, then gives up the record held before; a null
    // r changes nothing.
    void AttachObject(ReferenceCountedData* r) {
        if (r == nullptr) {
            return;
        }
        LockPolicy::Lock();
        ++r->m_count;
        LockPolicy::Unlock();
        DetachObject();
        m_data = r;
    }

    // Empties the pointer; the last holder destroys the record and its object.
    void DetachObject() {
        ReferenceCountedData* record = m_data;
        if (record == nullptr) {
            return;
        }
        m_data = nullptr;
        LockPolicy::Lock();
        const bool last = --record->m_count == 0;
        LockPolicy::Unlock();
        if (last) {
            delete record;
        }
    }

    bool IsNull() const { return m_data == nullptr || m_data->m_object == nullptr; }
    T* operator->() const { return m_data != nullptr ? m_data->m_object : nullptr; }
    // A record must be held.
    T& operator*() const { return *m_data->m_object; }

private:
    static ReferenceCountedData* NewRecord(T* p) {
        if (p == nullptr) {
            return nullptr;
        }
        try {
            return new (__LINE__, "TMPL_ReferenceCountPointer") ReferenceCountedData(p);
        } catch (...) {
            delete p;
            throw;
        }
    }

    ReferenceCountedData* m_data;
};
