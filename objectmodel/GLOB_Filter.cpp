/*
 * Builds filter chains from a stream's Filter and DecodeParms entries. GLOB_MakeFilterChain turns
 * Filter into an array of names and DecodeParms into an array with at least one dictionary per
 * name. New arrays and dictionaries are made in the process-wide memory document. It then calls
 * GLOB_AppendFilter once per name with the chain built so far. The ASCII85, ASCIIHex and RunLength
 * filters are made here, and the CCITTFax, DCT and Flate ones by appenders that also read the
 * parameters. An auto pointer holds the chain across each step, so a throw deletes what was built.
 * Every error leaves through iGLOB_FilterError as a GLIB_Exception.
 */
#include "GLOB_Filter.h"

#include "FILT_ASCII85Decode.h"
#include "FILT_ASCII85Encode.h"
#include "FILT_ASCIIHexDecode.h"
#include "FILT_ASCIIHexEncode.h"
#include "FILT_RunLengthDecode.h"
#include "FILT_RunLengthEncode.h"
#include "FILT_Utils.h"
#include "GLIB_Exception.h"
#include "GLIB_New.h"
#include "GLOB_Doc.h"
#include "GLOB_Keys.h"
#include "GLOB_Object.h"
#include "GLOB_ObjectFactory.h"
#include "TMPL_AutoPtr.h"
#include "iGLOB_FilterAppenders.h"

static GLOB_ObjectFactoryInit GLOB_ObjectFactoryInitInst;

namespace {
const uint32_t kUnrecognizedFilter = 1151006;
const uint32_t kFilterNotName = 1151009;

const char* TypeWord(const GLOB_Object& object) {
    return GLOB_Object::GetTypeAsString(object.GetObjType());
}

bool IsNull(const GLOB_Object& object) {
    return object.GetObjType() == GLOB_Object::Null;
}

// Two objects share a document when their handles point to the same implementation.
bool InMemoryDoc(const GLOB_Object& object) {
    return object.Doc().Impl() == GLOB_ObjectFactory::Doc().Impl();
}

// The object as an entry of the memory document (copied there when it belongs elsewhere).
GLOB_Object ForMemoryDoc(const GLOB_Object& object) {
    // COPY_ALL brings indirect objects along too, since the result goes into an array of the
    // memory document.
    return InMemoryDoc(object) ? object
                               : GLOB_ObjectFactory::Doc().Copy(object, GLOB_Doc::COPY_ALL);
}

// A single name is wrapped in a new one-entry array. An array is checked entry by entry and
// returned as it is. Anything else throws 1151009; null never reaches here because
// GLOB_MakeFilterChain returns first.
GLOB_Object FilterNames(const GLOB_Object& filterSpec) {
    switch (filterSpec.GetObjType()) {
    case GLOB_Object::Name: {
        GLOB_Object names = GLOB_ObjectFactory::Doc().NewArray(1, GLOB_Object::INDIRECT);
        names.Insert(0, ForMemoryDoc(filterSpec));
        return names;
    }
    case GLOB_Object::Array:
        for (unsigned int i = 0; i < filterSpec.Length(); ++i) {
            const GLOB_Object entry = filterSpec.Get(i);
            if (entry.GetObjType() != GLOB_Object::Name) {
                GLIB_OStringStream text;
                text << "Filters must be specified as names. Filter " << i << " was a "
                     << TypeWord(entry);
                iGLOB_FilterError(GLOB_ErrFilterParams, text, __LINE__);
            }
        }
        return filterSpec;
    default: {
        GLIB_OStringStream text;
        text << "Filter specification must be a name or an array of names; found "
             << TypeWord(filterSpec);
        // iGLOB_FilterError always throws, so control never leaves the default case.
        iGLOB_FilterError(kFilterNotName, text, __LINE__);
    }
    }
}

GLOB_Object NewEmptyDict() {
    return GLOB_ObjectFactory::Doc().NewDict(0, GLOB_Object::INDIRECT);
}

// A new empty dictionary fit to be put into the array's document.
GLOB_Object EmptyDictFor(const GLOB_Object& array) {
    // The dictionary is made in the memory document and copied into the array's document when the
    // array lives elsewhere.
    const GLOB_Object dict = NewEmptyDict();
    return InMemoryDoc(array) ? dict : array.Doc().Copy(dict, GLOB_Doc::COPY_ALL);
}

// The parameter entry as an array with at least count dictionaries.
GLOB_Object FilterParams(const GLOB_Object& decodeParams, unsigned int count) {
    // A dictionary becomes the first entry of a new array, null gives a new empty array, and an
    // array is used as it is, so the loop below extends and changes that same array. With count 3,
    // [null, <</K 1>>] becomes [<<>>, <</K 1>>, <<>>]. Entries past count are not checked.
    GLOB_Object params;
    switch (decodeParams.GetObjType()) {
    case GLOB_Object::Dict:
        params = GLOB_ObjectFactory::Doc().NewArray(count, GLOB_Object::INDIRECT);
        params.Insert(0, ForMemoryDoc(decodeParams));
        break;
    case GLOB_Object::Array:
        params = decodeParams;
        break;
    case GLOB_Object::Null:
        params = GLOB_ObjectFactory::Doc().NewArray(count, GLOB_Object::INDIRECT);
        break;
    default: {
        GLIB_OStringStream text;
        text << "Filter parameters must be a dict or an array of dicts; found "
             << TypeWord(decodeParams);
        iGLOB_FilterError(GLOB_ErrFilterParams, text, __LINE__);
    }
    }
    for (unsigned int i = 0; i < count; ++i) {
        if (i >= params.Length()) {
            // Appends at the end, so the array grows to count entries.
            params.Insert(params.Length(), EmptyDictFor(params));
            continue;
        }
        const GLOB_Object entry = params.Get(i);
        if (IsNull(entry)) {
            params.Put(i, EmptyDictFor(params));
        } else if (entry.GetObjType() != GLOB_Object::Dict) {
            GLIB_OStringStream text;
            text << "Filter parameters must be specified as dictionaries. Filter " << i << " was a "
                 << TypeWord(entry);
            iGLOB_FilterError(GLOB_ErrFilterParams, text, __LINE__);
        }
    }
    return params;
}

// Encoders break their output into lines of lineLength characters ended by a carriage return.
FILT_LineEncoder* LineEncoder(FILT_LineEncoder* encoder, unsigned int lineLength) {
    encoder->SetLineLength(lineLength);
    encoder->SetEOL("\r");
    return encoder;
}
} // namespace

