/*
 * Thin wrappers that forward each Core call to its entry in the host's table through
 * PDFL_GuardedHostCall, adding this file's name and the wrapper's line; arguments and results pass
 * through unchanged.
 */
#include "PDFL_CorCalls.h"

#include "PDFL_GuardedCall.h"

#include "HostTableGlobals.h"

namespace {

// Passed with __LINE__, so a failure names the wrapper that made the call.
const char* const kSourceFile = "PDFL_CorCalls";

// Fetches the typed function for a selector from gCoreHFT afresh on every call.
template <HostSelector Selector>
typename HostFunction<kHostTableCore, Selector>::Proc Entry() {
    return iPDFL_Entry<kHostTableCore, Selector>(gCoreHFT);
}

} // namespace

ASAtom PDFL_ASAtomFromString(const char* text) {
    return PDFL_GuardedHostCall(Entry<kSelASAtomFromString>(), kSourceFile, __LINE__, text);
}

const char* PDFL_ASAtomGetString(ASAtom atom) {
    return PDFL_GuardedHostCall(Entry<kSelASAtomGetString>(), kSourceFile, __LINE__, atom);
}

// The procedure goes to the host as an untyped pointer; nothing here checks its signature.
ASCallback PDFL_ASCallbackCreateWithExtensionID(ASExtension* extension, void* procedure) {
    return PDFL_GuardedHostCall(Entry<kSelASCallbackCreateWithExtensionID>(), kSourceFile, __LINE__,
                                extension, procedure);
}

void PDFL_ASCallbackDestroy(ASCallback callback) {
    PDFL_GuardedHostCall(Entry<kSelASCallbackDestroy>(), kSourceFile, __LINE__, callback);
}

HFT PDFL_ASExtensionMgrGetHFT(ASAtom tableName, uint32_t version) {
    return PDFL_GuardedHostCall(Entry<kSelASExtensionMgrGetHFT>(), kSourceFile, __LINE__, tableName,
                                version);
}

void* PDFL_ASGetConfiguration(ASAtom key) {
    return PDFL_GuardedHostCall(Entry<kSelASGetConfiguration>(), kSourceFile, __LINE__, key);
}

int32_t PDFL_ASExtensionGetFileName(ASExtension* extension, char* buffer, int32_t bufferSize) {
    return PDFL_GuardedHostCall(Entry<kSelASExtensionGetFileName>(), kSourceFile, __LINE__,
                                extension, buffer, bufferSize);
}
