// The PDModel table: documents opened from files, their pages, rotation and page boxes.
#include "FixedDecimal.h"
#include "HostEntryFor.h"
#include "HostErrors.h"
#include "HostFunctionSets.h"
#include "PageBoxReader.h"
#include "StandinHost.h"

#include <algorithm>
#include <utility>

namespace standin {
namespace {

// The permission word starts with every bit set, and DocGetPermissions clears only the four bits
// below.
constexpr uint32_t kAllPermissions = 0xFFFFFFFF;
// The permission bits that a document's security can take away.
constexpr uint32_t kPermissionPrint = 0x04;
constexpr uint32_t kPermissionEdit = 0x08;
constexpr uint32_t kPermissionCopy = 0x10;
constexpr uint32_t kPermissionEditNotes = 0x20;

HostDocuments& Documents() {
    return Host::Current().Documents();
}

// Writes the rectangle in PDF order (left, bottom, right, top), each value as the shortest decimal
// text for its fixed value.
QPDFObjectHandle RectangleArray(const ASFixedRect& rect) {
    QPDFObjectHandle array = QPDFObjectHandle::newArray();
    for (ASFixed value : {rect.left, rect.bottom, rect.right, rect.top}) {
        array.appendItem(QPDFObjectHandle::newReal(FixedToShortestText(value)));
    }
    return array;
}

// Sets the key on the page's own dictionary, so a box inherited from a parent node is overridden
// for this page only. RequireModify runs before the change and MarkDirty after it, so the document
// is only marked dirty after a change it allows.
void SetPageBox(PDPage* page, const char* key, const ASFixedRect& rect) {
    HostDocument& document = Documents().OfAcquiredPage(page);
    document.RequireModify();
    document.PageDictionary(page->number).replaceKey(key, RectangleArray(rect));
    document.MarkDirty();
}

// The authorisation procedure is not used. The file system is checked before its path is turned
// into text, and any nonzero repair flag asks for repair.
PDDoc* DocOpen(ASPathNameRec* path, ASFileSysRec* fileSystem, PDDocAuthorizeProc /*authorize*/,
               ASBool repair) {
    Host& host = Host::Current();
    host.Resources().CheckFileSystem(fileSystem);
    return Documents().Open(host.Resources().PathText(path), repair != 0).AsPDDoc();
}

CosDoc* DocGetCosDoc(PDDoc* document) {
    return Documents().Of(document).AsCosDoc();
}

int32_t DocGetNumPages(PDDoc* document) {
    return Documents().Of(document).PageCount();
}

PDPage* DocAcquirePage(PDDoc* document, int32_t number) {
    return Documents().Of(document).AcquirePage(number);
}

// Each permission that the document's security refuses clears its bit. For example, a document
// that refuses printing gives 0xFFFFFFFF & ~0x04 = 0xFFFFFFFB.
uint32_t DocGetPermissions(PDDoc* document) {
    QPDF& pdf = Documents().Of(document).Pdf();
    uint32_t permissions = kAllPermissions;
    const std::pair<bool, uint32_t> granted[] = {
        {pdf.allowPrintLowRes(), kPermissionPrint},
        {pdf.allowModifyOther(), kPermissionEdit},
        {pdf.allowExtractAll(), kPermissionCopy},
        {pdf.allowModifyAnnotation(), kPermissionEditNotes}};
    for (const auto& [allowed, bit] : granted) {
        if (!allowed) {
            permissions &= ~bit;
        }
    }
    return permissions;
}

// Only the page lookup runs, which checks that the page belongs to an open document; nothing else
// changes.
void PageNotifyContentsDidChange(PDPage* page) {
    Documents().OfAcquiredPage(page);
}

int32_t PageGetNumber(PDPage* page) {
    // The lookup is done only to check the page; the number comes from the page record itself.
    Documents().OfAcquiredPage(page);
    return page->number;
}

void PageRelease(PDPage* page) {
    Documents().OfAcquiredPage(page).ReleasePage(page);
}

PDDoc* PageGetDoc(PDPage* page) {
    return Documents().OfAcquiredPage(page).AsPDDoc();
}

// The page dictionary is handed out through the documents' Handle as an opaque 64-bit Cos object
// value.
OPAQUE_64_BITS PageGetCosObj(PDPage* page) {
    HostDocument& document = Documents().OfAcquiredPage(page);
    return Documents().Handle(document, document.PageDictionary(page->number));
}

// Rotation may be inherited from a parent node; a missing or non-integer value reads as 0.
int16_t PageGetRotate(PDPage* page) {
    HostDocument& document = Documents().OfAcquiredPage(page);
    QPDFObjectHandle rotate = InheritedValue(document.PageDictionary(page->number), "/Rotate");
    if (!rotate.isInteger()) {
        return 0;
    }
    // The double modulo brings negative values into 0 to 359, and the next line rounds down to a
    // multiple of 90. For example, -90 gives 270, and 100 gives 90.
    const long long degrees = ((rotate.getIntValue() % 360) + 360) % 360;
    return static_cast<int16_t>(degrees - degrees % 90);
}

// A null rectangle is refused before the page is looked up.
void PageGetMediaBox(PDPage* page, ASFixedRect* rect) {
    if (!rect) {
        throw HostError(kHostErrorBadArgument, "no rectangle to fill");
    }
    // The media box may be inherited; see PageMediaBoxFixed for the fallback and normalisation.
    HostDocument& document = Documents().OfAcquiredPage(page);
    *rect = PageMediaBoxFixed(document.PageDictionary(page->number));
}

void PageSetMediaBox(PDPage* page, ASFixedRect rect) {
    SetPageBox(page, "/MediaBox", rect);
}

void PageSetCropBox(PDPage* page, ASFixedRect rect) {
    SetPageBox(page, "/CropBox", rect);
}

// Like PageNotifyContentsDidChange, it only looks the page up; the invalidate flag is not used.
void PageNotifyContentsDidChangeEx(PDPage* page, ASBool /*invalidateViews*/) {
    Documents().OfAcquiredPage(page);
}

} // namespace

// Registers each PDModel function under its selector in the PDModel table.
void InstallPDModelFunctions(HostTableRegistry& tables) {
    InstallHostFunction<kHostTablePDModel, kSelPDDocOpen, &DocOpen>(tables);
    InstallHostFunction<kHostTablePDModel, kSelPDDocGetCosDoc, &DocGetCosDoc>(tables);
    InstallHostFunction<kHostTablePDModel, kSelPDDocGetNumPages, &DocGetNumPages>(tables);
    InstallHostFunction<kHostTablePDModel, kSelPDDocAcquirePage, &DocAcquirePage>(tables);
    InstallHostFunction<kHostTablePDModel, kSelPDDocGetPermissions, &DocGetPermissions>(tables);
    InstallHostFunction<kHostTablePDModel, kSelPDPageNotifyContentsDidChange,
                        &PageNotifyContentsDidChange>(tables);
    InstallHostFunction<kHostTablePDModel, kSelPDPageGetNumber, &PageGetNumber>(tables);
    InstallHostFunction<kHostTablePDModel, kSelPDPageRelease, &PageRelease>(tables);
    InstallHostFunction<kHostTablePDModel, kSelPDPageGetDoc, &PageGetDoc>(tables);
    InstallHostFunction<kHostTablePDModel, kSelPDPageGetCosObj, &PageGetCosObj>(tables);
    InstallHostFunction<kHostTablePDModel, kSelPDPageGetRotate, &PageGetRotate>(tables);
    InstallHostFunction<kHostTablePDModel, kSelPDPageGetMediaBox, &PageGetMediaBox>(tables);
    InstallHostFunction<kHostTablePDModel, kSelPDPageSetMediaBox, &PageSetMediaBox>(tables);
    InstallHostFunction<kHostTablePDModel, kSelPDPageSetCropBox, &PageSetCropBox>(tables);
    InstallHostFunction<kHostTablePDModel, kSelPDPageNotifyContentsDidChangeEx,
                        &PageNotifyContentsDidChangeEx>(tables);
}

} // namespace standin
