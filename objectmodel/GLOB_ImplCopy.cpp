/*
 * Copies an object deeply into this document. Copy starts a CopyRun, and CopyAndFill drives it:
 * CopyCore makes each copy, and direct containers are filled at once through CopyContents and
 * CopyDictCore. Indirect containers are made empty, recorded in the run's map from source
 * identifier to copy, and queued to be filled after the first pass. The map makes an indirect
 * object reached twice be copied once, and the run's direct set ends cycles through direct
 * containers.
 */
#include "GLOB_Impl.h"

#include "GLIB_LogMessage.h"
#include "GLIB_New.h"
#include "GLOB_StreamData.h"
#include "iGLOB_Nesting.h"

// Identity key: the document together with the identifier for an indirect object, or the handle
// for a direct one; the unused part stays default.
GLOB_Impl::ObjectKey::ObjectKey(const GLOB_Object& object)
    : m_id(), m_impl(object.Impl()), m_handle() {
    if (object.IsObjIndirect()) {
        m_id = object.ObjectIdentifier();
    } else {
        m_handle = object.GetHandle();
    }
}

GLOB_Object GLOB_Impl::Copy(const GLOB_Object& object, GLOB_Doc::CopyMode mode) {
    // The caller's mode holds only for objects of this document; a source from another document is
    // always copied in full.
    CopyRun run(object.Doc().Impl() == this ? mode : GLOB_Doc::COPY_ALL);
    return CopyAndFill(object, run);
}

GLOB_Object GLOB_Impl::Copy(const GLOB_Object& object, const CopyMap& known,
                            GLOB_Doc::CopyMode mode) {
    CopyRun run(object.Doc().Impl() == this ? mode : GLOB_Doc::COPY_ALL);
    // The run starts from a copy of the caller's map, so identifiers already in it resolve to the
    // given objects instead of being copied, and the caller's map is left unchanged.
    run.m_map.Reset(new (__LINE__, "GLOB_Impl") CopyMap(known));
    return CopyAndFill(object, run);
}

GLOB_Object GLOB_Impl::CopyAndFill(const GLOB_Object& object, CopyRun& run) {
    GLOB_Object result;
    CopyCore(&result, object, run);
    // The queued copy refers to the object the first pass returned or placed in a parent, so
    // filling it fills the result. Filling can queue more objects, which this loop handles too.
    while (!run.m_pending.empty()) {
        const GLOB_Object source = run.m_pending.front().first;
        GLOB_Object copy = run.m_pending.front().second;
        run.m_pending.pop_front();
        CopyContents(&copy, source, run);
    }
    return result;
}

void GLOB_Impl::CopyCore(GLOB_Object* result, const GLOB_Object& source, CopyRun& run) {
    const bool recording = source.IsObjIndirect();
    if (recording) {
        // Keeping indirect objects returns the source itself; Copy allows this mode only for
        // sources of this document.
        if (run.m_mode == GLOB_Doc::COPY_KEEP_INDIRECT) {
            *result = source;
            return;
        }
        // An identifier copied earlier in this run, or given in the known map, reuses that copy,
        // so shared indirect objects stay shared.
        if (CopyFindIndirect(source, run.m_map, result)) {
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
    case GLOB_Object::Dict:
    case GLOB_Object::Stream: {
        // A direct container already being copied is part of a cycle: its copy closes it.
        const ObjectKey key(source);
        // Only direct sources are looked up in m_direct; indirect ones were already looked up in
        // the map above.
        if (!recording) {
            const auto found = run.m_direct.find(key);
            if (found != run.m_direct.end()) {
                *result = found->second;
                return;
            }
        }
        if (type == GLOB_Object::Array) {
            *result = NewArray(source.Length(), directMode);
        } else if (type == GLOB_Object::Dict) {
            *result = NewDict(0, directMode);
        } else {
            // The stream is recorded before its dictionary is filled, so a dictionary that
            // refers back to its stream ends at the copy.
            *result = NewStream(source.StreamData(), NewDict(0, GLOB_Object::DIRECT));
        }
        if (recording) {
            // Filled later, so that a chain of indirect objects takes no stack.
            CopyAddIndirect(source, *result, run.m_map);
            run.m_pending.emplace_back(source, *result);
            return;
        }
        // The key stays in m_direct only while the contents are copied, so only a container on the
        // current path counts as a cycle; a direct container reached twice by separate paths is
        // copied twice.
        run.m_direct.emplace(key, *result);
        CopyContents(result, source, run);
        run.m_direct.erase(key);
        return;
    }
    default:
        // An unknown type is logged and copied as Null rather than stopping the copy.
        GLIB_LogMessage::Log(GLIB_WARNING, "GLOB_Impl::Copy encountered unknown Object type",
                             "GLOB_Impl", __LINE__);
        *result = NewNull();
        break;
    }
    // Indirect scalars are recorded so that a later reference to the same identifier reuses this
    // copy.
    if (recording) {
        CopyAddIndirect(source, *result, run.m_map);
    }
}

void GLOB_Impl::CopyContents(GLOB_Object* result, const GLOB_Object& source, CopyRun& run) {
    const iGLOB_Nesting level("GLOB_Impl", __LINE__);
    const GLOB_Object::ObjectType type = source.GetObjType();
    if (type == GLOB_Object::Array) {
        const unsigned int length = source.Length();
        for (unsigned int index = 0; index < length; ++index) {
            GLOB_Object element;
            CopyCore(&element, source.Get(index), run);
            // A copy that belongs to another document, such as one taken from the known map, is
            // copied again in full by a separate run.
            if (element.Impl() != this) {
                element = Copy(element, GLOB_Doc::COPY_ALL);
            }
            result->Put(index, element);
        }
    } else if (type == GLOB_Object::Dict) {
        CopyDictCore(result, source, run);
    } else {
        GLOB_Object dict = result->StreamDict();
        CopyDictCore(&dict, source.StreamDict(), run);
    }
}

void GLOB_Impl::CopyDictCore(GLOB_Object* result, const GLOB_Object& source, CopyRun& run) {
    // A Null source dictionary leaves the result empty.
    if (source.GetObjType() == GLOB_Object::Null) {
        return;
    }
    GLOB_KeyValueVector entries;
    source.GetKeyValues(&entries, GLOB_Object::UNSORTED);
    for (const auto& entry : entries) {
        GLOB_Object copy;
        CopyCore(&copy, entry.second, run);
        if (copy.Impl() != this) {
            copy = Copy(copy, GLOB_Doc::COPY_ALL);
        }
        result->Put(entry.first, copy);
    }
}

bool GLOB_Impl::CopyFindIndirect(const GLOB_Object& source, const TMPL_AutoPtr<CopyMap>& map,
                                 GLOB_Object* result) const {
    // No map yet means nothing indirect has been recorded, so nothing can be found.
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
        // The map is made on the first record.
        map.Reset(new (__LINE__, "GLOB_Impl") CopyMap());
    }
    (*map)[source.ObjectIdentifier()] = copy;
}
