// Base of the objects that callbacks refer to: it remembers the dispatchers it is registered with
// and unregisters itself from all of them when destroyed.
#pragma once

#include "GLIB_MessageDispatcher.h"

#include <vector>

class GLIB_MessageTarget {
public:
    GLIB_MessageTarget();
    virtual ~GLIB_MessageTarget();

    // False when a handle on the same core is known already.
    bool AddDispatcher(const GLIB_MessageDispatcher& dispatcher);
    // False when no handle on the same core is known.
    bool RemoveDispatcher(const GLIB_MessageDispatcher& dispatcher);

    // The known dispatchers, in ascending order of their cores' addresses, one per core.
    const std::vector<GLIB_MessageDispatcher>& Dispatchers() const { return m_dispatchers; }

private:
    std::vector<GLIB_MessageDispatcher>::iterator
    FindSlot(const GLIB_MessageDispatcher& dispatcher);

    std::vector<GLIB_MessageDispatcher> m_dispatchers;
};
