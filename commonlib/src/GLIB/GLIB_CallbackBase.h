// Base of the callbacks registered with a dispatcher; the dispatcher owns and deletes them.
#pragma once

class GLIB_Message;
class GLIB_MessageDispatcher;
class GLIB_MessageTarget;

class GLIB_CallbackBase {
public:
    virtual ~GLIB_CallbackBase() = default;
    // Called before the callback is stored; lets it tell its target about the dispatcher.
    virtual void AttachToDispatcher(const GLIB_MessageDispatcher& dispatcher) const = 0;
    // Called before the callback is deleted by UnregisterAll.
    virtual void DetachFromDispatcher(const GLIB_MessageDispatcher& dispatcher) const = 0;
    virtual bool AcceptsMessage(const GLIB_Message& message) const = 0;
    virtual void HandleMessage(const GLIB_Message& message) const = 0;
    virtual bool RefersToTarget(const GLIB_MessageTarget* target) const = 0;
};
