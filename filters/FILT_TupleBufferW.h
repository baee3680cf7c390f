// Writes fixed-size groups of bytes (tuples) into a sequence of output buffers; a tuple that does
// not fit is written into a tuple of its own and copied out as room comes.
#pragma once

#include "FILT_FilterBuffer.h"

class FILT_TupleBufferW {
public:
    FILT_TupleBufferW();
    FILT_TupleBufferW(const FILT_TupleBufferW&) = delete;
    FILT_TupleBufferW& operator=(const FILT_TupleBufferW&) = delete;
    ~FILT_TupleBufferW();

    void Reset(unsigned int tupleSize);
    void Reset();

    // Called with the filter's output at the start of every ProcessBytes; copies out pending bytes.
    void AssignNextBuffer(FILT_FilterBuffer* buf);
    unsigned int ContigTuplesRemaining() const;
    unsigned char* PutPtr() const;
    void AddTuples(unsigned int n);
    bool UseSpanningTupleBuffer() const;

    FILT_FilterBuffer* m_buffer;
    unsigned char* m_spanTuple;
    unsigned int m_spanPending; // bytes of m_spanTuple still to be copied out
    unsigned int m_tupleSize;
    bool m_eodAfterFlush; // set by the owner after its last tuple
    bool m_stopped;       // nothing more may be written

private:
    unsigned int FlushPending();
};
