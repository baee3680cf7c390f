// Objects of the memory document for stream and chain tests, and whole-stream writes and reads.
#pragma once

#include "../../filters/tests/FILT_TestHarness.h"
#include "GLOB_Object.h"
#include "GLOB_StreamData.h"

#include <initializer_list>
#include <string>
#include <utility>

GLOB_Object NameObject(const char* text);
GLOB_Object IntObject(int value);
GLOB_Object RealObject(double value);
GLOB_Object BoolObject(bool value);
GLOB_Object StringObject(const std::string& bytes);
GLOB_Object ArrayObject(std::initializer_list<GLOB_Object> entries);
GLOB_Object DictObject(std::initializer_list<std::pair<const char*, GLOB_Object>> entries);

// A stream written with data in chunks of chunk bytes and finished.
GLOB_StreamData WrittenStream(const GLOB_Object& filter, const GLOB_Object& parms,
                              GLOB_StreamWriteMode mode, const Bytes& data, size_t chunk = 1000);
// One whole read, opened and closed.
Bytes ReadStream(GLOB_StreamData& stream, GLOB_StreamReadMode mode);
// The bytes of a read, without closing it.
Bytes ReadToEnd(GLOB_StreamData& stream, GLOB_StreamReadState& state);

// Runs the call; the GLIB_Exception's code and narrow message, or code 0 when none is thrown.
struct CaughtError {
    unsigned long code;
    std::string message;
};
template <class Call>
CaughtError CatchError(Call call);
CaughtError CaughtFrom(const class GLIB_Exception& exception);

template <class Call>
CaughtError CatchError(Call call) {
    try {
        call();
    } catch (const GLIB_Exception& exception) {
        return CaughtFrom(exception);
    }
    return {0, ""};
}

// Writes a one-page PDF whose page uses object 4, an image XObject with the given raw data and
// extra dictionary entries.
void WriteImagePdf(const std::string& path, const std::string& dictionaryEntries,
                   const Bytes& rawData);
