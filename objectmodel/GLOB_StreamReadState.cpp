/*
 * A copyable handle on one open read. A default handle has a null core, and its queries return
 * false or zero instead of dereferencing it. Copies share the core, and the last copy deletes it.
 */
#include "GLOB_StreamReadState.h"

#include "iGLOB_StreamReadStateCore.h"

GLOB_StreamReadState::GLOB_StreamReadState() : m_core(nullptr) {}

GLOB_StreamReadState::GLOB_StreamReadState(iGLOB_StreamReadStateCore* core) : m_core(core) {}

GLOB_StreamReadState::GLOB_StreamReadState(const GLOB_StreamReadState& other) = default;

GLOB_StreamReadState& GLOB_StreamReadState::operator=(const GLOB_StreamReadState& other) = default;

GLOB_StreamReadState::~GLOB_StreamReadState() = default;

bool GLOB_StreamReadState::HasFilterDesc() const {
    // An empty handle counts as having no filter description.
    return !m_core.IsNull() && m_core->HasFilterDesc();
}

uint32_t GLOB_StreamReadState::BytesRead() const {
    // An empty handle reports zero bytes read, just as FilteredBytesRead does.
    return m_core.IsNull() ? 0 : m_core->BytesRead();
}

uint32_t GLOB_StreamReadState::FilteredBytesRead() const {
    return m_core.IsNull() ? 0 : m_core->FilteredBytesRead();
}
