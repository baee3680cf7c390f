// A resource that must exist: fetched at construction (or UMAC_Exception 1436001), released at
// destruction.
#pragma once

#include "Carbon.h"

class UMAC_ResourceHandle {
public:
    // 0 searches the whole resource chain, any other value the current resource file only.
    typedef int ResourceChainUsage;

    UMAC_ResourceHandle(ResType type, SInt16 id, ResourceChainUsage usage);
    ~UMAC_ResourceHandle();
    UMAC_ResourceHandle(const UMAC_ResourceHandle&) = delete;
    UMAC_ResourceHandle& operator=(const UMAC_ResourceHandle&) = delete;

    Handle GetHandle() const { return m_handle; }
    // The resource's data.
    Ptr operator*() const { return *m_handle; }

private:
    Handle m_handle;
};
