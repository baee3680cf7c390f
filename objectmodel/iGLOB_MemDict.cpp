#include "iGLOB_MemDict.h"

#include "GLIB_LogMessage.h"
#include "iGLOB_MemoryObject.h"

iGLOB_MemDict::iGLOB_MemDict(unsigned int room) {
    m_entries.reserve(room);
}

iGLOB_MemDict::~iGLOB_MemDict() {
    while (!m_entries.empty()) {
        const GLOB_Object::Handle handle = m_entries.back().m_value;
        m_entries.pop_back();
        try {
            iGLOB_MemoryObject::RemoveReference(handle);
        } catch (...) {
            GLIB_LogMessage::Log(GLIB_ERROR, "Releasing a dictionary value failed", "iGLOB_MemDict",
                                 __LINE__);
        }
    }
}

bool iGLOB_MemDict::FindKey(const GLOB_Name& key, Entries::const_iterator* found) const {
    for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry) {
        if (entry->m_key == key) {
            *found = entry;
            return true;
        }
    }
    return false;
}

const GLOB_Object::Handle* iGLOB_MemDict::Get(const GLOB_Name& key) const {
    Entries::const_iterator found;
    return FindKey(key, &found) ? &found->m_value : nullptr;
}

bool iGLOB_MemDict::Get(unsigned int index, GLOB_Name* key, GLOB_Object::Handle* value) const {
    if (index >= m_entries.size()) {
        return false;
    }
    if (key != nullptr) {
        *key = m_entries[index].m_key;
    }
    if (value != nullptr) {
        *value = m_entries[index].m_value;
    }
    return true;
}

void iGLOB_MemDict::Put(const GLOB_Name& key, const GLOB_Object::Handle& value) {
    Entries::const_iterator found;
    if (FindKey(key, &found)) {
        DictEntry& entry = m_entries[found - m_entries.begin()];
        iGLOB_MemoryObject::AddReference(value);
        const GLOB_Object::Handle old = entry.m_value;
        entry.m_value = value;
        iGLOB_MemoryObject::RemoveReference(old);
        return;
    }
    m_entries.push_back(DictEntry{key, value});
    iGLOB_MemoryObject::AddReference(value);
}

void iGLOB_MemDict::Remove(const GLOB_Name& key) {
    Entries::const_iterator found;
    if (!FindKey(key, &found)) {
        return;
    }
    const GLOB_Object::Handle old = found->m_value;
    m_entries.erase(found);
    iGLOB_MemoryObject::RemoveReference(old);
}
