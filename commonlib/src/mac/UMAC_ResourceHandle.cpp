/*
 * Fetches a resource by type and id, throws kUMAC_ResourceNotFound when it is absent, and releases
 * it on destruction.
 */
#include "UMAC_ResourceHandle.h"

#include "UMAC_Exception.h"

UMAC_ResourceHandle::UMAC_ResourceHandle(ResType type, SInt16 id, ResourceChainUsage usage)
    : m_handle(usage == 0 ? GetResource(type, id) : Get1Resource(type, id)) {
    // The throw happens inside the constructor, so no object exists and the destructor never
    // releases a null handle.
    if (!m_handle)
        throw UMAC_Exception(kUMAC_ResourceNotFound, "Resource not found.", "UMAC_ResourceHandle",
                             59);
}

UMAC_ResourceHandle::~UMAC_ResourceHandle() {
    ReleaseResource(m_handle);
}
