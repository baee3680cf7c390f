#include "XCHG_LoadBuiltinHFT.h"

#include "XCHG_HFTVersionTable.h"

#include "HostFunctions.h"
#include "HostTableGlobals.h"

namespace {

// Through the Core table in force at this attempt, not through the guarded wrappers.
HFT AskHost(const char* name, HostTableVersion version) {
    auto atomFromString =
        reinterpret_cast<HostFunction<kHostTableCore, kSelASAtomFromString>::Proc>(
            gCoreHFT[kSelASAtomFromString]);
    auto getTable = reinterpret_cast<HostFunction<kHostTableCore, kSelASExtensionMgrGetHFT>::Proc>(
        gCoreHFT[kSelASExtensionMgrGetHFT]);
    return getTable(atomFromString(name), version);
}

} // namespace

ASBool XCHG_LoadBuiltinHFT(int index, const char* name, HFT* tableOut,
                           HostTableVersion* versionOut) {
    for (int row = kXCHG_HostGenerations - 1; row >= 0; --row) {
        const HostTableVersion version = XCHG_HFTVersionTable[row][index];
        *versionOut = version;
        if (version == 0) {
            return true;
        }
        HFT table = AskHost(name, version);
#if GEOMETRY_FLAVOUR_WIN
        // Windows keeps what the host answered, a refusal too.
        *tableOut = table;
#endif
        if (table) {
            *tableOut = table;
            return true;
        }
    }
    return false;
}
