/*
 * Base of a finished stream's storage. Each storage gets a serial from a process-wide atomic
 * counter and stamps it on the reads it opens; CheckRead refuses a read with another serial or one
 * that is closed. The base also keeps the decoded length, recorded only once, and an optional
 * owned copy of a message dispatcher that broadcasts go to.
 */
#include "iGLOB_StreamData_Impl.h"

#include "GLIB_Exception.h"
#include "GLIB_MessageDispatcher.h"
#include "GLIB_New.h"
#include "GLOB_Object.h"
#include "iGLOB_StreamLimits.h"
#include "iGLOB_StreamReadStateCore.h"

#include <atomic>

namespace {
// Atomic, so storages made at the same time still get distinct serials, starting at 1.
uint64_t NextSerial() {
    static std::atomic<uint64_t> last(0);
    return ++last;
}
} // namespace

iGLOB_StreamData_Impl::iGLOB_StreamData_Impl()
    : m_decodedLengthKnown(false), m_decodedLength(0), m_dispatcher(nullptr),
      m_serial(NextSerial()) {}

iGLOB_StreamData_Impl::~iGLOB_StreamData_Impl() {
    delete m_dispatcher;
}

void iGLOB_StreamData_Impl::SetDecodedLength(uint32_t length) {
    if (!m_decodedLengthKnown) {
        m_decodedLength = length;
        m_decodedLengthKnown = true;
    }
}

void iGLOB_StreamData_Impl::SetDispatcher(const GLIB_MessageDispatcher& dispatcher) {
    // The copy is made before the old one is deleted, so a failed allocation leaves the old
    // dispatcher in place.
    GLIB_MessageDispatcher* copy =
        new (__LINE__, "iGLOB_StreamData_Impl") GLIB_MessageDispatcher(dispatcher);
    delete m_dispatcher;
    m_dispatcher = copy;
}

void iGLOB_StreamData_Impl::BroadcastMessage(const GLIB_Message& message) {
    // Without a dispatcher, broadcasts are dropped.
    if (m_dispatcher != nullptr) {
        m_dispatcher->BroadcastMessage(message);
    }
}

void iGLOB_StreamData_Impl::CheckRead(const iGLOB_StreamReadStateCore* state) const {
    const char* refusal = nullptr;
    // A new read state holds serial 0, which no storage has, so a read that was never adopted
    // fails as another stream's.
    if (state == nullptr || state->StorageSerial() != m_serial) {
        refusal = "The stream read belongs to another stream.";
    } else if (!state->IsOpen()) {
        refusal = "The stream read is closed.";
    } else {
        return;
    }
    throw GLIB_Exception(GLOB_ErrStreamState, refusal, "iGLOB_StreamData_Impl", __LINE__);
}

void iGLOB_StreamData_Impl::AdoptRead(iGLOB_StreamReadStateCore* state) const {
    state->MarkOpenedBy(m_serial);
}

void iGLOB_StreamData_Impl::PrepareRead(iGLOB_StreamReadStateCore* state, GLOB_StreamReadMode mode,
                                        const GLOB_Object& filterSpec,
                                        const GLOB_Object& decodeParams) {
    // Only a decoded read takes the filter description; a raw read decodes nothing.
    if (mode == GLOB_StreamReadDecoded) {
        state->SetFilterDesc(filterSpec, decodeParams);
    }
    // With a Null filter spec the raw bytes are the decoded ones, so Length() is recorded, unless
    // a length was already set.
    if (filterSpec.GetObjType() == GLOB_Object::Null) {
        SetDecodedLength(Length());
    }
}
