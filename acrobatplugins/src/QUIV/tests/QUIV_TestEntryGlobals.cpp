// What the plug-in's entry provides at load and these tests stand in for: the restore routine of
// the guarded wrappers' frames. The bound host tables are the framework's globals, which each
// fixture sets.
#include "PDFL_HostFrames.h"

#include <csetjmp>

extern "C" void RestorePlugInFrame(void* frame) {
    std::longjmp(*static_cast<std::jmp_buf*>(frame), 1);
}
