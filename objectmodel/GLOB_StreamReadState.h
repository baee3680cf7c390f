// A handle on one open read of a stream; copies share the read, the last one deletes it.
#pragma once

#include "TMPL_NoLock.h"
#include "TMPL_ReferenceCountPointer.h"

#include <cstdint>

class iGLOB_StreamReadStateCore;

class GLOB_StreamReadState {
public:
    GLOB_StreamReadState();
    // Takes ownership of the read.
    explicit GLOB_StreamReadState(iGLOB_StreamReadStateCore* core);
    GLOB_StreamReadState(const GLOB_StreamReadState& other);
    GLOB_StreamReadState& operator=(const GLOB_StreamReadState& other);
    ~GLOB_StreamReadState();

    // A decoded read of a filtered stream.
    bool HasFilterDesc() const;
    // Raw bytes the read has taken from its buffers.
    uint32_t BytesRead() const;
    // Decoded bytes the read has taken from its buffers.
    uint32_t FilteredBytesRead() const;

    // The read itself; null when empty.
    iGLOB_StreamReadStateCore* Core() const { return m_core.operator->(); }

private:
    TMPL_ReferenceCountPointer<iGLOB_StreamReadStateCore, TMPL_NoLock> m_core;
};
