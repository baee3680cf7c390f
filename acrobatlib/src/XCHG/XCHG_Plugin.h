// Base of the module's one plug-in object. The framework answers the hand-shake, gives the host
// the callbacks of the plug-in steps, registers the application notifications it needs and does
// its own work around each step before calling the virtual operation the plug-in overrides.
#pragma once

#include "GLIB_String.h"

#include "HostTypes.h"

#include <cstdint>

class XCHG_Plugin {
public:
    // Registers this object as the plug-in unless one is registered already.
    XCHG_Plugin();
    virtual ~XCHG_Plugin();
    XCHG_Plugin(const XCHG_Plugin&) = delete;
    XCHG_Plugin& operator=(const XCHG_Plugin&) = delete;

    virtual ASBool ExportHFTs();
    // The extension name given to the host.
    virtual const char* GetName() const = 0;
    // Minimum host version, major << 16 | minor.
    virtual int32_t GetRequiredAcrobatVersion() const;
    virtual ASBool IsOSSupported() const;
    // Fills the host's hand-shake record; false for an unexpected version.
    virtual ASBool Handshake(uint32_t handshakeVersion, void* handshakeRecord);
    virtual ASBool ImportReplaceAndRegister();
    virtual ASBool Initialize();
    virtual void InitializeFinished();
    virtual void AppWillQuit();
    virtual ASBool Unload();

    // The registered plug-in object, or null.
    static XCHG_Plugin* GetPlugin();

    // Host version, major << 16 | minor.
    int32_t GetCurrentAcrobatVersion() const;
    // The plug-in's file name as the host gives it (Windows: without a final ".api").
    GLIB_String GetPluginFileNameBase() const;
    // The device-independent path of the folder that holds the plug-in (Mac: its resource file,
    // Windows: its module), ending in "/". Throws GLIB_DerivedException<Tag_XCHG_Exception> when
    // the plug-in's file cannot be found or its path does not fit.
    GLIB_String GetPluginPath() const;

    ASBool PrivateImportReplaceAndRegister();
    ASBool PrivateInitialize();
    void PrivateInitializeFinished();
    void PrivateAppWillQuit();
    ASBool PrivateUnload();

    // The host callbacks of the steps and notifications. The notifications' client data is
    // null and not read.
    static ASBool cb_ExportHFTs();
    static ASBool cb_PrivateImportReplaceAndRegister();
    static ASBool cb_PrivateInitialize();
    static void cb_PrivateInitializeFinished(void* clientData);
    static void cb_PrivateAppWillQuit(void* clientData);
    static ASBool cb_PrivateUnload();

private:
    uint16_t m_didInitializeRegistered;
    uint16_t m_willQuitRegistered;
    uint16_t m_initializeFinished;
    // Initialize of the plug-in has run, so Unload has something to undo.
    uint16_t m_initializeEntered;

    static XCHG_Plugin* sm_plugin;
};

// Defined by the plug-in: the one plug-in object, made on the first call.
XCHG_Plugin* XCHG_GetPlugin();
