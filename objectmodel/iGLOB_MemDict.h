// A dictionary's payload: unique keys in insertion order, each value holding one count on its
// record. Look-up scans the entries; larger dictionaries also keep an index by key.
#pragma once

#include "GLOB_Name.h"
#include "GLOB_Object.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

class iGLOB_MemDict {
public:
    struct DictEntry {
        GLOB_Name m_key;
        GLOB_Object::Handle m_value;
    };
    using Entries = std::vector<DictEntry>;

    explicit iGLOB_MemDict(unsigned int room);
    // Releases every value.
    ~iGLOB_MemDict();
    iGLOB_MemDict(const iGLOB_MemDict&) = delete;
    iGLOB_MemDict& operator=(const iGLOB_MemDict&) = delete;

    // The value's handle, or null when the key is absent.
    const GLOB_Object::Handle* Get(const GLOB_Name& key) const;
    // False when the index is not below the size; fills what is asked for.
    bool Get(unsigned int index, GLOB_Name* key, GLOB_Object::Handle* value) const;
    bool HasKey(const GLOB_Name& key) const { return Get(key) != nullptr; }
    unsigned int Size() const { return static_cast<unsigned int>(m_entries.size()); }
    // A present key keeps its place; the new value is in place before the old one is released.
    void Put(const GLOB_Name& key, const GLOB_Object::Handle& value);
    void Remove(const GLOB_Name& key);
    bool FindKey(const GLOB_Name& key, Entries::const_iterator* found) const;
    const Entries& AllEntries() const { return m_entries; }

private:
    // From this size on, keys are also found through the index; it never changes the order.
    static constexpr std::size_t kIndexFrom = 32;

    Entries m_entries;
    // Entry positions by key text; empty until the dictionary first reaches kIndexFrom entries.
    std::unordered_map<std::string, std::size_t> m_index;
};
