/*
 * Thin wrappers that forward each Cos call to its entry in the host's Cos table through
 * PDFL_GuardedHostCall, adding this file's name and the wrapper's line. Each wrapper passes its
 * arguments on in order and returns the host's result as given; Cos object handles go by value.
 */
#include "PDFL_CosCalls.h"

#include "PDFL_GuardedCall.h"

#include "HostTableGlobals.h"

namespace {

// Passed with __LINE__, so a failure names the wrapper that made the call.
const char* const kSourceFile = "PDFL_CosCalls";

// Fetches the typed function for a selector from gCosHFT afresh on every call.
template <HostSelector Selector>
typename HostFunction<kHostTableCos, Selector>::Proc Entry() {
    return iPDFL_Entry<kHostTableCos, Selector>(gCosHFT);
}

} // namespace

int32_t PDFL_CosObjGetType(OPAQUE_64_BITS object) {
    return PDFL_GuardedHostCall(Entry<kSelCosObjGetType>(), kSourceFile, __LINE__, object);
}

CosDoc* PDFL_CosObjGetDoc(OPAQUE_64_BITS object) {
    return PDFL_GuardedHostCall(Entry<kSelCosObjGetDoc>(), kSourceFile, __LINE__, object);
}

// The flag and the value are forwarded as given; the value is 16.16 fixed, so 1.5 is passed as
// 98304.
OPAQUE_64_BITS PDFL_CosNewFixed(CosDoc* document, ASBool indirect, ASFixed value) {
    return PDFL_GuardedHostCall(Entry<kSelCosNewFixed>(), kSourceFile, __LINE__, document, indirect,
                                value);
}

OPAQUE_64_BITS PDFL_CosNewString(CosDoc* document, ASBool indirect, const char* text,
                                 int32_t length) {
    return PDFL_GuardedHostCall(Entry<kSelCosNewString>(), kSourceFile, __LINE__, document,
                                indirect, text, length);
}

// expectedEntries is forwarded as given, with no bounds applied here.
OPAQUE_64_BITS PDFL_CosNewArray(CosDoc* document, ASBool indirect, int32_t expectedEntries) {
    return PDFL_GuardedHostCall(Entry<kSelCosNewArray>(), kSourceFile, __LINE__, document, indirect,
                                expectedEntries);
}

OPAQUE_64_BITS PDFL_CosNewDict(CosDoc* document, ASBool indirect, int32_t expectedEntries) {
    return PDFL_GuardedHostCall(Entry<kSelCosNewDict>(), kSourceFile, __LINE__, document, indirect,
                                expectedEntries);
}

// No type check is made here; PDFL_CosObjGetType can be used first to learn the object's type.
int32_t PDFL_CosIntegerValue(OPAQUE_64_BITS object) {
    return PDFL_GuardedHostCall(Entry<kSelCosIntegerValue>(), kSourceFile, __LINE__, object);
}

ASFixed PDFL_CosFixedValue(OPAQUE_64_BITS object) {
    return PDFL_GuardedHostCall(Entry<kSelCosFixedValue>(), kSourceFile, __LINE__, object);
}

// The key is an ASAtom, such as one from PDFL_ASAtomFromString.
OPAQUE_64_BITS PDFL_CosDictGet(OPAQUE_64_BITS dictionary, ASAtom key) {
    return PDFL_GuardedHostCall(Entry<kSelCosDictGet>(), kSourceFile, __LINE__, dictionary, key);
}

void PDFL_CosDictPut(OPAQUE_64_BITS dictionary, ASAtom key, OPAQUE_64_BITS value) {
    PDFL_GuardedHostCall(Entry<kSelCosDictPut>(), kSourceFile, __LINE__, dictionary, key, value);
}

ASBool PDFL_CosDictKnown(OPAQUE_64_BITS dictionary, ASAtom key) {
    return PDFL_GuardedHostCall(Entry<kSelCosDictKnown>(), kSourceFile, __LINE__, dictionary, key);
}

// The index goes to the host unchecked; PDFL_CosArrayLength gives the length to test it against.
OPAQUE_64_BITS PDFL_CosArrayGet(OPAQUE_64_BITS array, int32_t index) {
    return PDFL_GuardedHostCall(Entry<kSelCosArrayGet>(), kSourceFile, __LINE__, array, index);
}

void PDFL_CosArrayPut(OPAQUE_64_BITS array, int32_t index, OPAQUE_64_BITS value) {
    PDFL_GuardedHostCall(Entry<kSelCosArrayPut>(), kSourceFile, __LINE__, array, index, value);
}

int32_t PDFL_CosArrayLength(OPAQUE_64_BITS array) {
    return PDFL_GuardedHostCall(Entry<kSelCosArrayLength>(), kSourceFile, __LINE__, array);
}

OPAQUE_64_BITS PDFL_CosDocGetRoot(CosDoc* document) {
    return PDFL_GuardedHostCall(Entry<kSelCosDocGetRoot>(), kSourceFile, __LINE__, document);
}
