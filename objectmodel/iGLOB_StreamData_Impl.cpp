#include "iGLOB_StreamData_Impl.h"

#include "GLIB_MessageDispatcher.h"
#include "GLIB_New.h"
#include "GLOB_Object.h"
#include "iGLOB_StreamReadStateCore.h"

iGLOB_StreamData_Impl::iGLOB_StreamData_Impl()
    : m_decodedLengthKnown(false), m_decodedLength(0), m_dispatcher(nullptr) {}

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
    GLIB_MessageDispatcher* copy =
        new (__LINE__, "iGLOB_StreamData_Impl") GLIB_MessageDispatcher(dispatcher);
    delete m_dispatcher;
    m_dispatcher = copy;
}

void iGLOB_StreamData_Impl::BroadcastMessage(const GLIB_Message& message) {
    if (m_dispatcher != nullptr) {
        m_dispatcher->BroadcastMessage(message);
    }
}

void iGLOB_StreamData_Impl::PrepareRead(iGLOB_StreamReadStateCore* state, GLOB_StreamReadMode mode,
                                        const GLOB_Object& filterSpec,
                                        const GLOB_Object& decodeParams) {
    if (mode == GLOB_StreamReadDecoded) {
        state->SetFilterDesc(filterSpec, decodeParams);
    }
    if (filterSpec.GetObjType() == GLOB_Object::Null) {
        SetDecodedLength(Length());
    }
}
