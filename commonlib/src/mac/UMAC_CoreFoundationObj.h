// Holds a CoreFoundation string and, when it owns it, releases it at destruction.
#pragma once

#include "Carbon.h"

typedef int UMAC_CFOwnershipType;

class UMAC_CoreFoundationObj {
public:
    // Ownership 0: the object releases the reference; any other value: it does not.
    UMAC_CoreFoundationObj(CFStringRef reference, UMAC_CFOwnershipType ownership)
        : m_reference(reference), m_ownership(ownership) {}
    ~UMAC_CoreFoundationObj() {
        if (m_ownership == 0 && m_reference)
            CFRelease(m_reference);
    }
    UMAC_CoreFoundationObj(const UMAC_CoreFoundationObj&) = delete;
    UMAC_CoreFoundationObj& operator=(const UMAC_CoreFoundationObj&) = delete;

    operator CFStringRef() const { return m_reference; }

private:
    CFStringRef m_reference;
    UMAC_CFOwnershipType m_ownership;
};
