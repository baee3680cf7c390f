/*
 * Holds the callback list behind dispatcher handles as pairs of callback and visited flag. A flag
 * equal to m_generation means unvisited; a broadcast flips flags as it goes and flips m_generation
 * at the end, so every entry reads as unvisited again without a second pass. m_listChanged, set by
 * Register and RemoveEntry, makes a broadcast rescan.
 */
#include "GLIB_MessageDispatcherCore.h"

#include "GLIB_CallbackBase.h"

GLIB_MessageDispatcherCore::GLIB_MessageDispatcherCore()
    : m_listChanged(false), m_generation(true), m_refCount(0) {}

GLIB_MessageDispatcherCore::~GLIB_MessageDispatcherCore() = default;

int GLIB_MessageDispatcherCore::Register(const GLIB_CallbackBase* callback) {
    // New entries get the current generation, so one added during a broadcast counts as unvisited
    // and receives that message too.
    m_callbacks.emplace_back(callback, m_generation);
    m_listChanged = true;
    return static_cast<int>(m_callbacks.size());
}

void GLIB_MessageDispatcherCore::UnregisterFirstCallback() {
    if (!m_callbacks.empty()) {
        RemoveEntry(m_callbacks.begin());
    }
}

bool GLIB_MessageDispatcherCore::IsRegistered(const GLIB_MessageTarget* target) const {
    for (const Entry& entry : m_callbacks) {
        if (entry.first != nullptr && entry.first->RefersToTarget(target)) {
            return true;
        }
    }
    return false;
}

void GLIB_MessageDispatcherCore::Unregister(const GLIB_Message& message,
                                            const GLIB_MessageTarget* target) {
    for (auto entry = m_callbacks.begin(); entry != m_callbacks.end();) {
        const GLIB_CallbackBase* callback = entry->first;
        // Taken before RemoveEntry erases the entry and invalidates its iterator.
        auto next = std::next(entry);
        if (callback != nullptr && callback->RefersToTarget(target) &&
            callback->AcceptsMessage(message)) {
            RemoveEntry(entry);
        }
        entry = next;
    }
}

int GLIB_MessageDispatcherCore::Unregister(const GLIB_MessageTarget* target) {
    for (auto entry = m_callbacks.begin(); entry != m_callbacks.end();) {
        const GLIB_CallbackBase* callback = entry->first;
        auto next = std::next(entry);
        if (callback != nullptr && callback->RefersToTarget(target)) {
            RemoveEntry(entry);
        }
        entry = next;
    }
    return static_cast<int>(m_callbacks.size());
}

const GLIB_CallbackBase* GLIB_MessageDispatcherCore::FirstCallback() const {
    return m_callbacks.empty() ? nullptr : m_callbacks.front().first;
}

void GLIB_MessageDispatcherCore::RemoveEntry(EntryList::iterator entry) {
    const GLIB_CallbackBase* callback = entry->first;
    m_callbacks.erase(entry);
    m_listChanged = true;
    delete callback;
}

void GLIB_MessageDispatcherCore::BroadcastMessage(const GLIB_Message& message) const {
    m_listChanged = false;
    const bool unvisited = m_generation;
    const bool visited = !unvisited;
    auto entry = m_callbacks.begin();
    while (entry != m_callbacks.end()) {
        // Marked before the call, so a rescan after this callback changes the list skips it.
        entry->second = visited;
        const GLIB_CallbackBase* callback = entry->first;
        try {
            if (callback != nullptr && callback->AcceptsMessage(message)) {
                callback->HandleMessage(message);
            }
        } catch (...) {
            // Resets every flag to the unchanged generation so the next broadcast starts with all
            // entries unvisited.
            for (Entry& each : m_callbacks) {
                each.second = unvisited;
            }
            throw;
        }
        if (m_listChanged) {
            m_listChanged = false;
            // Visited entries form a prefix of the list, so the rescan resumes at the first
            // unvisited one: with A, B, C, removing A while B runs restarts at B, skips it and
            // goes on with C.
            entry = m_callbacks.begin();
            while (entry != m_callbacks.end() && entry->second == visited) {
                ++entry;
            }
        } else {
            ++entry;
        }
    }
    m_generation = visited;
}
