// The records that a record's payload holds.
#pragma once

#include "iGLOB_MemArray.h"
#include "iGLOB_MemDict.h"
#include "iGLOB_MemoryObject.h"
#include "iGLOB_Stream.h"

// Calls visit with each record that the record's payload holds, once per hold.
template <class Visit>
void iGLOB_ForEachHeld(const iGLOB_MemoryObject::MemoryObject* record, Visit visit) {
    // Handles for which RecordOf gives no record are skipped, so only values backed by a record
    // count as holds.
    const auto visitHandle = [&visit](const GLOB_Object::Handle& handle) {
        if (iGLOB_MemoryObject::MemoryObject* held = iGLOB_MemoryObject::RecordOf(handle)) {
            visit(held);
        }
    };
    const iGLOB_MemoryObject::MemoryObject::Value& value = record->m_value;
    // Arrays and dictionaries hold each element's record, with a dictionary's gaps skipped. A
    // stream holds only its dictionary's record. Every other type holds nothing.
    switch (record->m_type) {
    case GLOB_Object::Array:
        if (value.m_array != nullptr) {
            value.m_array->ForEachValue(visitHandle);
        }
        break;
    case GLOB_Object::Dict:
        if (value.m_dict != nullptr) {
            value.m_dict->ForEachValue(visitHandle);
        }
        break;
    case GLOB_Object::Stream:
        if (value.m_stream != nullptr) {
            visitHandle(value.m_stream->Dict());
        }
        break;
    default:
        break;
    }
}
