// The data of a memory document's stream: a forced clone of the caller's data whose storage tells
// the document's observers of its events.
#pragma once

#include "GLIB_MessageDispatcher.h"
#include "GLOB_StreamData.h"

class iGLOB_Memory_StreamData : public GLOB_StreamData {
public:
    iGLOB_Memory_StreamData(const GLOB_StreamData& data, const GLIB_MessageDispatcher& document);
};
