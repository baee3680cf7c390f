/*
 * Keeps an array's element handles in a vector, and each stored handle holds one reference through
 * iGLOB_MemoryObject. Insert, Put and Remove pair every change of a slot with AddReference or
 * RemoveReference. Put can grow the array with default-object handles. The destructor releases the
 * remaining handles from the back, logging any release that fails.
 */
#include "iGLOB_MemArray.h"

#include "GLIB_LogMessage.h"
#include "iGLOB_Fatal.h"
#include "iGLOB_MemoryObject.h"

#include <algorithm>

iGLOB_MemArray::iGLOB_MemArray(unsigned int room) {
    m_entries.reserve(room);
}

iGLOB_MemArray::~iGLOB_MemArray() {
    // Later entries go first, so releasing one never moves the others.
    while (!m_entries.empty()) {
        const GLOB_Object::Handle handle = m_entries.back();
        m_entries.pop_back();
        try {
            iGLOB_MemoryObject::RemoveReference(handle);
        } catch (...) {
            GLIB_LogMessage::Log(GLIB_ERROR, "Releasing an array element failed", "iGLOB_MemArray",
                                 __LINE__);
        }
    }
}

const GLOB_Object::Handle& iGLOB_MemArray::Get(unsigned int index) const {
    if (index >= m_entries.size()) {
        GLIB_OStringStream text;
        text << "Array index " << index << " is not below the length " << m_entries.size();
        iGLOB_Fatal(text.str(), "iGLOB_MemArray", __LINE__);
    }
    return m_entries[index];
}

void iGLOB_MemArray::Insert(unsigned int index, const GLOB_Object::Handle& handle) {
    const auto place = index < m_entries.size() ? m_entries.begin() + index : m_entries.end();
    m_entries.insert(place, handle);
    iGLOB_MemoryObject::AddReference(handle);
}

void iGLOB_MemArray::Put(unsigned int index, const GLOB_Object::Handle& handle) {
    if (index < m_entries.size()) {
        // The new handle gains its count before the old one loses its own, so putting the handle
        // already stored there never drops its count to zero in between.
        iGLOB_MemoryObject::AddReference(handle);
        const GLOB_Object::Handle old = m_entries[index];
        m_entries[index] = handle;
        iGLOB_MemoryObject::RemoveReference(old);
        return;
    }
    // Direct Nulls have no record: the handle of a default memory object.
    const iGLOB_MemoryObject null;
    const std::size_t size = static_cast<std::size_t>(index) + 1;
    // Growth at least doubles the capacity. Example: with capacity 4, Put(9, h) reserves max(10,
    // 8) = 10.
    if (size > m_entries.capacity()) {
        m_entries.reserve(std::max(size, 2 * m_entries.capacity()));
    }
    // Slots between the old size and the index get the default object's handle. For example,
    // Put(5, h) on two elements fills slots 2 to 4 and places h at 5.
    m_entries.resize(index, null.Handle());
    m_entries.push_back(handle);
    iGLOB_MemoryObject::AddReference(handle);
}

void iGLOB_MemArray::Remove(unsigned int index) {
    if (index >= m_entries.size()) {
        return;
    }
    const GLOB_Object::Handle old = m_entries[index];
    m_entries.erase(m_entries.begin() + index);
    iGLOB_MemoryObject::RemoveReference(old);
}
