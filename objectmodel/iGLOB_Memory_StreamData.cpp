/*
 * Clones the caller's data with the forced flag and routes its events to the document's
 * dispatcher.
 */
#include "iGLOB_Memory_StreamData.h"

iGLOB_Memory_StreamData::iGLOB_Memory_StreamData(const GLOB_StreamData& data,
                                                 const GLIB_MessageDispatcher& document)
    : GLOB_StreamData(data.Clone(true)) {
    SetDocumentDispatcher(document);
}
