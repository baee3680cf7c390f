#include "GLOB_Impl.h"

#include "GLIB_LogMessage.h"
#include "GLIB_New.h"
#include "GLOB_StreamData.h"
#include "iGLOB_Nesting.h"

GLOB_Impl::ObjectKey::ObjectKey(const GLOB_Object& object)
    : m_id(), m_impl(object.Impl()), m_handle() {
    if (object.IsObjIndirect()) {
        m_id = object.ObjectIdentifier();
    } else {
        m_handle = object.GetHandle();
    }
}

bool GLOB_Impl::ObjectKey::operator<(const ObjectKey& other) const {
    if (m_impl != other.m_impl) {
        return std::less<const GLOB_Impl*>()(m_impl, other.m_impl);
    }
    if (m_id != other.m_id) {
        return m_id < other.m_id;
    }
    return m_handle < other.m_handle;
}

GLOB_Object GLOB_Impl::Copy(const GLOB_Object& object, GLOB_Doc::CopyMode mode) {
    TMPL_AutoPtr<CopyMap> map;
    DirectCopyMap direct;
    const GLOB_Doc::CopyMode used = object.Doc().Impl() == this ? mode : GLOB_Doc::COPY_ALL;
    GLOB_Object result;
    CopyCore(&result, object, map, used, direct);
    return result;
}

GLOB_Object GLOB_Impl::Copy(const GLOB_Object& object, const CopyMap& known,
                            GLOB_Doc::CopyMode mode) {
    TMPL_AutoPtr<CopyMap> map(new (__LINE__, "GLOB_Impl") CopyMap(known));
    DirectCopyMap direct;
    const GLOB_Doc::CopyMode used = object.Doc().Impl() == this ? mode : GLOB_Doc::COPY_ALL;
    GLOB_Object result;
    CopyCore(&result, object, map, used, direct);
    return result;
}

void GLOB_Impl::CopyCore(GLOB_Object* result, const GLOB_Object& source, TMPL_AutoPtr<CopyMap>& map,
                         GLOB_Doc::CopyMode mode, DirectCopyMap& direct) {
    const bool recording = source.IsObjIndirect();
    if (recording) {
        if (mode == GLOB_Doc::COPY_KEEP_INDIRECT) {
            *result = source;
            return;
        }
        if (CopyFindIndirect(source, map, result)) {
            return;
        }
    }
    const GLOB_Object::DirectMode directMode =
        recording ? GLOB_Object::INDIRECT : GLOB_Object::DIRECT;
    const GLOB_Object::ObjectType type = source.GetObjType();
    switch (type) {
    case GLOB_Object::Null:
        *result = NewNull();
        break;
    case GLOB_Object::Mark:
        *result = NewMark();
        break;
    case GLOB_Object::Boolean:
        *result = NewBoolean(source.AsBoolean(), directMode);
        break;
    case GLOB_Object::Integer:
        *result = NewInteger(source.AsInteger(), directMode);
        break;
    case GLOB_Object::Real:
        *result = NewReal(source.AsReal(), directMode);
        break;
    case GLOB_Object::Name:
        *result = NewName(source.AsName(), directMode);
        break;
    case GLOB_Object::String:
        *result = NewString(source.AsString(), directMode);
        break;
    case GLOB_Object::Array:
    case GLOB_Object::Dict: {
        const iGLOB_Nesting level("GLOB_Impl", __LINE__);
        // A direct container already being copied is part of a cycle: its copy closes it.
        const ObjectKey key(source);
        if (!recording) {
            const auto found = direct.find(key);
            if (found != direct.end()) {
                *result = found->second;
                return;
            }
        }
        if (type == GLOB_Object::Array) {
            *result = NewArray(source.Length(), directMode);
        } else {
            *result = NewDict(0, directMode);
        }
        if (recording) {
            CopyAddIndirect(source, *result, map);
        } else {
            direct.emplace(key, *result);
        }
        if (type == GLOB_Object::Array) {
            const unsigned int length = source.Length();
            for (unsigned int index = 0; index < length; ++index) {
                GLOB_Object element;
                CopyCore(&element, source.Get(index), map, mode, direct);
                if (element.Impl() != this) {
                    element = Copy(element, GLOB_Doc::COPY_ALL);
                }
                result->Put(index, element);
            }
        } else {
            CopyDictCore(result, source, map, mode, direct);
        }
        if (!recording) {
            direct.erase(key);
        }
        return;
    }
    case GLOB_Object::Stream: {
        const iGLOB_Nesting level("GLOB_Impl", __LINE__);
        // The stream is recorded before its dictionary is filled, so a dictionary that refers back
        // to its stream ends at the copy.
        GLOB_Object dict = NewDict(0, GLOB_Object::DIRECT);
        *result = NewStream(source.StreamData(), dict);
        if (recording) {
            CopyAddIndirect(source, *result, map);
        }
        CopyDictCore(&dict, source.StreamDict(), map, mode, direct);
        return;
    }
    default:
        GLIB_LogMessage::Log(GLIB_WARNING, "GLOB_Impl::Copy encountered unknown Object type",
                             "GLOB_Impl", __LINE__);
        *result = NewNull();
        break;
    }
    if (recording) {
        CopyAddIndirect(source, *result, map);
    }
}

void GLOB_Impl::CopyDictCore(GLOB_Object* result, const GLOB_Object& source,
                             TMPL_AutoPtr<CopyMap>& map, GLOB_Doc::CopyMode mode,
                             DirectCopyMap& direct) {
    if (source.GetObjType() == GLOB_Object::Null) {
        return;
    }
    GLOB_KeyValueVector entries;
    source.GetKeyValues(&entries, GLOB_Object::UNSORTED);
    for (const auto& entry : entries) {
        GLOB_Object copy;
        CopyCore(&copy, entry.second, map, mode, direct);
        if (copy.Impl() != this) {
            copy = Copy(copy, GLOB_Doc::COPY_ALL);
        }
        result->Put(entry.first, copy);
    }
}

bool GLOB_Impl::CopyFindIndirect(const GLOB_Object& source, const TMPL_AutoPtr<CopyMap>& map,
                                 GLOB_Object* result) const {
    if (map.IsNull()) {
        return false;
    }
    const auto found = map->find(source.ObjectIdentifier());
    if (found == map->end()) {
        return false;
    }
    *result = found->second;
    return true;
}

void GLOB_Impl::CopyAddIndirect(const GLOB_Object& source, const GLOB_Object& copy,
                                TMPL_AutoPtr<CopyMap>& map) const {
    if (map.IsNull()) {
        map.Reset(new (__LINE__, "GLOB_Impl") CopyMap());
    }
    (*map)[source.ObjectIdentifier()] = copy;
}
