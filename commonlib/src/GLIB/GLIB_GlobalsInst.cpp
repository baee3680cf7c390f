/*
 * Keeps one shared GLIB_Globals record and its mutex alive while any GLIB_GlobalsInst exists,
 * counting handles in sm_refCount. The first constructor builds the mutex, then the record, then
 * the record's dispatcher; the last destructor deletes them. Every accessor takes a guard on
 * sm_pMutex and forwards to the record, which any live handle keeps in existence. The first
 * successful creation also constructs a function-local static handle whose extra reference holds
 * the globals until static destruction.
 */
#include "GLIB_GlobalsInst.h"

#include "GLIB_BadAllocException.h"
#include "GLIB_Globals.h"
#include "iGLIB_GlobalsMutex.h"
#include "iGLIB_GlobalsPlatformMutex.h"

// Live handles; zero means no globals exist, and only the steps from 0 to 1 and from 1 to 0 create
// or destroy them.
int GLIB_GlobalsInst::sm_refCount = 0;
GLIB_Globals* GLIB_GlobalsInst::sm_pGlobalsInst = nullptr;
iGLIB_GlobalsMutex* GLIB_GlobalsInst::sm_pMutex = nullptr;

namespace {

#if GEOMETRY_FLAVOUR_WIN
using GlobalsMutex = iGLIB_GlobalsPlatformMutex;
#else
using GlobalsMutex = iGLIB_GlobalsMutex;
#endif

// Turns a failed allocation of the mutex into GLIB_BadAllocException carrying the requested size.
iGLIB_GlobalsMutex* NewGlobalsMutex() {
    try {
        return new GlobalsMutex;
    } catch (const std::bad_alloc&) {
        throw GLIB_BadAllocException(sizeof(GlobalsMutex), "GLIB_GlobalsInst", 308);
    }
}

GLIB_Globals* NewGlobalsRecord() {
    try {
        return new GLIB_Globals;
    } catch (const std::bad_alloc&) {
        throw GLIB_BadAllocException(sizeof(GLIB_Globals), "GLIB_GlobalsInst", 333);
    }
}

// Lives from the first creation of the globals until process exit, so that the globals outlive
// the file-local handles of the first file to make one.
void KeepPrivateGlobalsInst() {
    // Constructed on the first call only; its constructor runs while sm_refCount is already 1, so
    // it just raises the count to 2 and returns.
    static GLIB_GlobalsInst privateGlobalsInst;
}

} // namespace

GLIB_GlobalsInst::GLIB_GlobalsInst() {
    // The post-increment tests the old value, so only a handle that finds the count at 0 creates
    // the globals.
    if (sm_refCount++ != 0) {
        return;
    }
    try {
        CreateGlobals();
    } catch (...) {
        // Creation can fail after the mutex exists but before the record does; DestroyGlobals
        // deletes whatever was made, since deleting null does nothing, and the count returns to 0
        // so a later handle tries again.
        DestroyGlobals();
        --sm_refCount;
        throw;
    }
    KeepPrivateGlobalsInst();
}

GLIB_GlobalsInst::~GLIB_GlobalsInst() {
    if (--sm_refCount != 0) {
        return;
    }
    DestroyGlobals();
}

void GLIB_GlobalsInst::CreateGlobals() {
    sm_pMutex = NewGlobalsMutex();
    sm_pGlobalsInst = NewGlobalsRecord();
    // The dispatcher is set up only once both pointers are stored, so a failure here leaves both
    // objects for the constructor's catch to delete.
    sm_pGlobalsInst->InitializeDispatcher();
}

void GLIB_GlobalsInst::DestroyGlobals() {
    // Detached first: a handle made while the record goes creates fresh globals of its own.
    GLIB_Globals* record = sm_pGlobalsInst;
    iGLIB_GlobalsMutex* mutex = sm_pMutex;
    sm_pGlobalsInst = nullptr;
    sm_pMutex = nullptr;
    delete record;
    delete mutex;
}

GLIB_LogHandlerPtr GLIB_GlobalsInst::GetLogHandler() const {
    iGLIB_GlobalsMutex::Guard guard(sm_pMutex);
    return sm_pGlobalsInst->GetLogHandler();
}

