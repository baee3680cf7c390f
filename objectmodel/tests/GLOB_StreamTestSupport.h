// Objects of the memory document for stream and chain tests, and whole-stream writes and reads.
#pragma once

#include "../../filters/tests/FILT_TestHarness.h"
#include "GLIB_CallbackBase.h"
#include "GLIB_Exception.h"
#include "GLIB_MessageDispatcher.h"
#include "GLIB_MessageTarget.h"
#include "GLOB_Memory_Impl.h"
#include "GLOB_Object.h"
#include "GLOB_ObjectFactory.h"
#include "GLOB_StreamData.h"
#include "GLOB_StreamMessages.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// The process-wide memory document of the object factory.
inline GLOB_Memory_Impl& ProcessDoc() {
    return *static_cast<GLOB_Memory_Impl*>(GLOB_ObjectFactory::Doc().Impl());
}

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

// Records every stream message it hears as "where: message (count)".
class Recorder : public GLIB_CallbackBase {
public:
    Recorder(const char* where, GLIB_MessageTarget* target, std::vector<std::string>* log)
        : m_where(where), m_target(target), m_log(log) {}
    void AttachToDispatcher(const GLIB_MessageDispatcher& dispatcher) const override {
        m_target->AddDispatcher(dispatcher);
    }
    void DetachFromDispatcher(const GLIB_MessageDispatcher& dispatcher) const override {
        m_target->RemoveDispatcher(dispatcher);
    }
    bool AcceptsMessage(const GLIB_Message&) const override { return true; }
    void HandleMessage(const GLIB_Message& message) const override {
        std::string line = m_where + ": " + message.AsString();
        if (const auto* write = dynamic_cast<const GLOB_StreamWriteMessage*>(&message)) {
            line += " " + std::to_string(write->m_byteCount);
        }
        if (const auto* read = dynamic_cast<const GLOB_StreamReadMessage*>(&message)) {
            line += " " + std::to_string(read->m_bytesRead);
        }
        m_log->push_back(line);
    }
    bool RefersToTarget(const GLIB_MessageTarget* target) const override {
        return target == m_target;
    }

private:
    std::string m_where;
    GLIB_MessageTarget* m_target;
    std::vector<std::string>* m_log;
};
