// The paths of a viewer document's file.
#if GEOMETRY_FLAVOUR_WIN

#include "XCHG_Utils.h"

#include "XCHG_AVCalls.h"

#include "GLIB_TextUtils.h"
#include "PDFL_ASCalls.h"
#include "PDFL_HostCall.h"

namespace {

constexpr HostSelector kSelDocGetFile = 79;
constexpr HostSelector kSelFileGetPathName = 37;
constexpr HostSelector kSelReleasePathName = 25;

} // namespace

GLIB_String XCHG_GetDocumentDIPath(AVDoc* document) {
    PDDoc* const pdDoc = XCHG_AVDocGetPDDoc(document);
    const uintptr_t file = PDFL_HostCall<kHostTablePDModel, kSelDocGetFile>(pdDoc);
    auto* const path = reinterpret_cast<ASPathNameRec*>(
        PDFL_HostCall<kHostTableAcroSupport, kSelFileGetPathName>(file));
    char* const text = PDFL_ASFileSysDIPathFromPath(PDFL_ASGetDefaultFileSys(), path, nullptr);
    GLIB_String diPath = text ? text : "";
    PDFL_ASfree(text);
    PDFL_HostCall<kHostTableAcroSupport, kSelReleasePathName>(static_cast<ASFileSysRec*>(nullptr),
                                                              path);
    return diPath;
}

GLIB_String XCHG_GetDocumentDOSPath(AVDoc* document) {
    return XCHG_DIPath2DDPath(XCHG_GetDocumentDIPath(document));
}

GLIB_String XCHG_GetDocumentFileName(AVDoc* document) {
    const std::vector<GLIB_String> parts = GLIB_SplitString(XCHG_GetDocumentDIPath(document), '/');
    return parts.empty() ? GLIB_String() : parts.back();
}

#endif
