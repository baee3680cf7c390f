/*
 * Saves the current graphics port and device, switches to the given port, and restores the saved
 * pair on destruction.
 */
#include "UMAC_AutoGWorld.h"

UMAC_AutoGWorld::UMAC_AutoGWorld(CGrafPtr port, GDHandle device)
    : m_savedPort(nullptr), m_savedDevice(nullptr) {
    GetGWorld(&m_savedPort, &m_savedDevice);
    // A null port leaves the current port as it is, and the destructor still puts the saved pair
    // back.
    if (port)
        SetGWorld(port, device ? device : GetMainDevice());
}

UMAC_AutoGWorld::~UMAC_AutoGWorld() {
    if (m_savedPort)
        SetGWorld(m_savedPort, m_savedDevice);
}
