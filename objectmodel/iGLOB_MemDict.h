// A dictionary's payload: unique keys in insertion order, each value holding one count on its
// record. Small dictionaries scan their entries, comparing a short tag of each key before its text;
// larger ones also keep an index by key.
#pragma once

#include "GLOB_Name.h"
#include "GLOB_Object.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class iGLOB_MemDict {
public:
    struct DictEntry {
        GLOB_Name m_key;
        GLOB_Object::Handle m_value;
        // The key's length and first bytes; equal keys have equal tags.
        uint64_t m_tag;
        uint32_t m_length;
        // A removed entry of an indexed dictionary, left in place until the entries are compacted.
        bool m_removed;
    };
    using Entries = std::vector<DictEntry>;

    explicit iGLOB_MemDict(unsigned int room);
    // Releases every value.
    ~iGLOB_MemDict();
    iGLOB_MemDict(const iGLOB_MemDict&) = delete;
    iGLOB_MemDict& operator=(const iGLOB_MemDict&) = delete;

    // The value's handle, or null when the key is absent.
    const GLOB_Object::Handle* Get(const GLOB_Name& key) const {
        const std::size_t position = FindPosition(key);
        return position == kNotFound ? nullptr : &m_entries[position].m_value;
    }
    // False when the index is not below the size; fills what is asked for.
    bool Get(unsigned int index, GLOB_Name* key, GLOB_Object::Handle* value) const;
    bool HasKey(const GLOB_Name& key) const { return Get(key) != nullptr; }
    unsigned int Size() const { return static_cast<unsigned int>(m_entries.size() - m_removed); }
    // A present key keeps its place; the new value is in place before the old one is released.
    void Put(const GLOB_Name& key, const GLOB_Object::Handle& value);
    // Constant time on average: an indexed dictionary leaves a gap that a later compaction closes.
    void Remove(const GLOB_Name& key);
    // The entries in order, without gaps.
    const Entries& AllEntries() const;
    // Calls visit with each value's handle, in order; closes no gaps.
    template <class Visit>
    void ForEachValue(Visit visit) const {
        for (const DictEntry& entry : m_entries) {
            if (!entry.m_removed) {
                visit(entry.m_value);
            }
        }
    }

private:
    // From this size on, keys are also found through the index; it never changes the order.
    static constexpr std::size_t kIndexFrom = 32;
    static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

    std::size_t FindPosition(const GLOB_Name& key) const;
    // Closes the gaps that removals left and renumbers the index.
    void Compact() const;

    // Compaction changes neither the order nor the contents.
    mutable Entries m_entries;
    mutable std::size_t m_removed;
    // Entry positions by key text; empty until the dictionary first reaches kIndexFrom entries.
    mutable std::unordered_map<std::string, std::size_t> m_index;
};
