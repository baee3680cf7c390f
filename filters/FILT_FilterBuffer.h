// One block of memory with read and write positions, an end-of-data flag and the stream offset of
// its first byte, passed between filters.
#pragma once

#include <cstddef>

class FILT_FilterBuffer {
public:
    enum BufferOwner { BUFFER_BORROWED = 0, BUFFER_OWNED = 1 };

    explicit FILT_FilterBuffer(unsigned int size);
    FILT_FilterBuffer(unsigned char* data, unsigned int size, BufferOwner owner);
    // Copies share the memory and never own it.
    FILT_FilterBuffer(const FILT_FilterBuffer& other);
    FILT_FilterBuffer& operator=(const FILT_FilterBuffer& other);
    ~FILT_FilterBuffer();

    void ReleaseBuffer();
    // Takes data (or, when it is null and size > 0, allocates size bytes and owns them) and
    // empties.
    void SetBuffer(unsigned char* data, unsigned int size, BufferOwner owner);
    // Read and write positions back to the start; the base offset advances by what was read.
    void Empty();
    void EmptyNoReset();

    unsigned int CopyInto(FILT_FilterBuffer& dst);
    unsigned int CopyFrom(FILT_FilterBuffer& src);

    void SeekG(unsigned int offset);
    void SeekP(unsigned int offset);
    // Moves the readable bytes by n positions; every byte keeps its stream offset.
    void ShiftData(int n);

    unsigned int DataAvailable() const { return static_cast<unsigned int>(m_put - m_get); }
    unsigned int SpaceRemaining() const { return static_cast<unsigned int>(m_end - m_put); }
    unsigned int Capacity() const { return static_cast<unsigned int>(m_end - m_start); }
    unsigned char* GetPtr() const { return m_get; }
    unsigned char* PutPtr() const { return m_put; }
    void Consume(unsigned int n) {
        m_get += n;
        m_consumed += n;
        m_produced = 0;
    }
    void Produce(unsigned int n) {
        m_put += n;
        m_produced += n;
        m_consumed = 0;
    }
    bool IsEOD() const { return m_eod; }
    void SetEOD(bool eod) { m_eod = eod; }
    unsigned int GetOffset() const {
        return m_baseOffset + static_cast<unsigned int>(m_get - m_start);
    }
    // End of input: the producer is done and every byte has been read.
    bool IsAtEnd() const { return m_eod && m_get == m_put; }

    // Invariant: m_start <= m_get <= m_put <= m_end. Move the positions only with Consume and
    // Produce (or the operations above), so that the two counters stay true.
    unsigned char* m_start;
    unsigned int m_consumed;   // bytes read since the last write
    unsigned int m_produced;   // bytes written since the last read
    unsigned int m_baseOffset; // stream offset of m_start
    bool m_eod;
    unsigned char* m_end;
    unsigned char* m_get;
    unsigned char* m_put;
    BufferOwner m_owner;

private:
    void ShareFrom(const FILT_FilterBuffer& other);
    unsigned char* PositionOf(unsigned int offset) const;
};
