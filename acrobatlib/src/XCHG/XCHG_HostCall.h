// The AcroView members that are known only by their selector (Windows flavour) reach the host
// through PDFL_HostCall<kHostTableAcroView, selector>; after a host error the handler gets the
// source file of the Windows AcroView wrappers with the member's selector as the line.
#pragma once

#if GEOMETRY_FLAVOUR_WIN

#include "XCHG_AVMemberShapes.h"

#include "PDFL_HostCall.h"

#include "HostTableGlobals.h"
#include "HostTables.h"

template <>
struct PDFL_HostCallTable<kHostTableAcroView> {
    static constexpr const auto& kMembers = iXCHG_kAcroViewMembers;
    static constexpr const char* kSourceFile = "..\\acrobatlib\\src\\XCHG\\XCHG_AVCalls5.cpp";
    static HFT Entries() { return gAcroViewHFT; }
};

#endif