void iGLOB_FilterError(uint32_t code, const GLIB_OStringStream& text, int line) {
    throw GLIB_Exception(code, text.str().c_str(), "GLOB_Filter", line);
}

FILT_Filter* iGLOB_Concat(FILT_Filter* chain, FILT_Filter* filter) {
    return FILT_ConcatFilters(chain, filter);
}

// held owns the incoming chain, so an unrecognized name or a throwing allocation deletes it. Each
// branch releases it into the concatenation or the appender, which then owns it. The ASCII85
// encoder writes 64-character lines and the ASCIIHex encoder 32-character lines.
FILT_Filter* GLOB_AppendFilter(FILT_Filter* chain, const GLOB_Name& filterName,
                               const GLOB_Object& params, GLOB_FilterType type) {
    const bool decode = type == GLOB_FilterDecode;
    TMPL_AutoPtr<FILT_Filter> held(chain);
    const char* file = "GLOB_Filter";
    if (filterName == GLOB_KeyFilterASCII85Decode) {
        FILT_Filter* filter =
            decode ? static_cast<FILT_Filter*>(new (__LINE__, file) FILT_ASCII85Decode)
                   : LineEncoder(new (__LINE__, file) FILT_ASCII85Encode, 64);
        return iGLOB_Concat(held.Release(), filter);
    }
    if (filterName == GLOB_KeyFilterASCIIHexDecode) {
        FILT_Filter* filter =
            decode ? static_cast<FILT_Filter*>(new (__LINE__, file) FILT_ASCIIHexDecode)
                   : LineEncoder(new (__LINE__, file) FILT_ASCIIHexEncode, 32);
        return iGLOB_Concat(held.Release(), filter);
    }
    if (filterName == GLOB_KeyFilterRunLengthDecode) {
        FILT_Filter* filter =
            decode ? static_cast<FILT_Filter*>(new (__LINE__, file) FILT_RunLengthDecode)
                   : new (__LINE__, file) FILT_RunLengthEncode;
        return iGLOB_Concat(held.Release(), filter);
    }
    if (filterName == GLOB_KeyFilterCCITTFaxDecode) {
        return decode ? iGLOB_AppendCCITTFaxDecode(params, held.Release())
                      : iGLOB_AppendCCITTFaxEncode(params, held.Release());
    }
    if (filterName == GLOB_KeyFilterDCTDecode) {
        return decode ? iGLOB_AppendDCTDecode(params, held.Release())
                      : iGLOB_AppendDCTEncode(params, held.Release());
    }
    if (filterName == GLOB_KeyFilterFlateDecode) {
        return decode ? iGLOB_AppendFlateDecode(params, held.Release())
                      : iGLOB_AppendFlateEncode(params, held.Release());
    }
    GLIB_OStringStream text;
    text << "Unrecognized filter: " << filterName;
    // The throw leaves held to delete the chain built so far.
    iGLOB_FilterError(kUnrecognizedFilter, text, __LINE__);
}

FILT_Filter* GLOB_MakeFilterChain(const GLOB_Object& filterSpec, const GLOB_Object& decodeParams,
                                  GLOB_FilterType type) {
    if (IsNull(filterSpec)) {
        return nullptr;
    }
    const GLOB_Object names = FilterNames(filterSpec);
    const unsigned int count = names.Length();
    const GLOB_Object params = FilterParams(decodeParams, count);
    TMPL_AutoPtr<FILT_Filter> chain;
    for (unsigned int k = 0; k < count; ++k) {
        // Decoding takes the names in order; encoding takes them in reverse. For [/ASCII85Decode
        // /FlateDecode], encoding compresses first and encodes ASCII85 second, which decoding in
        // entry order undoes.
        const unsigned int j = type == GLOB_FilterDecode ? k : count - 1 - k;
        // Release hands the chain to GLOB_AppendFilter, which deletes it on failure; Reset takes
        // the longer chain back so a later throw still frees it.
        chain.Reset(GLOB_AppendFilter(chain.Release(), names.Get(j).AsName(), params.Get(j), type));
    }
    return chain.Release();
}
