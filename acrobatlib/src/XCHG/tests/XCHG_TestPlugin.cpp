/*
 * Implements the test plug-in's logged steps, and the XCHG_GetPlugin hook that gives the framework
 * whatever g_handshakePlugin points to.
 */
#include "XCHG_TestPlugin.h"

#include "GLIB_Exception.h"

XCHG_Plugin* g_handshakePlugin = nullptr;

XCHG_Plugin* XCHG_GetPlugin() {
    return g_handshakePlugin;
}

ASBool XCHG_TestPlugin::ImportReplaceAndRegister() {
    log.push_back("ImportReplaceAndRegister");
    return true;
}

ASBool XCHG_TestPlugin::Initialize() {
    log.push_back("Initialize");
    if (initializeThrows) {
        // Thrown after logging, so a test still sees the step when initialise fails.
        throw GLIB_Exception(1125001, "initialise failed", __FILE__, __LINE__);
    }
    return initializeResult;
}

ASBool XCHG_TestPlugin::Unload() {
    log.push_back("Unload");
    return true;
}
