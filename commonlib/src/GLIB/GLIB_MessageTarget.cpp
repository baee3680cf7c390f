/*
 * Keeps the target's dispatcher handles sorted by core address, at most one per core and found by
 * binary search, and unregisters the target from each on destruction.
 */
#include "GLIB_MessageTarget.h"

#include <algorithm>
#include <functional>

namespace {

bool CoreIsBelow(const GLIB_MessageDispatcher& entry, const GLIB_MessageDispatcher& wanted) {
    // std::less gives a total order even for pointers into unrelated objects, where the built-in <
    // does not.
    return std::less<const void*>()(entry.Core(), wanted.Core());
}

} // namespace

GLIB_MessageTarget::GLIB_MessageTarget() = default;

GLIB_MessageTarget::~GLIB_MessageTarget() {
    while (!m_dispatchers.empty()) {
        // The copy keeps the core alive while Unregister makes this target drop its own handle
        // from the list.
        GLIB_MessageDispatcher first = m_dispatchers.front();
        first.Unregister(this);
        // If the front still names the same core, RemoveDispatcher removed nothing, so it is
        // erased here and the loop moves on.
        if (!m_dispatchers.empty() && m_dispatchers.front().Core() == first.Core()) {
            m_dispatchers.erase(m_dispatchers.begin());
        }
    }
}

std::vector<GLIB_MessageDispatcher>::iterator
GLIB_MessageTarget::FindSlot(const GLIB_MessageDispatcher& dispatcher) {
    return std::lower_bound(m_dispatchers.begin(), m_dispatchers.end(), dispatcher, CoreIsBelow);
}

bool GLIB_MessageTarget::AddDispatcher(const GLIB_MessageDispatcher& dispatcher) {
    if (dispatcher.Core() == nullptr) {
        return false;
    }
    auto slot = FindSlot(dispatcher);
    if (slot != m_dispatchers.end() && slot->Core() == dispatcher.Core()) {
        return false;
    }
    m_dispatchers.insert(slot, dispatcher);
    return true;
}

bool GLIB_MessageTarget::RemoveDispatcher(const GLIB_MessageDispatcher& dispatcher) {
    if (dispatcher.Core() == nullptr) {
        return false;
    }
    auto slot = FindSlot(dispatcher);
    if (slot == m_dispatchers.end() || slot->Core() != dispatcher.Core()) {
        return false;
    }
    m_dispatchers.erase(slot);
    return true;
}
