/*
 * Caches in static flags whether the system version is 10.0 or later.
 */
#include "UMAC_PlatformDetector.h"

#include "Carbon.h"

bool UMAC_PlatformDetector::m_initialized = false;
bool UMAC_PlatformDetector::m_isOsX = false;

UMAC_PlatformDetector::UMAC_PlatformDetector() {
    // Every instance shares the flags, so only the first constructor queries the system. A direct
    // call to Initialize queries it again.
    if (!m_initialized)
        Initialize();
}

void UMAC_PlatformDetector::Initialize() {
    SInt32 version = 0;
    if (Gestalt(gestaltSystemVersion, &version) != noErr)
        version = 0;
    // The version is BCD-like, so 0x0922 is below 0x1000 and 0x1040 is above it.
    m_isOsX = version >= 0x1000;
    m_initialized = true;
}
