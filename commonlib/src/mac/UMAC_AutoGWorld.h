// Makes a graphics port current for the object's lifetime and then restores the former one.
#pragma once

#include "Carbon.h"

class UMAC_AutoGWorld {
public:
    // Without a device the main device is used.
    UMAC_AutoGWorld(CGrafPtr port, GDHandle device);
    ~UMAC_AutoGWorld();
    UMAC_AutoGWorld(const UMAC_AutoGWorld&) = delete;
    UMAC_AutoGWorld& operator=(const UMAC_AutoGWorld&) = delete;

private:
    CGrafPtr m_savedPort;
    GDHandle m_savedDevice;
};
