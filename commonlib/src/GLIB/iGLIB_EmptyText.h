// The text that a bounded copy into a buffer of no characters returns in place of the buffer:
// one per thread, emptied each time it is handed out, so that nothing a caller wrote into it
// reaches the next caller.
#pragma once

template <typename Char>
Char* iGLIB_EmptyText() {
    thread_local Char empty[1];
    empty[0] = 0;
    return empty;
}
