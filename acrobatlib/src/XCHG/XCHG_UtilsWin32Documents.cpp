// The paths of a viewer document's file.
#if GEOMETRY_FLAVOUR_WIN

#include "XCHG_Utils.h"

#include "XCHG_ADMHostFrame.h"
#include "XCHG_AVCalls.h"

#include "GLIB_TextUtils.h"
#include "PDFL_ASCalls.h"
#include "PDFL_HostCall.h"
#include "PDFL_NoThrowHostCall.h"

namespace {

constexpr HostSelector kSelDocGetFile = 79;
constexpr HostSelector kSelFileGetPathName = 37;
constexpr HostSelector kSelReleasePathName = 25;

struct PathText {
    ASPathNameRec* path;
    char* text; // the device-independent form, host memory
};

void ConvertInFrame(PathText& converted) {
    converted.text =
        PDFL_ASFileSysDIPathFromPath(PDFL_ASGetDefaultFileSys(), converted.path, nullptr);
}

// Frees the text and releases the path name, each whatever the other does.
void ReleaseWithoutThrowing(PathText& converted) {
    PDFL_NoThrowHostCall("XCHG_GetDocumentDIPath: free the path text",
                         [&converted] { PDFL_ASfree(converted.text); });
    PDFL_NoThrowHostCall("XCHG_GetDocumentDIPath: release the path name", [&converted] {
        PDFL_HostCall<kHostTableAcroSupport, kSelReleasePathName>(
            static_cast<ASFileSysRec*>(nullptr), converted.path);
    });
}

} // namespace

GLIB_String XCHG_GetDocumentDIPath(AVDoc* document) {
    PDDoc* const pdDoc = XCHG_AVDocGetPDDoc(document);
    const uintptr_t file = PDFL_HostCall<kHostTablePDModel, kSelDocGetFile>(pdDoc);
    PathText converted{reinterpret_cast<ASPathNameRec*>(
                           PDFL_HostCall<kHostTableAcroSupport, kSelFileGetPathName>(file)),
                       nullptr};
    // Under a frame of its own, so that the path name is released whatever ends the conversion.
    if (!iXCHG_RunOrUndo(&ConvertInFrame, converted,
                         [&converted] { ReleaseWithoutThrowing(converted); })) {
        return GLIB_String();
    }
    GLIB_String diPath;
    try {
        diPath = converted.text ? converted.text : "";
    } catch (...) {
        ReleaseWithoutThrowing(converted);
        throw;
    }
    ReleaseWithoutThrowing(converted);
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
