// The shared list of callbacks behind GLIB_MessageDispatcher handles; never used directly.
#pragma once

#include <list>
#include <utility>

class GLIB_CallbackBase;
class GLIB_Message;
class GLIB_MessageTarget;

class GLIB_MessageDispatcherCore {
public:
    GLIB_MessageDispatcherCore();
    // Drops the remaining entries without deleting their callbacks.
    ~GLIB_MessageDispatcherCore();
    GLIB_MessageDispatcherCore(const GLIB_MessageDispatcherCore&) = delete;
    GLIB_MessageDispatcherCore& operator=(const GLIB_MessageDispatcherCore&) = delete;

    // Returns the new number of entries.
    int Register(const GLIB_CallbackBase* callback);
    void UnregisterFirstCallback();
    bool IsRegistered(const GLIB_MessageTarget* target) const;
    // Deletes every callback of target that accepts message.
    void Unregister(const GLIB_Message& message, const GLIB_MessageTarget* target);
    // Deletes every callback of target; returns the number of entries left.
    int Unregister(const GLIB_MessageTarget* target);

    // Offers message once to each callback, also when the callbacks change the list meanwhile.
    void BroadcastMessage(const GLIB_Message& message) const;

    int Count() const { return static_cast<int>(m_callbacks.size()); }
    const GLIB_CallbackBase* FirstCallback() const;

private:
    friend class GLIB_MessageDispatcher;

    using Entry = std::pair<const GLIB_CallbackBase*, bool>;
    using EntryList = std::list<Entry>;

    void RemoveEntry(EntryList::iterator entry);

    // The visited flags, the change mark and the generation change during a const broadcast.
    mutable EntryList m_callbacks;
    mutable bool m_listChanged;
    mutable bool m_generation;
    // Handles sharing this core.
    int m_refCount;
};
