/*
 * Implements the process-wide globals. Each setter stores a value, putting the default in place of
 * null handlers, and then broadcasts a snapshot of every value to registered observers. The
 * dispatcher is created lazily by the first observer registration. A fixed memory reserve is taken
 * at construction and released once.
 */
#include "GLIB_Globals.h"

#include "GLIB_BadAllocException.h"
#include "GLIB_CallbackBase.h"
#include "GLIB_DetailMessageFormatter.h"

#include <algorithm>
#include <memory>

namespace {

// Null is never stored; these overloads put the matching default in its place.
GLIB_LogHandlerPtr OrDefault(GLIB_LogHandlerPtr handler) {
    return handler ? handler : GLIB_DefaultLogMessageHandler;
}

GLIB_NewFailHandlerPtr OrDefault(GLIB_NewFailHandlerPtr handler) {
    return handler ? handler : GLIB_DefaultNewFailHandler;
}

GLIB_DetailMessageFormattingFunctionPtr
OrDefault(GLIB_DetailMessageFormattingFunctionPtr formatter) {
    if (formatter.IsNull()) {
        return GLIB_DefaultMessageFormattingCallbackFunction;
    }
    return formatter;
}

// Turns the std::bad_alloc from the reserve allocation into a GLIB_BadAllocException that names
// kReserveSize.
char* AllocateReserve() {
    try {
        return new char[GLIB_Globals::kReserveSize];
    } catch (const std::bad_alloc&) {
        throw GLIB_BadAllocException(GLIB_Globals::kReserveSize, "GLIB_Globals", 71);
    }
}

} // namespace

void GLIB_Globals::GlobalsDispatcher::BroadcastMessage(const GLIB_Message& message) const {
    m_dispatcher.BroadcastMessage(message);
}

void GLIB_Globals::GlobalsDispatcher::UnregisterAll() {
    m_dispatcher.UnregisterAll();
}

// Construction throws if the 32000-byte reserve cannot be allocated. The dispatcher starts null
// until an observer registers.
GLIB_Globals::GLIB_Globals()
    : m_newFailHandler(GLIB_DefaultNewFailHandler), m_logHandler(GLIB_DefaultLogMessageHandler),
      m_text("TEMP"), m_formatter(GLIB_DefaultMessageFormattingCallbackFunction),
      m_dispatcher(nullptr), m_reserve(AllocateReserve()) {}

GLIB_Globals::~GLIB_Globals() {
    // Frees the reserve if it was not already freed, then deletes the dispatcher.
    FreeExceptionHandlingMemory();
    delete m_dispatcher;
}

void GLIB_Globals::InitializeDispatcher() const {
    // const through the mutable pointer. Only the first call creates the dispatcher, and later
    // calls change nothing.
    if (m_dispatcher == nullptr) {
        m_dispatcher = new (97, "GLIB_Globals") GlobalsDispatcher;
    }
}

void GLIB_Globals::FreeExceptionHandlingMemory() {
    delete[] m_reserve;
    // Nulling the pointer makes a second call, including the one in the destructor, delete null
    // and do nothing.
    m_reserve = nullptr;
}

void GLIB_Globals::SetLogHandler(GLIB_LogHandlerPtr handler) {
    m_logHandler = OrDefault(handler);
    NotifyObserver();
}

void GLIB_Globals::SetDetailMsgFmtPtr(GLIB_DetailMessageFormattingFunctionPtr formatter) {
    m_formatter = OrDefault(formatter);
    NotifyObserver();
}

void GLIB_Globals::SetNewFailHandler(GLIB_NewFailHandlerPtr handler) {
    m_newFailHandler = OrDefault(handler);
    NotifyObserver();
}

void GLIB_Globals::SetText(const GLIB_String& text) {
    m_text = text;
    NotifyObserver();
}

void GLIB_Globals::AddUserMessageCallback(GLIB_UserMessageCallback callback) {
    if (callback == nullptr) {
        return;
    }
    m_callbacks.push_back(callback);
    NotifyObserver();
}

void GLIB_Globals::RemoveUserMessageCallback(GLIB_UserMessageCallback callback) {
    if (callback == nullptr) {
        return;
    }
    // Only the first equal entry goes: {A, B, A} minus A gives {B, A}.
    auto found = std::find(m_callbacks.begin(), m_callbacks.end(), callback);
    if (found == m_callbacks.end()) {
        return;
    }
    m_callbacks.erase(found);
    NotifyObserver();
}

void GLIB_Globals::ApplyGlobalsMessage(const GLIB_GlobalsMessage& message) {
    // Every field is replaced from the message, null handlers become defaults, and the result is
    // broadcast again to this object's observers.
    m_formatter = OrDefault(message.GetDetailMsgFmtPtr());
    m_logHandler = OrDefault(message.GetLogHandler());
    m_newFailHandler = OrDefault(message.GetNewFailHandler());
    m_callbacks = message.GetUserMessageCallbacks();
    m_text = message.GetText();
    NotifyObserver();
}

void GLIB_Globals::NotifyObserver() const {
    // With no dispatcher there are no observers, so nothing is built or sent.
    if (m_dispatcher == nullptr) {
        return;
    }
    // The message is a snapshot of the values at this moment.
    const GLIB_GlobalsMessage message(m_logHandler, m_text, m_formatter, m_newFailHandler,
                                      m_callbacks);
    m_dispatcher->BroadcastMessage(message);
}

void GLIB_Globals::RegisterObserver(const GLIB_CallbackBase* callback) {
    // Ownership is taken first, so the callback is deleted if creating the dispatcher throws. It
    // is released only when Register receives it.
    std::unique_ptr<const GLIB_CallbackBase> owned(callback);
    InitializeDispatcher();
    m_dispatcher->Register(owned.release());
}

void GLIB_Globals::UnregisterObserver(GLIB_MessageTarget* target) {
    // Without a dispatcher no observer was ever registered, so there is nothing to remove.
    if (m_dispatcher != nullptr) {
        m_dispatcher->Unregister(target);
    }
}

void GLIB_Globals::UnregisterAllObservers() {
    if (m_dispatcher != nullptr) {
        m_dispatcher->UnregisterAll();
    }
}
