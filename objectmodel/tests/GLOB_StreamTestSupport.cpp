/*
 * Helpers that build direct objects in the object factory's process-wide document, for use as
 * filters and decode parameters. A whole stream is written in fixed-size chunks and then finished,
 * and read back whole through Open, Read and Close. WriteImagePdf puts an image XObject dictionary
 * around WritePdfWithStream and names object 4 as Im0 in the page resources. CaughtFrom turns a
 * GLIB_Exception into the code and narrow message that CatchError reports.
 */
#include "GLOB_StreamTestSupport.h"

#include "FILT_FilterBuffer.h"
#include "GLIB_Exception.h"
#include "GLOB_Doc.h"
#include "GLOB_Impl.h"
#include "GLOB_ObjectFactory.h"

#include <algorithm>
#include <cstring>

namespace {
GLOB_Impl& MemoryDoc() {
    return *GLOB_ObjectFactory::Doc().Impl();
}
} // namespace

GLOB_Object NameObject(const char* text) {
    // Every helper here creates DIRECT objects in the process-wide document.
    return MemoryDoc().NewName(GLOB_Name(text), GLOB_Object::DIRECT);
}

GLOB_Object IntObject(int value) {
    return MemoryDoc().NewInteger(value, GLOB_Object::DIRECT);
}

GLOB_Object RealObject(double value) {
    return MemoryDoc().NewReal(value, GLOB_Object::DIRECT);
}

GLOB_Object BoolObject(bool value) {
    return MemoryDoc().NewBoolean(value, GLOB_Object::DIRECT);
}

GLOB_Object StringObject(const std::string& bytes) {
    return MemoryDoc().NewString(bytes, GLOB_Object::DIRECT);
}

GLOB_Object ArrayObject(std::initializer_list<GLOB_Object> entries) {
    GLOB_Object array =
        MemoryDoc().NewArray(static_cast<unsigned int>(entries.size()), GLOB_Object::DIRECT);
    for (const GLOB_Object& entry : entries) {
        // Inserting at the current length appends, so entries keep their order.
        array.Insert(array.Length(), entry);
    }
    return array;
}

GLOB_Object DictObject(std::initializer_list<std::pair<const char*, GLOB_Object>> entries) {
    GLOB_Object dict = MemoryDoc().NewDict(0, GLOB_Object::DIRECT);
    for (const auto& entry : entries) {
        dict.Put(GLOB_Name(entry.first), entry.second);
    }
    return dict;
}

GLOB_StreamData WrittenStream(const GLOB_Object& filter, const GLOB_Object& parms,
                              GLOB_StreamWriteMode mode, const Bytes& data, size_t chunk) {
    GLOB_StreamData stream(filter, parms, mode);
    // For example, 2500 bytes with chunk 1000 are written as 1000, 1000 and 500. Empty data makes
    // no writes and only finishes the stream.
    for (size_t at = 0; at < data.size(); at += chunk) {
        const size_t n = std::min(chunk, data.size() - at);
        FILT_FilterBuffer buffer(static_cast<unsigned int>(n));
        std::memcpy(buffer.PutPtr(), data.data() + at, n);
        // Produce marks the n copied bytes as available to the stream.
        buffer.Produce(static_cast<unsigned int>(n));
        stream.Write(buffer);
    }
    stream.FinishWriting();
    return stream;
}

Bytes ReadToEnd(GLOB_StreamData& stream, GLOB_StreamReadState& state) {
    Bytes bytes;
    for (;;) {
        FILT_FilterBuffer& buffer = stream.Read(state);
        // End is checked before copying, so the final empty buffer ends the loop.
        if (buffer.IsAtEnd()) {
            return bytes;
        }
        bytes.insert(bytes.end(), buffer.GetPtr(), buffer.GetPtr() + buffer.DataAvailable());
        // Consuming the bytes lets the next Read refill the buffer.
        buffer.Consume(buffer.DataAvailable());
    }
}

Bytes ReadStream(GLOB_StreamData& stream, GLOB_StreamReadMode mode) {
    GLOB_StreamReadState state = stream.Open(mode);
    Bytes bytes = ReadToEnd(stream, state);
    // The read is closed after it ends, so each call leaves the stream's open count where it found
    // it.
    stream.Close(state);
    return bytes;
}

CaughtError CaughtFrom(const GLIB_Exception& exception) {
    return {exception.code(), exception.NMessage()};
}

void WriteImagePdf(const std::string& path, const std::string& dictionaryEntries,
                   const Bytes& rawData) {
    // The resources name the image as Im0 at object 4, so callers can rely on that number.
    WritePdfWithStream(path, "/Type /XObject /Subtype /Image " + dictionaryEntries, rawData,
                       "/Resources << /XObject << /Im0 4 0 R >> >>");
}
