// The object model runs on one thread: its documents, objects and the process-wide memory document
// are plain data without locks. A checked build of the library (GEOMETRY_CHECKED, set by the
// sanitizer and fuzz builds) stops the process with a message when another thread uses what an
// owner guards, rather than let two threads corrupt it; other builds check nothing. The layout and
// the inline check are the same in every build, so code compiled with the other setting than the
// library still reads and writes the right members.
#pragma once

#include <thread>

class iGLOB_OwnerThread {
public:
    // Owned by the constructing thread; checking when the library is a checked build.
    iGLOB_OwnerThread();

    void Check() const {
        if (m_checking && std::this_thread::get_id() != m_owner) {
            Fail();
        }
    }

private:
    [[noreturn]] static void Fail();

    std::thread::id m_owner;
    bool m_checking;
};
