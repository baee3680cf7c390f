// A value handle on a shared, reference-counted list of callbacks; each broadcast offers the
// message once to each callback. Copies share the callbacks.
#pragma once

class GLIB_CallbackBase;
class GLIB_Message;
class GLIB_MessageDispatcherCore;
class GLIB_MessageTarget;

class GLIB_MessageDispatcher {
public:
    // A new, empty core.
    GLIB_MessageDispatcher();
    GLIB_MessageDispatcher(const GLIB_MessageDispatcher& other);
    GLIB_MessageDispatcher& operator=(const GLIB_MessageDispatcher& other);
    ~GLIB_MessageDispatcher();

    void AddReference();
    // The last reference detaches and deletes every callback and frees the core. The handle has
    // no core afterwards: it broadcasts to nobody and registers nothing.
    void RemoveReference();

    void BroadcastMessage(const GLIB_Message& message) const;
    void UnregisterAll();
    // Takes ownership of callback; returns the new number of callbacks.
    int Register(const GLIB_CallbackBase* callback);
    bool IsRegistered(const GLIB_MessageTarget* target) const;
    // Deletes the callbacks of target that accept message; true while target keeps callbacks
    // here, otherwise whether target forgot this dispatcher.
    bool Unregister(const GLIB_Message& message, GLIB_MessageTarget* target);
    // Deletes every callback of target; whether target forgot this dispatcher.
    bool Unregister(GLIB_MessageTarget* target);

    // Identifies the shared core; null for a handle without core.
    const GLIB_MessageDispatcherCore* Core() const { return m_core; }

private:
    GLIB_MessageDispatcherCore* m_core;
};
