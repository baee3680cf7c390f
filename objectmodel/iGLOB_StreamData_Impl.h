// Where a finished stream's raw bytes lie (memory or a file), and the opening of reads on them.
#pragma once

#include "GLOB_StreamModes.h"

#include <cstdint>

class GLIB_Message;
class GLIB_MessageDispatcher;
class GLOB_Object;
class iGLOB_StreamReadStateCore;

class iGLOB_StreamData_Impl {
public:
    iGLOB_StreamData_Impl();
    iGLOB_StreamData_Impl(const iGLOB_StreamData_Impl&) = delete;
    iGLOB_StreamData_Impl& operator=(const iGLOB_StreamData_Impl&) = delete;
    virtual ~iGLOB_StreamData_Impl();

    virtual bool IsSameStream(const iGLOB_StreamData_Impl& other) const = 0;
    virtual uint32_t Offset() const = 0;
    virtual uint32_t Length() const = 0;
    virtual bool IsReusable() const = 0;
    virtual bool IsSeekable() const = 0;
    // A new read, owned by the caller. A Null filter entry records Length as the decoded length.
    virtual iGLOB_StreamReadStateCore* Open(GLOB_StreamReadMode mode, const GLOB_Object& filterSpec,
                                            const GLOB_Object& decodeParams) = 0;
    virtual void Reopen(iGLOB_StreamReadStateCore* state) = 0;
    virtual void Read(iGLOB_StreamReadStateCore* state) = 0;
    // Offsets past the end position the read at the end.
    virtual void SeekRaw(iGLOB_StreamReadStateCore* state, uint32_t offset) = 0;
    virtual void Close(iGLOB_StreamReadStateCore* state) = 0;

    bool IsDecodedLengthKnown() const { return m_decodedLengthKnown; }
    uint32_t DecodedLength() const { return m_decodedLength; }
    // Only the first recording counts.
    void SetDecodedLength(uint32_t length);
    void SetDispatcher(const GLIB_MessageDispatcher& dispatcher);
    void BroadcastMessage(const GLIB_Message& message);

    // Refuses (GLOB_ErrStreamState) a read that this storage did not open or that is closed.
    void CheckRead(const iGLOB_StreamReadStateCore* state) const;

protected:
    // Makes the new read this storage's, open.
    void AdoptRead(iGLOB_StreamReadStateCore* state) const;

    // The read state of the mode: the filter description for a decoded read.
    void PrepareRead(iGLOB_StreamReadStateCore* state, GLOB_StreamReadMode mode,
                     const GLOB_Object& filterSpec, const GLOB_Object& decodeParams);

private:
    bool m_decodedLengthKnown;
    uint32_t m_decodedLength;
    GLIB_MessageDispatcher* m_dispatcher;
    uint64_t m_serial; // unique in the process, so no later storage takes over an old read
};
