// An array's payload: the elements' handles in order, each holding one count on its record.
#pragma once

#include "GLOB_Object.h"

#include <vector>

class iGLOB_MemArray {
public:
    explicit iGLOB_MemArray(unsigned int room);
    // Releases every element.
    ~iGLOB_MemArray();
    iGLOB_MemArray(const iGLOB_MemArray&) = delete;
    iGLOB_MemArray& operator=(const iGLOB_MemArray&) = delete;

    // The index must be below the size; a FATAL error otherwise.
    const GLOB_Object::Handle& Get(unsigned int index) const;
    // At the index, or at the end when the index is not below the size.
    void Insert(unsigned int index, const GLOB_Object::Handle& handle);
    unsigned int Size() const { return static_cast<unsigned int>(m_entries.size()); }
    // Replaces an element, or grows the array with direct Nulls up to the index. The new element
    // is in place before the old one is released, so a failure leaves the array as it was.
    void Put(unsigned int index, const GLOB_Object::Handle& handle);
    // Nothing happens for an index not below the size.
    void Remove(unsigned int index);
    // Calls visit with each element's handle, in order.
    template <class Visit>
    void ForEachValue(Visit visit) const {
        for (const GLOB_Object::Handle& handle : m_entries) {
            visit(handle);
        }
    }

private:
    std::vector<GLOB_Object::Handle> m_entries;
};
