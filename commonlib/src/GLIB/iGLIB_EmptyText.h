// The text that a bounded copy into a buffer of no characters returns in place of the buffer.
#pragma once

template <typename Char>
Char* iGLIB_EmptyText() {
    static Char empty[1] = {0};
    return empty;
}
