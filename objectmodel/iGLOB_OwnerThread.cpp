#include "iGLOB_OwnerThread.h"

#if GEOMETRY_CHECKED
#include <cstdio>
#include <cstdlib>

iGLOB_OwnerThread::iGLOB_OwnerThread() : m_owner(std::this_thread::get_id()) {}

void iGLOB_OwnerThread::Fail() {
    std::fputs("The PDF object model was used on a second thread; it runs on one thread only\n",
               stderr);
    std::abort();
}
#else
iGLOB_OwnerThread::iGLOB_OwnerThread() {}
#endif
