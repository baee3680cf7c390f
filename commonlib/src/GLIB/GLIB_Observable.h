// Base of objects that announce changes: owns a dispatcher made with the object.
#pragma once

#include "GLIB_MessageDispatcher.h"

class GLIB_CallbackBase;
class GLIB_MessageTarget;

class GLIB_Observable {
public:
    GLIB_Observable();
    virtual ~GLIB_Observable();

    // Takes ownership of callback; returns the new number of callbacks.
    int Register(const GLIB_CallbackBase* callback);
    bool Unregister(GLIB_MessageTarget* target);

protected:
    GLIB_MessageDispatcher m_dispatcher;
};
