/*
 * Implements the libraries' located operator new: a failed plain allocation calls the new-fail
 * handler stored in the globals and then throws GLIB_BadAllocException, so the expression never
 * yields null.
 */
#include "GLIB_New.h"

#include "GLIB_BadAllocException.h"
#include "GLIB_GlobalsInst.h"

static GLIB_GlobalsInst iGLIB_GLOBALS_INSTANCE;

namespace {

[[noreturn]] void AllocationFailed(std::size_t size, int line, const char* file) {
    {
        GLIB_GlobalsInst globals;
        GLIB_NewFailHandlerPtr handler = globals.GetNewFailHandler();
        // Called outside the globals lock, with file and line swapped into the handler's order.
        handler(size, file, line);
    }
    throw GLIB_BadAllocException(size, file, line);
}

} // namespace

void* operator new(std::size_t size, int line, const char* file) {
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
    }
    // The handler runs after the catch block has ended, not while the bad_alloc is being handled.
    AllocationFailed(size, line, file);
}

void* operator new[](std::size_t size, int line, const char* file) {
    try {
        return ::operator new[](size);
    } catch (const std::bad_alloc&) {
    }
    AllocationFailed(size, line, file);
}

void operator delete(void* block, int, const char*) noexcept {
    ::operator delete(block);
}

void operator delete[](void* block, int, const char*) noexcept {
    ::operator delete[](block);
}

void GLIB_DefaultNewFailHandler(std::size_t size, const char* file, int line) {
    {
        GLIB_GlobalsInst globals;
        globals.FreeExceptionHandlingMemory();
    }
    throw GLIB_BadAllocException(size, file, line);
}
