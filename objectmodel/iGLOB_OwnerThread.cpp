/*
 * Remembers the constructing thread and whether this build checks. A failed check prints to
 * standard error and aborts, with no exception to catch.
 */
#include "iGLOB_OwnerThread.h"

#include <cstdio>
#include <cstdlib>

namespace {
#if GEOMETRY_CHECKED
const bool kChecking = true;
#else
const bool kChecking = false;
#endif
} // namespace

iGLOB_OwnerThread::iGLOB_OwnerThread()
    : m_owner(std::this_thread::get_id()), m_checking(kChecking) {}

void iGLOB_OwnerThread::Fail() {
    std::fputs("The PDF object model was used on a second thread; it runs on one thread only\n",
               stderr);
    std::abort();
}
