/*
 * Defines the named PDModel wrappers: each reads its slot from gPDModelHFT at call time and passes
 * it, with its arguments, to PDFL_GuardedHostCall, which gives the host-error handler this file's
 * name and the wrapper's own __LINE__. With a handler installed, a host error makes a wrapper
 * return a zeroed value: a null pointer, 0 or an all-zero Cos object.
 */
#include "PDFL_PDCalls.h"

#include "PDFL_GuardedCall.h"

#include "HostTableGlobals.h"

namespace {

// The same text as kSourceFile in PDFL_HostCallTable for this table, so named calls and
// selector-only calls report the same file.
const char* const kSourceFile = "PDFL_PDCalls";

template <HostSelector Selector>
typename HostFunction<kHostTablePDModel, Selector>::Proc Entry() {
    return iPDFL_Entry<kHostTablePDModel, Selector>(gPDModelHFT);
}

} // namespace

PDDoc* PDFL_PDDocOpen(ASPathNameRec* path, ASFileSysRec* fileSystem, PDDocAuthorizeProc authorize,
                      ASBool doRepair) {
    // __LINE__ is taken at this call, so moving the call changes the line that the handler
    // reports.
    return PDFL_GuardedHostCall(Entry<kSelPDDocOpen>(), kSourceFile, __LINE__, path, fileSystem,
                                authorize, doRepair);
}

CosDoc* PDFL_PDDocGetCosDoc(PDDoc* document) {
    return PDFL_GuardedHostCall(Entry<kSelPDDocGetCosDoc>(), kSourceFile, __LINE__, document);
}

int32_t PDFL_PDDocGetNumPages(PDDoc* document) {
    return PDFL_GuardedHostCall(Entry<kSelPDDocGetNumPages>(), kSourceFile, __LINE__, document);
}

PDPage* PDFL_PDDocAcquirePage(PDDoc* document, int32_t pageNumber) {
    return PDFL_GuardedHostCall(Entry<kSelPDDocAcquirePage>(), kSourceFile, __LINE__, document,
                                pageNumber);
}

uint32_t PDFL_PDDocGetPermissions(PDDoc* document) {
    return PDFL_GuardedHostCall(Entry<kSelPDDocGetPermissions>(), kSourceFile, __LINE__, document);
}

void PDFL_PDPageNotifyContentsDidChange(PDPage* page) {
    PDFL_GuardedHostCall(Entry<kSelPDPageNotifyContentsDidChange>(), kSourceFile, __LINE__, page);
}

int32_t PDFL_PDPageGetNumber(PDPage* page) {
    return PDFL_GuardedHostCall(Entry<kSelPDPageGetNumber>(), kSourceFile, __LINE__, page);
}

void PDFL_PDPageRelease(PDPage* page) {
    PDFL_GuardedHostCall(Entry<kSelPDPageRelease>(), kSourceFile, __LINE__, page);
}

PDDoc* PDFL_PDPageGetDoc(PDPage* page) {
    return PDFL_GuardedHostCall(Entry<kSelPDPageGetDoc>(), kSourceFile, __LINE__, page);
}

OPAQUE_64_BITS PDFL_PDPageGetCosObj(PDPage* page) {
    return PDFL_GuardedHostCall(Entry<kSelPDPageGetCosObj>(), kSourceFile, __LINE__, page);
}

int16_t PDFL_PDPageGetRotate(PDPage* page) {
    return PDFL_GuardedHostCall(Entry<kSelPDPageGetRotate>(), kSourceFile, __LINE__, page);
}

// The box comes back only through the pointer; the wrapper itself returns nothing, even after a
// host error.
void PDFL_PDPageGetMediaBox(PDPage* page, ASFixedRect* mediaBox) {
    PDFL_GuardedHostCall(Entry<kSelPDPageGetMediaBox>(), kSourceFile, __LINE__, page, mediaBox);
}

// The rectangle goes by value, unlike the pointer that the media-box getter takes.
void PDFL_PDPageSetMediaBox(PDPage* page, ASFixedRect mediaBox) {
    PDFL_GuardedHostCall(Entry<kSelPDPageSetMediaBox>(), kSourceFile, __LINE__, page, mediaBox);
}

void PDFL_PDPageSetCropBox(PDPage* page, ASFixedRect cropBox) {
    PDFL_GuardedHostCall(Entry<kSelPDPageSetCropBox>(), kSourceFile, __LINE__, page, cropBox);
}

void PDFL_PDPageNotifyContentsDidChangeEx(PDPage* page, ASBool invalidateViews) {
    PDFL_GuardedHostCall(Entry<kSelPDPageNotifyContentsDidChangeEx>(), kSourceFile, __LINE__, page,
                         invalidateViews);
}
