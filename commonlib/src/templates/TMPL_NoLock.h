// Lock policy that does nothing: the count of a shared pointer is a plain integer.
#pragma once

class TMPL_NoLock {
public:
    static void Lock() {}
    static void Unlock() {}
};
