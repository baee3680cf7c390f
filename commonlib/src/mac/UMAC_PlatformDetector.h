// Tells whether the system is Mac OS X; the answer is read once, while the module loads.
#pragma once

class UMAC_PlatformDetector {
public:
    UMAC_PlatformDetector();

    // Asks Gestalt for the system version; 10.0 or newer is Mac OS X. A failed query counts
    // as an older system.
    static void Initialize();
    static bool IsOsX() { return m_isOsX; }

private:
    static bool m_initialized;
    static bool m_isOsX;
};

// Each source file that uses the detector holds one, so the flags are set at load.
static UMAC_PlatformDetector UMAC_PlatformDetectorInstance;
