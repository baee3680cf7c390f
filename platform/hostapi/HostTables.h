// Host function tables: an array of function addresses, the function with selector N at entry
// N, and the table identifiers (the columns of the plug-in's version table) with their names.
#pragma once

#include <cstdint>

using HostEntry = void (*)();
using HFT = HostEntry*;

// Selector of a function within its table.
using HostSelector = int;

// Table version: major << 16 | minor.
using HostTableVersion = uint32_t;

enum HostTableIndex : int {
    kHostTableCore = 0,
    kHostTableAcroSupport = 1,
    kHostTableCos = 2,
    kHostTablePDModel = 3,
    kHostTableAcroView = 4,
    kHostTableMacintosh = 5,
    kHostTableWin = 7,
    kHostTablePDFEditWrite = 8,
    kHostTablePDFEditRead = 9,
    kHostTablePDSysFont = 10,
    kHostTablePagePDEContent = 11,
    kHostTablePDSWrite = 12,
    kHostTablePDSRead = 13,
    kHostTableASExtra = 14,
    kHostTableAcroViewSweetPea = 15,
    kHostTablePDMetadata = 16
};

// The name under which the host offers the table; null for an index without a table.
constexpr const char* HostTableName(int index) {
    switch (index) {
    case kHostTableCore:
        return "Core";
    case kHostTableAcroSupport:
        return "AcroSupport";
    case kHostTableCos:
        return "Cos";
    case kHostTablePDModel:
        return "PDModel";
    case kHostTableAcroView:
        return "AcroView";
    case kHostTableMacintosh:
        return "Macintosh";
    case kHostTableWin:
        return "Win";
    case kHostTablePDFEditWrite:
        return "PDFEditWrite";
    case kHostTablePDFEditRead:
        return "PDFEditRead";
    case kHostTablePDSysFont:
        return "PDSysFont";
    case kHostTablePagePDEContent:
        return "PagePDEContent";
    case kHostTablePDSWrite:
        return "PDSWrite";
    case kHostTablePDSRead:
        return "PDSRead";
    case kHostTableASExtra:
        return "ASExtra";
    case kHostTableAcroViewSweetPea:
        return "AcroViewSweetPea";
    case kHostTablePDMetadata:
        return "PDMetadata";
    default:
        return nullptr;
    }
}
