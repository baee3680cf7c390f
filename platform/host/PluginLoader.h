// The stand-in viewer's plug-in loader: opens a plug-in module, calls its entry with a
// hand-shake version, calls the set-up routine with the extension and the Core table, runs the
// hand-shake, the plug-in steps and the application notifications, and unloads the module while
// the host and its tables still stand.
#pragma once

#include "HostGenerations.h"
#include "ModuleResources.h"
#include "PluginEntry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

class Host;

struct ViewerSettings {
    int16_t majorVersion = 8;
    int16_t minorVersion = 0;
    bool canEdit = true;
    std::string language = "ENU";
#if GEOMETRY_FLAVOUR_WIN
    ViewerFlavour flavour = ViewerFlavour::kWin;
#else
    ViewerFlavour flavour = ViewerFlavour::kMac;
#endif
    // The hand-shake version the viewer offers the entry.
    uint32_t offeredVersion = kHandshakeVersion;
    // Whether the viewer offers the debugger-window table.
    bool debuggerWindow = false;
    // Whether the tool bar answers that it has room for more buttons.
    bool toolBarRoom = true;
    // Whether the menu bar has the "Tools" menu.
    bool toolsMenu = true;
};

// Puts the viewer's version, language, "CanEdit", the tables of its generation, the debugger
// window, the tool bar's room and the "Tools" menu in place.
void ApplyViewerSettings(Host& host, const ViewerSettings& settings);

class PluginLoader {
public:
    // The host must outlive the loader.
    explicit PluginLoader(Host& host);
    // Unloads the module when it is still open.
    ~PluginLoader();
    PluginLoader(const PluginLoader&) = delete;
    PluginLoader& operator=(const PluginLoader&) = delete;

    // Opens the module and runs entry, set-up and hand-shake with the host as it is set up.
    // False, with Failure() telling why, when any of them fails.
    bool Open(const std::string& modulePath, const ViewerSettings& settings);
    // Export tables, import-replace-and-register and initialise; false when a step fails.
    bool Start();
    // Application notifications: did initialise, will quit.
    void SendDidInitialize();
    void SendWillQuit();
    // The unload step (when the hand-shake gave one), then the module is closed, its static
    // objects destroyed while the host still stands. False when the unload step failed.
    bool Close();

    bool IsOpen() const { return m_module != nullptr; }
    // The plug-in initialised successfully.
    bool IsInitialized() const { return m_initialized; }
    const std::string& Failure() const { return m_failure; }
    // What happened, one line per event, in order.
    const std::vector<std::string>& Events() const { return m_events; }
    const PISetupSDKRecord& SetupRecord() const { return m_setup; }
    const PIHandshakeRecord& HandshakeRecord() const { return m_handshake; }

private:
    bool CallEntry(const ViewerSettings& settings, uint32_t* accepted, PISetupSDKProc* setup);
    bool RunStep(const char* name, ASCallback callback);
    bool Fail(const std::string& failure);
    void Note(const std::string& event) { m_events.push_back(event); }
    // The viewer's main window for the Windows start record: a window of the Win32 stand-in,
    // made on first use and destroyed when the module has closed.
    void* MainWindow();
    void DestroyMainWindow();

    Host& m_host;
    void* m_module = nullptr;
    ModuleResources m_resources;
    std::string m_failure;
    std::vector<std::string> m_events;
    PISetupSDKRecord m_setup{};
    PIHandshakeRecord m_handshake{};
    bool m_initialized = false;
    void* m_mainWindow = nullptr;
};

} // namespace standin
