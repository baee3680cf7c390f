// A stream's payload: its dictionary's handle, holding one count on it, and its data.
#pragma once

#include "GLOB_Object.h"
#include "GLOB_StreamData.h"

class iGLOB_Stream {
public:
    iGLOB_Stream(const GLOB_StreamData& data, const GLOB_Object::Handle& dict);
    ~iGLOB_Stream();
    iGLOB_Stream(const iGLOB_Stream&) = delete;
    iGLOB_Stream& operator=(const iGLOB_Stream&) = delete;

    GLOB_StreamData StreamData() const { return m_data; }
    const GLOB_Object::Handle& Dict() const { return m_dict; }

private:
    GLOB_Object::Handle m_dict;
    GLOB_StreamData m_data;
};
