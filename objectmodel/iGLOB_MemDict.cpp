#include "iGLOB_MemDict.h"

#include "GLIB_LogMessage.h"
#include "iGLOB_MemoryObject.h"

#include <algorithm>
#include <utility>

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
    if (!m_index.empty()) {
        const auto indexed = m_index.find(key.Text());
        if (indexed == m_index.end()) {
            return false;
        }
        *found = m_entries.begin() + static_cast<std::ptrdiff_t>(indexed->second);
        return true;
    }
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
    // Entry, room and index first, so that a failed allocation leaves the dictionary as it was.
    DictEntry entry{key, value};
    if (m_entries.size() == m_entries.capacity()) {
        m_entries.reserve(std::max<std::size_t>(4, 2 * m_entries.size()));
    }
    if (!m_index.empty()) {
        m_index.emplace(key.Text(), m_entries.size());
    } else if (m_entries.size() + 1 >= kIndexFrom) {
        std::unordered_map<std::string, std::size_t> index;
        index.reserve(m_entries.size() + 1);
        for (std::size_t position = 0; position < m_entries.size(); ++position) {
            index.emplace(m_entries[position].m_key.Text(), position);
        }
        index.emplace(key.Text(), m_entries.size());
        m_index.swap(index);
    }
    m_entries.push_back(std::move(entry));
    iGLOB_MemoryObject::AddReference(value);
}

void iGLOB_MemDict::Remove(const GLOB_Name& key) {
    Entries::const_iterator found;
    if (!FindKey(key, &found)) {
        return;
    }
    const GLOB_Object::Handle old = found->m_value;
    const std::size_t removed = static_cast<std::size_t>(found - m_entries.begin());
    if (!m_index.empty()) {
        // Later entries move down by one; nothing here allocates.
        m_index.erase(found->m_key.Text());
        for (auto& indexed : m_index) {
            if (indexed.second > removed) {
                --indexed.second;
            }
        }
    }
    m_entries.erase(found);
    iGLOB_MemoryObject::RemoveReference(old);
}
