/*
 * Implements the value handle on a shared dispatcher core: copies share one core and count
 * themselves in its m_refCount, and the last one to let go detaches every callback and deletes the
 * core. Registration hands each callback to the core and tells the callback of this handle;
 * unregistration deletes callbacks in the core and then tells the target to forget the dispatcher.
 */
#include "GLIB_MessageDispatcher.h"

#include "GLIB_CallbackBase.h"
#include "GLIB_MessageDispatcherCore.h"
#include "GLIB_MessageTarget.h"
#include "GLIB_New.h"

#include <memory>
#include <utility>

GLIB_MessageDispatcher::GLIB_MessageDispatcher()
    : m_core(new (47, "GLIB_MessageDispatcher") GLIB_MessageDispatcherCore) {
    // The core starts at zero references, so this makes it 1.
    AddReference();
}

GLIB_MessageDispatcher::GLIB_MessageDispatcher(const GLIB_MessageDispatcher& other)
    : m_core(other.m_core) {
    AddReference();
}

GLIB_MessageDispatcher& GLIB_MessageDispatcher::operator=(const GLIB_MessageDispatcher& other) {
    // The copy holds the new core before the old one is released.
    GLIB_MessageDispatcher copy(other);
    // Copy-and-swap: the copy raises the new core's count first and its destructor then releases
    // the old core, so self-assignment leaves the count unchanged.
    std::swap(m_core, copy.m_core);
    return *this;
}

GLIB_MessageDispatcher::~GLIB_MessageDispatcher() {
    RemoveReference();
}

void GLIB_MessageDispatcher::AddReference() {
    if (m_core != nullptr) {
        ++m_core->m_refCount;
    }
}

void GLIB_MessageDispatcher::RemoveReference() {
    GLIB_MessageDispatcherCore* core = m_core;
    if (core == nullptr) {
        return;
    }
    // Callbacks may copy and drop handles while they are detached, so the reference is given up
    // only afterwards.
    if (core->m_refCount == 1) {
        UnregisterAll();
    }
    m_core = nullptr;
    if (--core->m_refCount == 0) {
        delete core;
    }
}

void GLIB_MessageDispatcher::BroadcastMessage(const GLIB_Message& message) const {
    if (m_core == nullptr || m_core->Count() == 0) {
        return;
    }
    m_core->BroadcastMessage(message);
}

void GLIB_MessageDispatcher::UnregisterAll() {
    if (m_core == nullptr) {
        return;
    }
    // DetachFromDispatcher may itself remove the first callback; it is removed here only if it is
    // still first, so no callback is deleted twice.
    while (const GLIB_CallbackBase* callback = m_core->FirstCallback()) {
        callback->DetachFromDispatcher(*this);
        if (m_core->FirstCallback() == callback) {
            m_core->UnregisterFirstCallback();
        }
    }
}

int GLIB_MessageDispatcher::Register(const GLIB_CallbackBase* callback) {
    // Owning the callback at once deletes it on each early return and if attaching or registering
    // throws.
    std::unique_ptr<const GLIB_CallbackBase> owned(callback);
    if (m_core == nullptr) {
        return 0;
    }
    if (callback == nullptr) {
        return m_core->Count();
    }
    callback->AttachToDispatcher(*this);
    const int count = m_core->Register(callback);
    owned.release();
    return count;
}

bool GLIB_MessageDispatcher::IsRegistered(const GLIB_MessageTarget* target) const {
    return m_core != nullptr && m_core->IsRegistered(target);
}

bool GLIB_MessageDispatcher::Unregister(const GLIB_Message& message, GLIB_MessageTarget* target) {
    if (m_core == nullptr || target == nullptr) {
        return false;
    }
    m_core->Unregister(message, target);
    if (m_core->IsRegistered(target)) {
        return true;
    }
    return target->RemoveDispatcher(*this);
}

bool GLIB_MessageDispatcher::Unregister(GLIB_MessageTarget* target) {
    if (m_core == nullptr || target == nullptr) {
        return false;
    }
    m_core->Unregister(target);
    return target->RemoveDispatcher(*this);
}
