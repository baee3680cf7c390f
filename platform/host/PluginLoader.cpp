/*
 * Drives one plug-in module through its life against a Host. Open loads the module, names its
 * resources, calls the platform entry, runs set-up with the Core table, and runs the hand-shake
 * that fills m_handshake. Start then runs the export, import-and-register and initialise steps in
 * that order. Close runs the unload step, reports leaks and unloads the module inside a plug-in
 * call. Every plug-in call goes through CallPlugin, and each event is added to m_events, with Fail
 * also keeping the latest failure.
 */
#include "PluginLoader.h"

#include "HostErrors.h"
#include "StandinHost.h"

#if GEOMETRY_FLAVOUR_WIN
#include "windows.h"
#endif

#include <dlfcn.h>

#include <sstream>

namespace standin {
namespace {

// What the host hands over in the start records; the plug-in only stores them.
int g_pluginBundle;
int g_appBundle;

// For example, Hex(255) gives "0xff".
std::string Hex(uint32_t value) {
    std::ostringstream text;
    text << "0x" << std::hex << value;
    return text.str();
}

std::string FileName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Any kind other than the two handled, including kReturned, reads as "returned".
std::string Describe(const PluginCallOutcome& outcome) {
    switch (outcome.kind) {
    case PluginCallOutcome::kHostError:
        return "raised host error " + HostErrorNumberText(outcome.error);
    case PluginCallOutcome::kException:
        return "let a C++ exception out";
    default:
        return "returned";
    }
}

} // namespace

void ApplyViewerSettings(Host& host, const ViewerSettings& settings) {
    // Only the tables granted for this major version and flavour are offered.
    GrantOnly(host, GenerationGrants(settings.majorVersion, settings.flavour));
    host.Viewer().SetVersion(settings.majorVersion, settings.minorVersion);
    host.Viewer().SetLanguage(settings.language);
    // The flag travels as an integer inside a pointer, so true is stored as (void*)1.
    host.Resources().SetConfiguration(
        "CanEdit", reinterpret_cast<void*>(static_cast<intptr_t>(settings.canEdit)));
    // Each call either offers or withdraws the debugger table, so applying settings again can
    // switch it either way.
    if (settings.debuggerWindow) {
        host.Debugger().Offer(host.Tables());
    } else {
        host.Debugger().Withdraw(host.Tables());
    }
    host.Tools().Bars().SetRoom(settings.toolBarRoom);
    // Only removes the menu; a true value adds nothing back.
    if (!settings.toolsMenu) {
        host.Menus().RemoveHostMenu("Tools");
    }
}

PluginLoader::PluginLoader(Host& host) : m_host(host) {}

// The window is destroyed even when no module was open, since MainWindow may have made it.
PluginLoader::~PluginLoader() {
    if (IsOpen()) {
        Close();
    }
    DestroyMainWindow();
}

void* PluginLoader::MainWindow() {
#if GEOMETRY_FLAVOUR_WIN
    // Made only once on Windows; on other flavours the handle stays null.
    if (!m_mainWindow) {
        m_mainWindow = CreateWindowExA(0, "AcrobatSDIWindowClass", "Viewer", WS_OVERLAPPED, 0, 0,
                                       1024, 768, nullptr, nullptr, nullptr, nullptr);
    }
#endif
    return m_mainWindow;
}

void PluginLoader::DestroyMainWindow() {
#if GEOMETRY_FLAVOUR_WIN
    if (m_mainWindow) {
        DestroyWindow(static_cast<HWND>(m_mainWindow));
    }
#endif
    m_mainWindow = nullptr;
}

bool PluginLoader::Open(const std::string& modulePath, const ViewerSettings& settings) {
    // RTLD_NOW resolves every symbol at load, so missing symbols fail here; RTLD_LOCAL keeps the
    // module's symbols out of the global namespace.
    m_module = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_module) {
        const char* error = dlerror();
        return Fail("cannot open " + modulePath + ": " + (error ? error : "unknown error"));
    }
    Note("opened " + FileName(modulePath));
    // The extension's file name is set before the entry and set-up run, so the plug-in sees it
    // from its first call.
    m_host.Resources().Extension()->fileName = ModuleResources::FileNameFor(modulePath);
    // Missing resources are noted but do not stop loading.
    if (!m_resources.Open(modulePath)) {
        Note(ModuleResources::WhyMissing(modulePath));
    }

    uint32_t accepted = 0;
    PISetupSDKProc setup = nullptr;
    // From here on a failure leaves m_module set, so IsOpen stays true and Close or the destructor
    // unloads it.
    if (!CallEntry(settings, &accepted, &setup)) {
        return false;
    }
    Note("entry accepted hand-shake version " + Hex(accepted));

    HFT core = m_host.Tables().Find("Core", kHandshakeVersion);
    if (!core) {
        return Fail("the host has no Core table to hand over");
    }
    // The handshake callback starts null so that the check below sees whether set-up filled it in.
    m_setup = PISetupSDKRecord{accepted, m_host.Resources().Extension(), core, nullptr};
    ASBool setUp = false;
    PluginCallOutcome outcome = m_host.CallPlugin([&] { setUp = setup(accepted, &m_setup); });
    // Set-up fails on an abnormal outcome, a false result or a missing hand-shake callback.
    if (outcome.kind != PluginCallOutcome::kReturned || !setUp || !m_setup.handshakeCallback) {
        return Fail("set-up failed: " + Describe(outcome));
    }
    Note("set-up bound the tables");

