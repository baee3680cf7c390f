// Basic types of the host interface, shared by the plug-in and the stand-in viewer.
#pragma once

#include <cstdint>

// A name made into a small number by the host.
using ASAtom = uint16_t;

// The host's 16-bit boolean.
using ASBool = uint16_t;

// 16.16 fixed-point number.
using ASFixed = int32_t;

// Page rectangle in 16.16 fixed point; PDF rectangle arrays hold left, bottom, right, top.
struct ASFixedRect {
    ASFixed left;
    ASFixed top;
    ASFixed right;
    ASFixed bottom;
};

// Device rectangle: 32-bit fields on the Mac, 16-bit fields on Windows.
#if GEOMETRY_FLAVOUR_WIN
using AVDevCoord = int16_t;
#else
using AVDevCoord = int32_t;
#endif

struct AVRect {
    AVDevCoord left;
    AVDevCoord top;
    AVDevCoord right;
    AVDevCoord bottom;
};

// A Cos object: two 32-bit words that together name one object of a host document. Held,
// passed and returned by value; only the host looks inside.
struct OPAQUE_64_BITS {
    uint32_t first;
    uint32_t second;
};

// Host records that the plug-in only holds by pointer and hands back.
struct ASExtension;
struct ASFileSysRec;
struct ASPathNameRec;
struct CosDoc;
struct PDDoc;
struct PDPage;

// A procedure handed to the host, as made by the Core table's callback creation.
using ASCallback = void*;

// The procedure that opening a document calls when the document needs authorisation.
using PDDocAuthorizeProc = uint16_t (*)(PDDoc* document);
