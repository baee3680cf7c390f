/*
 * Keeps one process-wide memory document alive through a counted guard: each source file that uses
 * the factory defines a static guard at file scope. The first guard constructed creates the
 * document and its counter, and the last guard destroyed deletes both and sets them to null. Doc()
 * and NewMark() read the shared pointer, so calling them while no guard is alive ends in
 * iGLOB_Fatal.
 */
#include "GLOB_ObjectFactory.h"

#include "GLIB_New.h"
#include "GLOB_Memory_Impl.h"
#include "TMPL_AutoPtr.h"
#include "iGLOB_Fatal.h"

static GLOB_ObjectFactoryInit GLOB_ObjectFactoryInitInst;

GLOB_Doc* GLOB_ObjectFactory::sm_pMemoryDoc = nullptr;

// Live guards; made by the first guard, freed (and cleared) with the last.
static int* s_pNiftyCounter = nullptr;

GLOB_Doc GLOB_ObjectFactory::Doc() {
    if (sm_pMemoryDoc == nullptr) {
        iGLOB_Fatal("The memory document is used outside its lifetime", "GLOB_ObjectFactory",
                    __LINE__);
    }
    // The document is returned by value, so the caller gets a copy of the handle, not the stored
    // pointer.
    return *sm_pMemoryDoc;
}

GLOB_Object GLOB_ObjectFactory::NewMark() {
    return Doc().NewMark();
}

GLOB_ObjectFactoryInit::GLOB_ObjectFactoryInit() {
    if (s_pNiftyCounter == nullptr) {
        // The AutoPtr holds the new document until the counter exists, so if allocating the
        // counter throws, the document is deleted and both pointers stay null.
        TMPL_AutoPtr<GLOB_Doc> doc(new (__LINE__, "GLOB_ObjectFactory")
                                       GLOB_Doc(GLOB_Memory_NewProcessDoc()));
        s_pNiftyCounter = new (__LINE__, "GLOB_ObjectFactory") int(0);
        GLOB_ObjectFactory::sm_pMemoryDoc = doc.Release();
    }
    ++*s_pNiftyCounter;
}

GLOB_ObjectFactoryInit::~GLOB_ObjectFactoryInit() {
    if (--*s_pNiftyCounter != 0) {
        return;
    }
    delete s_pNiftyCounter;
    s_pNiftyCounter = nullptr;
    // The pointer is set to null before the delete, so a Doc() call made while the document is
    // being destroyed reaches the fatal check rather than a half-deleted object.
    GLOB_Doc* doc = GLOB_ObjectFactory::sm_pMemoryDoc;
    GLOB_ObjectFactory::sm_pMemoryDoc = nullptr;
    delete doc;
}