    auto handshake = reinterpret_cast<PIHandshakeProc>(m_setup.handshakeCallback);
    ASBool shaken = false;
    outcome = m_host.CallPlugin(
        [&] { shaken = m_host.CallBack(handshake, kHandshakeVersion, &m_handshake); });
    if (outcome.kind != PluginCallOutcome::kReturned || !shaken) {
        return Fail("hand-shake failed: " + Describe(outcome));
    }
    // The atom may have no text, which is noted as "(no name)".
    const char* name = m_host.Atoms().ToString(m_handshake.extensionName);
    Note(std::string("hand-shake named the plug-in ") + (name ? name : "(no name)"));
    return true;
}

bool PluginLoader::Start() {
    // The && chain stops at the first failing step, so later steps never run and m_initialized
    // stays false.
    m_initialized = RunStep("export tables", m_handshake.exportHFTs) &&
                    RunStep("import, replace and register", m_handshake.importReplaceAndRegister) &&
                    RunStep("initialise", m_handshake.initialize);
    return m_initialized;
}

void PluginLoader::SendDidInitialize() {
    Note("application did initialise");
    m_host.Viewer().SendAppNotification(kAVAppDidInitialize);
}

void PluginLoader::SendWillQuit() {
    Note("application will quit");
    m_host.Viewer().SendAppNotification(kAVAppWillQuit);
}

bool PluginLoader::Close() {
    // A module without an unload step counts as unloaded successfully.
    const bool unloaded = !m_handshake.unload || RunStep("unload", m_handshake.unload);
    // Clearing the record makes a second Close skip the unload step.
    m_handshake = PIHandshakeRecord{};
    m_initialized = false;
    if (m_module) {
        // The tool records live in the module: read them while it is loaded.
        m_host.Tools().ReportLeaks();
        // Static objects of the module call the host from their destructors.
        void* module = m_module;
        // m_module is cleared before dlclose, so IsOpen is false while static destructors run.
        m_module = nullptr;
        int closed = 0;
        // The outcome of this plug-in call is not checked; only dlclose's result is kept for the
        // note.
        m_host.CallPlugin([&] { closed = dlclose(module); });
        // Module tools are forgotten after the module closes; the other leak reports follow in
        // this order.
        m_host.Tools().ForgetModuleTools();
        m_host.Tools().ReportToolBarLeaks();
        m_host.Menus().ReportLeaks();
        m_host.DialogManager().ReportLeaks();
        m_resources.Close();
        DestroyMainWindow();
        Note(closed == 0 ? "closed the module" : "could not close the module");
    }
    return unloaded;
}

bool PluginLoader::CallEntry(const ViewerSettings& settings, uint32_t* accepted,
                             PISetupSDKProc* setup) {
    // The Mac flavour looks for "main", and every other flavour looks for "PlugInMain".
    if (settings.flavour == ViewerFlavour::kMac) {
        auto entry = reinterpret_cast<PIMacMainProc>(dlsym(m_module, "main"));
        if (!entry) {
            return Fail("the module has no entry \"main\"");
        }
        const PIMacStartRecord start{16, &g_pluginBundle, &g_appBundle, m_resources.ResFile(), 0};
        int32_t answer = 0;
        m_host.CallPlugin(
            [&] { answer = entry(settings.offeredVersion, accepted, setup, &start); });
        // Only an answer of exactly 1 is accepted.
        return answer == 1 ? true : Fail("the entry refused the start record");
    }
    auto entry = reinterpret_cast<PIWinMainProc>(dlsym(m_module, "PlugInMain"));
    if (!entry) {
        return Fail("the module has no entry \"PlugInMain\"");
    }
    // MainWindow is null on non-Windows builds, and the module handle is null when no resources
    // opened.
    const PIWinStartRecord start{MainWindow(), m_resources.Module()};
    ASBool answer = false;
    m_host.CallPlugin([&] { answer = entry(settings.offeredVersion, accepted, setup, &start); });
    // Unlike the Mac entry, which must answer exactly 1, any nonzero ASBool is accepted here.
    return answer ? true : Fail("the entry failed");
}

bool PluginLoader::RunStep(const char* name, ASCallback callback) {
    if (!callback) {
        return Fail(std::string("the hand-shake gave no ") + name + " step");
    }
    // The stored callback is cast to a step taking no arguments, which CallBack calls.
    auto step = reinterpret_cast<PIStepProc>(callback);
    ASBool result = false;
    const PluginCallOutcome outcome = m_host.CallPlugin([&] { result = m_host.CallBack(step); });
    if (outcome.kind != PluginCallOutcome::kReturned) {
        return Fail(std::string(name) + " " + Describe(outcome));
    }
    if (!result) {
        return Fail(std::string(name) + " failed");
    }
    Note(std::string(name) + " succeeded");
    return true;
}

bool PluginLoader::Fail(const std::string& failure) {
    // Only the latest failure is kept; earlier ones remain in m_events.
    m_failure = failure;
    Note(failure);
    return false;
}

} // namespace standin
