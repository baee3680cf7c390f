// The object model runs on one thread: its documents, objects and the process-wide memory document
// are plain data without locks. A checked build (GEOMETRY_CHECKED, set by the sanitizer and fuzz
// builds) stops the process with a message when another thread uses what an owner guards, rather
// than let two threads corrupt it; other builds check nothing.
#pragma once

#if GEOMETRY_CHECKED
#include <thread>
#endif

class iGLOB_OwnerThread {
public:
    // Owned by the constructing thread.
    iGLOB_OwnerThread();

    void Check() const {
#if GEOMETRY_CHECKED
        if (std::this_thread::get_id() != m_owner) {
            Fail();
        }
#endif
    }

private:
#if GEOMETRY_CHECKED
    [[noreturn]] static void Fail();
    std::thread::id m_owner;
#endif
};
