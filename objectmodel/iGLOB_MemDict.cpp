/*
 * Stores a dictionary's entries in a vector in insertion order. Lookups either scan short tags or,
 * from kIndexFrom entries on, use an unordered_map from key text to position. While the index
 * exists, Remove only marks entries as gaps, which keeps the indexed positions valid. Compact
 * closes the gaps and renumbers the index, and both AllEntries and a gap count above half the
 * vector trigger it. Every live value holds one reference, taken in Put and given back in Remove
 * or the destructor.
 */
#include "iGLOB_MemDict.h"

#include "GLIB_LogMessage.h"
#include "iGLOB_MemoryObject.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Up to the first 8 bytes of the key, zero-padded. For example, "Type" fills 4 bytes and leaves
// the other 4 at zero.
uint64_t Tag(const GLIB_String& text) {
    uint64_t tag = 0;
    std::memcpy(&tag, text.data(), std::min<std::size_t>(text.size(), sizeof tag));
    return tag;
}

} // namespace

iGLOB_MemDict::iGLOB_MemDict(unsigned int room) : m_removed(0) {
    m_entries.reserve(room);
}

iGLOB_MemDict::~iGLOB_MemDict() {
    while (!m_entries.empty()) {
        const DictEntry& last = m_entries.back();
        const bool removed = last.m_removed;
        const GLOB_Object::Handle handle = last.m_value;
        m_entries.pop_back();
        // A gap's value was already released by Remove, so releasing it again would drop one count
        // too many.
        if (removed) {
            continue;
        }
        try {
            iGLOB_MemoryObject::RemoveReference(handle);
        } catch (...) {
            GLIB_LogMessage::Log(GLIB_ERROR, "Releasing a dictionary value failed", "iGLOB_MemDict",
                                 __LINE__);
        }
    }
}

std::size_t iGLOB_MemDict::FindPosition(const GLOB_Name& key) const {
    const GLIB_String& text = key.Text();
    // Once the index exists it holds every live key, so a miss there is final.
    if (!m_index.empty()) {
        const auto indexed = m_index.find(text);
        return indexed == m_index.end() ? kNotFound : indexed->second;
    }
    const uint64_t tag = Tag(text);
    const std::size_t length = text.size();
    const std::size_t count = m_entries.size();
    for (std::size_t position = 0; position < count; ++position) {
        const DictEntry& entry = m_entries[position];
        // For keys of at most 8 bytes, equal tags and lengths mean equal text, because the tag
        // holds all of their bytes. Only longer keys compare their full text.
        if (entry.m_tag == tag && entry.m_length == length &&
            (length <= sizeof tag ||
             std::memcmp(entry.m_key.Text().data(), text.data(), length) == 0)) {
            return position;
        }
    }
    return kNotFound;
}

bool iGLOB_MemDict::Get(unsigned int index, GLOB_Name* key, GLOB_Object::Handle* value) const {
    // Compacting first makes the index count only live entries, in order.
    const Entries& entries = AllEntries();
    if (index >= entries.size()) {
        return false;
    }
    if (key != nullptr) {
        *key = entries[index].m_key;
    }
    if (value != nullptr) {
        *value = entries[index].m_value;
    }
    return true;
}

const iGLOB_MemDict::Entries& iGLOB_MemDict::AllEntries() const {
    if (m_removed != 0) {
        Compact();
    }
    return m_entries;
}

void iGLOB_MemDict::Compact() const {
    const auto kept = std::remove_if(m_entries.begin(), m_entries.end(),
                                     [](const DictEntry& entry) { return entry.m_removed; });
    m_entries.erase(kept, m_entries.end());
    m_removed = 0;
    for (std::size_t position = 0; position < m_entries.size(); ++position) {
        // Every live key is in the index, so find always hits here and only the position changes.
        m_index.find(m_entries[position].m_key.Text())->second = position;
    }
}

void iGLOB_MemDict::Put(const GLOB_Name& key, const GLOB_Object::Handle& value) {
    const std::size_t position = FindPosition(key);
    if (position != kNotFound) {
        DictEntry& entry = m_entries[position];
        iGLOB_MemoryObject::AddReference(value);
        const GLOB_Object::Handle old = entry.m_value;
        entry.m_value = value;
        iGLOB_MemoryObject::RemoveReference(old);
        return;
    }
    // Entry, room and index first, so that a failed allocation leaves the dictionary as it was.
    const GLIB_String& text = key.Text();
    DictEntry entry{key, value, Tag(text), static_cast<uint32_t>(text.size()), false};
    // Capacity goes 4, 8, 16 and so on, and is reserved before the entry is stored.
    if (m_entries.size() == m_entries.capacity()) {
        m_entries.reserve(std::max<std::size_t>(4, 2 * m_entries.size()));
    }
    if (!m_index.empty()) {
        m_index.emplace(text, m_entries.size());
    } else if (m_entries.size() + 1 >= kIndexFrom) {
        std::unordered_map<std::string, std::size_t> index;
        index.reserve(m_entries.size() + 1);
        for (std::size_t at = 0; at < m_entries.size(); ++at) {
            index.emplace(m_entries[at].m_key.Text(), at);
        }
        index.emplace(text, m_entries.size());
        m_index.swap(index);
    }
    m_entries.push_back(std::move(entry));
    iGLOB_MemoryObject::AddReference(value);
}

void iGLOB_MemDict::Remove(const GLOB_Name& key) {
    const std::size_t position = FindPosition(key);
    if (position == kNotFound) {
        return;
    }
    const GLOB_Object::Handle old = m_entries[position].m_value;
    if (m_index.empty()) {
        // A short scan: later entries move down.
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(position));
    } else {
        // The entry stays as a gap; the positions of the others stay valid until compaction,
        // which runs once the gaps outnumber the entries, so each removal costs constant time
        // on average. Nothing here allocates.
        m_index.erase(key.Text());
        m_entries[position].m_removed = true;
        ++m_removed;
        // Example: with 40 slots, the 21st gap makes 42 > 40 and triggers compaction.
        if (2 * m_removed > m_entries.size()) {
            Compact();
        }
    }
    iGLOB_MemoryObject::RemoveReference(old);
}
