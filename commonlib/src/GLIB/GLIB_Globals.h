// The process-wide record of replaceable behaviour: the new-fail handler, the log handler, a text,
// the detail-message formatter, the user message callbacks, a dispatcher that tells observers of
// every change, and the emergency memory reserve. Reached only through GLIB_GlobalsInst.
#pragma once

#include "GLIB_DetailMessageFormattingFunctionPtr.h"
#include "GLIB_GlobalsMessage.h"
#include "GLIB_LogMessage.h"
#include "GLIB_New.h"
#include "GLIB_Observable.h"
#include "GLIB_String.h"

#include <cstddef>

class GLIB_CallbackBase;
class GLIB_Message;
class GLIB_MessageTarget;

class GLIB_Globals {
public:
    class GlobalsDispatcher : public GLIB_Observable {
    public:
        void BroadcastMessage(const GLIB_Message& message) const;
        void UnregisterAll();
    };

    static const std::size_t kReserveSize = 32000;

    GLIB_Globals();
    ~GLIB_Globals();
    GLIB_Globals(const GLIB_Globals&) = delete;
    GLIB_Globals& operator=(const GLIB_Globals&) = delete;

    // Creates the dispatcher when there is none.
    void InitializeDispatcher() const;
    bool HasDispatcher() const { return m_dispatcher != nullptr; }

    // Frees the reserve once; it is never taken again.
    void FreeExceptionHandlingMemory();
    bool HoldsExceptionHandlingMemory() const { return m_reserve != nullptr; }

    GLIB_NewFailHandlerPtr GetNewFailHandler() const { return m_newFailHandler; }
    GLIB_LogHandlerPtr GetLogHandler() const { return m_logHandler; }
    const GLIB_String& GetText() const { return m_text; }
    GLIB_DetailMessageFormattingFunctionPtr GetDetailMsgFmtPtr() const { return m_formatter; }
    const GLIB_UserMessageCallbackVector& GetUserMessageCallbacks() const { return m_callbacks; }

    // Each setter stores the value (null handlers become the defaults), then NotifyObserver.
    void SetLogHandler(GLIB_LogHandlerPtr handler);
    void SetDetailMsgFmtPtr(GLIB_DetailMessageFormattingFunctionPtr formatter);
    void SetNewFailHandler(GLIB_NewFailHandlerPtr handler);
    void SetText(const GLIB_String& text);
    // Null does nothing; the same pointer may be added more than once.
    void AddUserMessageCallback(GLIB_UserMessageCallback callback);
    // Removes the first equal entry; nothing is broadcast when none is equal.
    void RemoveUserMessageCallback(GLIB_UserMessageCallback callback);
    void ApplyGlobalsMessage(const GLIB_GlobalsMessage& message);

    // Broadcasts a GLIB_GlobalsMessage of the current values when a dispatcher exists.
    void NotifyObserver() const;
    // Takes ownership of callback.
    void RegisterObserver(const GLIB_CallbackBase* callback);
    void UnregisterObserver(GLIB_MessageTarget* target);
    void UnregisterAllObservers();

private:
    GLIB_NewFailHandlerPtr m_newFailHandler;
    GLIB_LogHandlerPtr m_logHandler;
    GLIB_String m_text;
    GLIB_DetailMessageFormattingFunctionPtr m_formatter;
    GLIB_UserMessageCallbackVector m_callbacks;
    mutable GlobalsDispatcher* m_dispatcher;
    char* m_reserve;
};
