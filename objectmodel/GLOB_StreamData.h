// The handle through which a PDF stream's contents are written and read. Copies share the
// stream's core and dispatcher; every step is announced as a message.
#pragma once

#include "GLIB_Observable.h"
#include "GLOB_StreamModes.h"
#include "GLOB_StreamReadState.h"
#include "TMPL_NoLock.h"
#include "TMPL_ReferenceCountPointer.h"

#include <cstdint>

class FILT_FilterBuffer;
class GLIB_MessageDispatcher;
class GLOB_Object;
class iGLOB_StreamDataCore;

class GLOB_StreamData : public GLIB_Observable {
public:
    // The process-wide dispatcher of new streams and openings.
    class Dispatcher : public GLIB_Observable {
    public:
        void BroadcastMessage(const GLIB_Message& message) const {
            m_dispatcher.BroadcastMessage(message);
        }
    };
    static Dispatcher sm_globalDispatcher;

    GLOB_StreamData(const GLOB_Object& filterSpec, const GLOB_Object& decodeParams,
                    GLOB_StreamWriteMode mode);
    GLOB_StreamData(const GLOB_StreamData& other);
    GLOB_StreamData& operator=(const GLOB_StreamData& other);
    ~GLOB_StreamData() override;

    // Consumes every unread byte of the buffer.
    void Write(FILT_FilterBuffer& buffer);
    void FinishWriting();

    // The operations below need a finished stream.
    GLOB_StreamReadState Open(GLOB_StreamReadMode mode);
    // The next buffer of the read; the read is at its end when the buffer is at end of data with
    // no unread bytes.
    FILT_FilterBuffer& Read(GLOB_StreamReadState& state);
    void Close(GLOB_StreamReadState& state);
    // Stored (raw) bytes.
    uint32_t Length() const;
    bool IsDecodedLengthKnown() const;
    uint32_t DecodedLength() const;
    bool IsReusable() const;
    // Whether both handles' stored bytes are the same bytes.
    bool IsSameStream(const GLOB_StreamData& other) const;
    // Fresh clones of the stored entries.
    void FilterDesc(GLOB_Object* filterSpec, GLOB_Object* decodeParams) const;
    // Unforced, a reusable stream gives a copy of this handle; otherwise a new stream with the
    // same raw bytes and filter description.
    GLOB_StreamData Clone(bool force) const;

protected:
    // The stream's openings are then also announced on the document's dispatcher.
    void SetDocumentDispatcher(const GLIB_MessageDispatcher& dispatcher);

private:
    void Broadcast(const GLIB_Message& message) const { m_dispatcher.BroadcastMessage(message); }

    TMPL_ReferenceCountPointer<iGLOB_StreamDataCore, TMPL_NoLock> m_core;
};
