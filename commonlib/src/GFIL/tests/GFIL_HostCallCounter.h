// Counts the host file-system calls that the process makes while a counter lives: the calls are
// caught where the Mac stand-in meets the C library.
#pragma once

#include <map>
#include <string>

namespace gfil_test {

class HostCallCounter {
public:
    HostCallCounter();
    ~HostCallCounter();
    HostCallCounter(const HostCallCounter&) = delete;
    HostCallCounter& operator=(const HostCallCounter&) = delete;

    // Calls of that name ("stat", "lstat", "unlink", "rename", "opendir", "mkstemp"), and the
    // ones among them that failed ("unlink failed").
    int Count(const std::string& call) const;
    // Every counted call, failed ones included.
    int Total() const;
};

} // namespace gfil_test
