/*
 * Thin wrappers that forward each AcroSupport call to its entry in the host's table through
 * PDFL_GuardedHostCall, adding this file's name and the wrapper's line. On Mac builds the two
 * fixed-point conversions are plain arithmetic done here, run through ComputeGuarded instead of
 * through a host entry.
 */
#include "PDFL_ASCalls.h"

#include "PDFL_GuardedCall.h"

#include "HostTableGlobals.h"

#include <limits>

namespace {

// Passed with __LINE__ on every call below, so the call site of a failure can be named.
const char* const kSourceFile = "PDFL_ASCalls";

// Fetches the typed function for a selector from gAcroSupportHFT afresh on every call.
template <HostSelector Selector>
typename HostFunction<kHostTableAcroSupport, Selector>::Proc Entry() {
    return iPDFL_Entry<kHostTableAcroSupport, Selector>(gAcroSupportHFT);
}

} // namespace

void PDFL_ASfree(void* block) {
    PDFL_GuardedHostCall(Entry<kSelASfree>(), kSourceFile, __LINE__, block);
}

char* PDFL_ASGetErrorString(int32_t errorCode, char* buffer, int32_t bufferSize) {
    return PDFL_GuardedHostCall(Entry<kSelASGetErrorString>(), kSourceFile, __LINE__, errorCode,
                                buffer, bufferSize);
}

int32_t PDFL_ASRegisterErrorString(int8_t severity, const char* text) {
    return PDFL_GuardedHostCall(Entry<kSelASRegisterErrorString>(), kSourceFile, __LINE__, severity,
                                text);
}

void PDFL_ASFixedToCString(ASFixed value, char* buffer, uint32_t bufferSize, int16_t precision) {
    PDFL_GuardedHostCall(Entry<kSelASFixedToCString>(), kSourceFile, __LINE__, value, buffer,
                         bufferSize, precision);
}

ASFixed PDFL_ASCStringToFixed(const char* text) {
    return PDFL_GuardedHostCall(Entry<kSelASCStringToFixed>(), kSourceFile, __LINE__, text);
}

ASFileSysRec* PDFL_ASGetDefaultFileSys() {
    return PDFL_GuardedHostCall(Entry<kSelASGetDefaultFileSys>(), kSourceFile, __LINE__);
}

char* PDFL_ASFileSysDIPathFromPath(ASFileSysRec* fileSystem, ASPathNameRec* path,
                                   ASPathNameRec* relativeTo) {
    return PDFL_GuardedHostCall(Entry<kSelASFileSysDIPathFromPath>(), kSourceFile, __LINE__,
                                fileSystem, path, relativeTo);
}

ASPathNameRec* PDFL_ASFileSysPathFromDIPath(ASFileSysRec* fileSystem, const char* diPath,
                                            ASPathNameRec* relativeTo) {
    return PDFL_GuardedHostCall(Entry<kSelASFileSysPathFromDIPath>(), kSourceFile, __LINE__,
                                fileSystem, diPath, relativeTo);
}

ASPathNameRec* PDFL_ASFileSysCreatePathName(ASFileSysRec* fileSystem, ASAtom pathType,
                                            const void* pathData, const void* secondData) {
    return PDFL_GuardedHostCall(Entry<kSelASFileSysCreatePathName>(), kSourceFile, __LINE__,
                                fileSystem, pathType, pathData, secondData);
}

#if GEOMETRY_FLAVOUR_MAC

namespace {

struct FixedToFloat {
    ASFixed value;
    float result;

    static void Compute(void* context) {
        auto& self = *static_cast<FixedToFloat*>(context);
        // Divides in double and rounds once to float: 98304 gives 1.5, and -32768 gives -0.5.
        self.result = static_cast<float>(static_cast<double>(self.value) / 65536.0);
    }
};

struct FloatToFixed {
    double value;
    ASFixed result;

    static void Compute(void* context) {
        auto& self = *static_cast<FloatToFixed*>(context);
        // Adds 0.5 before truncation toward zero: 1.5 scales to 98304.5 and gives 98304, while
        // -1.5 scales to -98303.5 and gives -98303.
        const double scaled = self.value * 65536.0 + 0.5;
        // The negated test sends NaN, for which every comparison is false, to the minimum;
        // anything above -2147483649 truncates to a value no lower than -2147483648, e.g.
        // -2147483648.7 gives -2147483648.
        if (!(scaled > -2147483649.0)) {
            self.result = std::numeric_limits<ASFixed>::min();
        } else if (scaled >= 2147483648.0) {
            self.result = std::numeric_limits<ASFixed>::max();
        } else {
            self.result = static_cast<ASFixed>(scaled);
        }
    }
};

// The guarded call's frame around a computation in place of a host function.
template <typename Computation>
void ComputeGuarded(Computation& computation, int line) {
    const PDFL_ExceptionHandlerPtr handler = PDFL_GetExceptionHandler();
    // With no handler installed the computation runs directly, with no host frame; otherwise
    // iPDFL_CallInHostFrame runs it with this file and the caller's line.
    if (!handler) {
        Computation::Compute(&computation);
        return;
    }
    iPDFL_CallInHostFrame(handler, kSourceFile, line, &Computation::Compute, &computation);
}

} // namespace

float PDFL_ASFixedToFloat(ASFixed value) {
    FixedToFloat computation{value, 0.0f};
    // Compute fills result through the context pointer, so result is read only after
    // ComputeGuarded returns.
    ComputeGuarded(computation, __LINE__);
    return computation.result;
}

ASFixed PDFL_FloatToASFixed(double value) {
    FloatToFixed computation{value, 0};
    ComputeGuarded(computation, __LINE__);
    return computation.result;
}

#endif
