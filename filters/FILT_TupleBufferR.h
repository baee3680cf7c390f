// Reads fixed-size groups of bytes (tuples) from a sequence of input buffers; a tuple that
// straddles two buffers is gathered in a tuple of its own.
#pragma once

#include "FILT_FilterBuffer.h"

class FILT_TupleBufferR {
public:
    FILT_TupleBufferR();
    FILT_TupleBufferR(const FILT_TupleBufferR&) = delete;
    FILT_TupleBufferR& operator=(const FILT_TupleBufferR&) = delete;
    ~FILT_TupleBufferR();

    void Reset(unsigned int tupleSize);
    void Reset();

    // Called with the filter's input at the start of every ProcessBytes.
    void AssignNextBuffer(FILT_FilterBuffer* buf);
    unsigned int ContigTuplesAvailable() const;
    const unsigned char* GetPtr() const;
    void RemoveTuples(unsigned int n);

    FILT_FilterBuffer* m_buffer;
    unsigned char* m_spanTuple;
    unsigned int m_spanCount; // bytes gathered in m_spanTuple
    unsigned int m_tupleSize;
    bool m_eodSeen;      // a buffer with end of data was assigned
    bool m_exhausted;    // no further tuple will be delivered
    bool m_allowPartial; // a short last tuple is delivered

private:
    bool SpanHoldsTuple() const;
    void EndCheck();
    void DropEmptyBuffer();
};
