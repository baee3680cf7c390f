// The paths of a viewer document's file.
#if GEOMETRY_FLAVOUR_WIN

#include "XCHG_Utils.h"

#include "XCHG_AVCalls.h"

#include "GLIB_TextUtils.h"
#include "PDFL_ASCalls.h"
#include "PDFL_HostCall.h"
#include "PDFL_NoThrowHostCall.h"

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
    auto release = [path] {
        PDFL_HostCall<kHostTableAcroSupport, kSelReleasePathName>(
            static_cast<ASFileSysRec*>(nullptr), path);
    };
    // The path name is released whatever ends the conversion.
    GLIB_String diPath;
    char* text = nullptr;
    try {
        text = PDFL_ASFileSysDIPathFromPath(PDFL_ASGetDefaultFileSys(), path, nullptr);
        diPath = text ? text : "";
    } catch (...) {
        PDFL_NoThrowHostCall("XCHG_GetDocumentDIPath: free the path text",
                             [text] { PDFL_ASfree(text); });
        PDFL_NoThrowHostCall("XCHG_GetDocumentDIPath: release the path name", release);
        throw;
    }
    PDFL_ASfree(text);
    release();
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
