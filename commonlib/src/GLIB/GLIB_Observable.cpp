/*
 * Passes callback registration and removal straight to the object's own message dispatcher and
 * returns its results unchanged.
 */
#include "GLIB_Observable.h"

GLIB_Observable::GLIB_Observable() = default;

GLIB_Observable::~GLIB_Observable() = default;

int GLIB_Observable::Register(const GLIB_CallbackBase* callback) {
    return m_dispatcher.Register(callback);
}

bool GLIB_Observable::Unregister(GLIB_MessageTarget* target) {
    return m_dispatcher.Unregister(target);
}
