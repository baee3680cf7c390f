/*
 * Each handle is the address of the bytes field of a heap MasterBlock. Because bytes is the
 * struct's first member, DisposeHandle and GetHandleSize can cast the handle straight back to the
 * block. Every call records its outcome in one shared error value, which MemError returns.
 */
#include "MacMemory.h"

#include <cstdlib>
#include <new>

namespace {

// A handle is the address of a master pointer; the block's size sits in front of its bytes.
struct MasterBlock {
    // Must stay the first member. The reinterpret_casts below rely on its address equalling the
    // MasterBlock's.
    Ptr bytes;
    SInt32 size;
};

OSErr& LastMemError() {
    static OSErr error = noErr;
    return error;
}

} // namespace

Handle NewHandle(SInt32 byteCount) {
    if (byteCount < 0) {
        LastMemError() = memFullErr;
        return nullptr;
    }
    auto* master = new (std::nothrow) MasterBlock{nullptr, byteCount};
    char* bytes =
        master ? static_cast<char*>(std::calloc(byteCount > 0 ? byteCount : 1, 1)) : nullptr;
    if (!bytes) {
        delete master;
        LastMemError() = memFullErr;
        return nullptr;
    }
    master->bytes = bytes;
    LastMemError() = noErr;
    return &master->bytes;
}

void DisposeHandle(Handle h) {
    if (!h) {
        LastMemError() = nilHandleErr;
        return;
    }
    // Valid only for handles returned by NewHandle.
    auto* master = reinterpret_cast<MasterBlock*>(h);
    std::free(master->bytes);
    delete master;
    LastMemError() = noErr;
}

SInt32 GetHandleSize(Handle h) {
    if (!h) {
        LastMemError() = nilHandleErr;
        return 0;
    }
    LastMemError() = noErr;
    return reinterpret_cast<MasterBlock*>(h)->size;
}

OSErr MemError() {
    return LastMemError();
}
