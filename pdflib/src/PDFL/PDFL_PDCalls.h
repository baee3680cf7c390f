// Wrappers of the host's PDModel table that the system calls by name.
#pragma once

#include "HostTypes.h"

#include <cstdint>

PDDoc* PDFL_PDDocOpen(ASPathNameRec* path, ASFileSysRec* fileSystem, PDDocAuthorizeProc authorize,
                      ASBool doRepair);
CosDoc* PDFL_PDDocGetCosDoc(PDDoc* document);
int32_t PDFL_PDDocGetNumPages(PDDoc* document);
// pageNumber counts from 0: the round-trip test acquires page 0 and gets 0 back from
// PDFL_PDPageGetNumber.
PDPage* PDFL_PDDocAcquirePage(PDDoc* document, int32_t pageNumber);
uint32_t PDFL_PDDocGetPermissions(PDDoc* document);
void PDFL_PDPageNotifyContentsDidChange(PDPage* page);
int32_t PDFL_PDPageGetNumber(PDPage* page);
// Ends an acquisition made by PDFL_PDDocAcquirePage; the round-trip test expects the acquire count
// to be back at 0 after this.
void PDFL_PDPageRelease(PDPage* page);
PDDoc* PDFL_PDPageGetDoc(PDPage* page);
// The page's Cos object, as a 64-bit value.
OPAQUE_64_BITS PDFL_PDPageGetCosObj(PDPage* page);
int16_t PDFL_PDPageGetRotate(PDPage* page);
void PDFL_PDPageGetMediaBox(PDPage* page, ASFixedRect* mediaBox);
void PDFL_PDPageSetMediaBox(PDPage* page, ASFixedRect mediaBox);
void PDFL_PDPageSetCropBox(PDPage* page, ASFixedRect cropBox);
void PDFL_PDPageNotifyContentsDidChangeEx(PDPage* page, ASBool invalidateViews);
