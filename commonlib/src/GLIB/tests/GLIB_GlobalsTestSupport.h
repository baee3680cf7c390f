// Helpers of the foundation tests: a look at the globals' hidden state, a way to watch them being
// created from nothing, the locks held, and a capture of standard error.
#pragma once

#include "GLIB_Globals.h"
#include "GLIB_GlobalsInst.h"
#include "iGLIB_GlobalsMutex.h"

#include <iostream>
#include <sstream>
#include <string>

#if GEOMETRY_FLAVOUR_WIN
#include "windows.h"
#endif

class GLIB_GlobalsInstTestAccess {
public:
    static int RefCount() { return GLIB_GlobalsInst::sm_refCount; }
    static GLIB_Globals* Record() { return GLIB_GlobalsInst::sm_pGlobalsInst; }
    static iGLIB_GlobalsMutex* Mutex() { return GLIB_GlobalsInst::sm_pMutex; }

    struct State {
        int refCount;
        GLIB_Globals* record;
        iGLIB_GlobalsMutex* mutex;
    };

    static State SetAside() {
        State saved{RefCount(), Record(), Mutex()};
        GLIB_GlobalsInst::sm_refCount = 0;
        GLIB_GlobalsInst::sm_pGlobalsInst = nullptr;
        GLIB_GlobalsInst::sm_pMutex = nullptr;
        return saved;
    }

    static void PutBack(const State& saved) {
        GLIB_GlobalsInst::sm_refCount = saved.refCount;
        GLIB_GlobalsInst::sm_pGlobalsInst = saved.record;
        GLIB_GlobalsInst::sm_pMutex = saved.mutex;
    }
};

namespace glib_test {

// While it lives, the process's globals are set aside: the next handle creates new ones from
// nothing. Every handle made meanwhile must be gone before it ends.
class DetachedGlobals {
public:
    DetachedGlobals() : m_saved(GLIB_GlobalsInstTestAccess::SetAside()) {}
    ~DetachedGlobals() { GLIB_GlobalsInstTestAccess::PutBack(m_saved); }
    DetachedGlobals(const DetachedGlobals&) = delete;
    DetachedGlobals& operator=(const DetachedGlobals&) = delete;

private:
    GLIB_GlobalsInstTestAccess::State m_saved;
};

// How many critical sections the calling thread holds; 0 where the platform does not count them.
inline int HeldLockEntries() {
#if GEOMETRY_FLAVOUR_WIN
    return standin::HeldCriticalSectionEntries();
#else
    return 0;
#endif
}

// While it lives, what is written to std::cerr is kept instead.
class CapturedStandardError {
public:
    CapturedStandardError() : m_previous(std::cerr.rdbuf(m_text.rdbuf())) {}
    ~CapturedStandardError() { std::cerr.rdbuf(m_previous); }
    CapturedStandardError(const CapturedStandardError&) = delete;
    CapturedStandardError& operator=(const CapturedStandardError&) = delete;

    std::string Text() const { return m_text.str(); }

private:
    std::ostringstream m_text;
    std::streambuf* m_previous;
};

} // namespace glib_test
