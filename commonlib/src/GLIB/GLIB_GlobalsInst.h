// A counted handle on the process-wide globals: the first live handle creates them, the last one
// destroys them. Handles are made and dropped by one thread at a time; the handler fields are
// read and written under the globals mutex.
#pragma once

#include "GLIB_DetailMessageFormattingFunctionPtr.h"
#include "GLIB_GlobalsMessage.h"
#include "GLIB_LogMessage.h"
#include "GLIB_New.h"
#include "GLIB_String.h"

class GLIB_CallbackBase;
class GLIB_Globals;
class GLIB_MessageTarget;
class iGLIB_GlobalsMutex;

class GLIB_GlobalsInst {
public:
    // A first handle whose creation of the globals fails throws GLIB_BadAllocException and
    // leaves no globals behind, so the next handle tries again.
    GLIB_GlobalsInst();
    ~GLIB_GlobalsInst();
    GLIB_GlobalsInst(const GLIB_GlobalsInst&) = delete;
    GLIB_GlobalsInst& operator=(const GLIB_GlobalsInst&) = delete;

    // Copies read under the mutex; the caller uses them after it is released.
    GLIB_LogHandlerPtr GetLogHandler() const;
    GLIB_NewFailHandlerPtr GetNewFailHandler() const;
    GLIB_DetailMessageFormattingFunctionPtr GetDetailMsgFmtPtr() const;
    GLIB_String GetText() const;
    // The mutex is held only while the reference is taken.
    const GLIB_UserMessageCallbackVector& GetUserMessageCallbacks() const;

    // Each holds the mutex for the whole call, including the broadcast it causes.
    void SetLogHandler(GLIB_LogHandlerPtr handler);
    void SetDetailMsgFmtPtr(GLIB_DetailMessageFormattingFunctionPtr formatter);
    void SetNewFailHandler(GLIB_NewFailHandlerPtr handler);
    void SetText(const GLIB_String& text);
    void AddUserMessageCallback(GLIB_UserMessageCallback callback);
    void RemoveUserMessageCallback(GLIB_UserMessageCallback callback);
    void ApplyGlobalsMessage(const GLIB_GlobalsMessage& message);
    void NotifyObserver();
    void RegisterObserver(const GLIB_CallbackBase* callback);
    void UnregisterObserver(GLIB_MessageTarget* target);
    void UnregisterAllObservers();
    void FreeExceptionHandlingMemory();

private:
    friend class GLIB_GlobalsInstTestAccess;

    static void CreateGlobals();
    static void DestroyGlobals();

    static int sm_refCount;
    static GLIB_Globals* sm_pGlobalsInst;
    static iGLIB_GlobalsMutex* sm_pMutex;
};
