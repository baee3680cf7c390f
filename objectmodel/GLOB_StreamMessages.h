// The messages that announce a stream's life: made, written, finished, opened, read, closed.
#pragma once

#include "GLIB_Message.h"
#include "GLOB_StreamData.h"

#include <cstdint>

// The base of the messages a stream sends about itself. It holds a copy of the handle, which
// shares the stream's core, so a listener can act on the same stream.
class GLOB_StreamMessage : public GLIB_Message {
public:
    explicit GLOB_StreamMessage(const GLOB_StreamData& streamData) : m_streamData(streamData) {}

    // Because a handle copy is stored, the stream's core stays alive for as long as the message
    // does.
    GLOB_StreamData m_streamData;
};

class GLOB_NewStreamMessage : public GLOB_StreamMessage {
public:
    using GLOB_StreamMessage::GLOB_StreamMessage;
    GLIB_String AsString() const override;
};

class GLOB_StreamWriteMessage : public GLOB_StreamMessage {
public:
    GLOB_StreamWriteMessage(const GLOB_StreamData& streamData, uint32_t byteCount)
        : GLOB_StreamMessage(streamData), m_byteCount(byteCount) {}
    GLIB_String AsString() const override;

    // The number of unread bytes the buffer held just before the write consumed them.
    uint32_t m_byteCount;
};

class GLOB_StreamFinishWritingMessage : public GLOB_StreamMessage {
public:
    using GLOB_StreamMessage::GLOB_StreamMessage;
    GLIB_String AsString() const override;
};

class GLOB_StreamReadMessage : public GLOB_StreamMessage {
public:
    GLOB_StreamReadMessage(const GLOB_StreamData& streamData, uint32_t bytesRead)
        : GLOB_StreamMessage(streamData), m_bytesRead(bytesRead) {}
    GLIB_String AsString() const override;

    // The read's running total of raw bytes after this Read, taken from state.BytesRead().
    uint32_t m_bytesRead;
};

class GLOB_StreamCloseMessage : public GLOB_StreamMessage {
public:
    using GLOB_StreamMessage::GLOB_StreamMessage;
    GLIB_String AsString() const override;
};

// A stream was opened; broadcast on the stream's, the global and the document's dispatchers.
class GLOB_DocStreamOpenMessage : public GLIB_Message {
public:
    // This message derives from GLIB_Message directly rather than from GLOB_StreamMessage, and it
    // also offers its handle through StreamData().
    explicit GLOB_DocStreamOpenMessage(const GLOB_StreamData& streamData)
        : m_streamData(streamData) {}
    GLIB_String AsString() const override;
    const GLOB_StreamData& StreamData() const { return m_streamData; }

    GLOB_StreamData m_streamData;
};