GLIB_NewFailHandlerPtr GLIB_GlobalsInst::GetNewFailHandler() const {
    iGLIB_GlobalsMutex::Guard guard(sm_pMutex);
    return sm_pGlobalsInst->GetNewFailHandler();
}

GLIB_DetailMessageFormattingFunctionPtr GLIB_GlobalsInst::GetDetailMsgFmtPtr() const {
    iGLIB_GlobalsMutex::Guard guard(sm_pMutex);
    return sm_pGlobalsInst->GetDetailMsgFmtPtr();
}

GLIB_String GLIB_GlobalsInst::GetText() const {
    iGLIB_GlobalsMutex::Guard guard(sm_pMutex);
    return sm_pGlobalsInst->GetText();
}

const GLIB_UserMessageCallbackVector& GLIB_GlobalsInst::GetUserMessageCallbacks() const {
    iGLIB_GlobalsMutex::Guard guard(sm_pMutex);
    return sm_pGlobalsInst->GetUserMessageCallbacks();
}

void GLIB_GlobalsInst::SetLogHandler(GLIB_LogHandlerPtr handler) {
    iGLIB_GlobalsMutex::Guard guard(sm_pMutex);
    sm_pGlobalsInst->SetLogHandler(handler);
}

void GLIB_GlobalsInst::SetDetailMsgFmtPtr(GLIB_DetailMessageFormattingFunctionPtr formatter) {
    iGLIB_GlobalsMutex::Guard guard(sm_pMutex);
    sm_pGlobalsInst->SetDetailMsgFmtPtr(formatter);
}

void GLIB_GlobalsInst::SetNewFailHandler(GLIB_NewFailHandlerPtr handler) {
    iGLIB_GlobalsMutex::Guard guard(sm_pMutex);
    sm_pGlobalsInst->SetNewFailHandler(handler);
}

void GLIB_GlobalsInst::SetText(const GLIB_String& text) {
    iGLIB_GlobalsMutex::Guard guard(sm_pMutex);
    sm_pGlobalsInst->SetText(text);
}

void GLIB_GlobalsInst::AddUserMessageCallback(GLIB_UserMessageCallback callback) {
    iGLIB_GlobalsMutex::Guard guard(sm_pMutex);
    sm_pGlobalsInst->AddUserMessageCallback(callback);
}

void GLIB_GlobalsInst::RemoveUserMessageCallback(GLIB_UserMessageCallback callback) {
    iGLIB_GlobalsMutex::Guard guard(sm_pMutex);
    sm_pGlobalsInst->RemoveUserMessageCallback(callback);
}

void GLIB_GlobalsInst::ApplyGlobalsMessage(const GLIB_GlobalsMessage& message) {
    iGLIB_GlobalsMutex::Guard guard(sm_pMutex);
    sm_pGlobalsInst->ApplyGlobalsMessage(message);
}

void GLIB_GlobalsInst::NotifyObserver() {
    iGLIB_GlobalsMutex::Guard guard(sm_pMutex);
    sm_pGlobalsInst->NotifyObserver();
}

void GLIB_GlobalsInst::RegisterObserver(const GLIB_CallbackBase* callback) {
    iGLIB_GlobalsMutex::Guard guard(sm_pMutex);
    sm_pGlobalsInst->RegisterObserver(callback);
}

void GLIB_GlobalsInst::UnregisterObserver(GLIB_MessageTarget* target) {
    iGLIB_GlobalsMutex::Guard guard(sm_pMutex);
    sm_pGlobalsInst->UnregisterObserver(target);
}

void GLIB_GlobalsInst::UnregisterAllObservers() {
    iGLIB_GlobalsMutex::Guard guard(sm_pMutex);
    sm_pGlobalsInst->UnregisterAllObservers();
}

void GLIB_GlobalsInst::FreeExceptionHandlingMemory() {
    iGLIB_GlobalsMutex::Guard guard(sm_pMutex);
    sm_pGlobalsInst->FreeExceptionHandlingMemory();
}
