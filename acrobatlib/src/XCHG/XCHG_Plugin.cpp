/*
 * Implements the plug-in base. The constructor makes the first object the module's plug-in,
 * Handshake hands the host four callbacks, and each static callback runs its step on that object
 * under PDFL_CallbackBarrier. The Private steps do the framework's part around the plug-in's
 * overrides: importing registers the did-initialize and will-quit notifications, initializing sets
 * up exceptions, reports and locale and checks the host and system versions, and unloading undoes
 * only what the flags show was done. The four uint16_t flags carry that state between the
 * callbacks.
 */
#include "XCHG_Plugin.h"

#include "XCHG_AVCalls.h"
#include "XCHG_Globals.h"
#include "XCHG_Locale.h"
#include "XCHG_Report.h"

#include "PDFL_CallbackBarrier.h"
#include "PDFL_CorCalls.h"
#include "PDFL_Exception.h"

#include "AcroViewTypes.h"
#include "HostTableGlobals.h"
#include "PluginEntry.h"

#include <cctype>
#include <cstdio>
#include <vector>

namespace {

// The class name passed to every callback barrier, paired with the name of the step.
const char* const kClassName = "XCHG_Plugin";

#if GEOMETRY_FLAVOUR_WIN
// Buffer sizes for the host's file name, including the final NUL, so at most one character fewer
// is kept.
constexpr int32_t kFileNameBaseBuffer = 260;
constexpr int32_t kVersionAlertNameBuffer = 260;
#else
constexpr int32_t kFileNameBaseBuffer = 255;
constexpr int32_t kVersionAlertNameBuffer = 64;
// The AcroView version whose table holds the newer members that the Mac build calls.
constexpr HostTableVersion kNewerAcroViewVersion = 0x60000;
#endif

// Reads the extension's file name into a zero-filled buffer and forces the last byte to NUL, so
// the string ends inside the buffer even when the host fills all of it. A name of bufferSize
// characters or more comes back cut to bufferSize - 1.
GLIB_String PluginFileName(int32_t bufferSize) {
    std::vector<char> buffer(static_cast<size_t>(bufferSize), '\0');
    PDFL_ASExtensionGetFileName(gExtensionID, buffer.data(), bufferSize);
    buffer.back() = '\0';
    return GLIB_String(std::string(buffer.data()));
}

void ErrorAlert(const char* text) {
    XCHG_AVAlert(1, text, "OK", nullptr, nullptr, 1);
}

// The alert for a viewer older than the version (upper 16 bits major, lower 16 bits minor).
void AlertVersionTooOld(int32_t version) {
    static const char kFormat[] = "The plug-in %s requires Adobe Acrobat version %d.%02d or newer.";
    const GLIB_String name = PluginFileName(kVersionAlertNameBuffer);
    // Example: 0x50000 gives major 5 and minor 0, shown as 5.00; 0x60005 gives 6.05.
    const int major = static_cast<int>((static_cast<uint32_t>(version) >> 16) & 0xFFFF);
    const int minor = static_cast<int>(static_cast<uint32_t>(version) & 0xFFFF);
    // snprintf with a null buffer measures the text, and one more byte holds the NUL.
    std::vector<char> text(
        static_cast<size_t>(std::snprintf(nullptr, 0, kFormat, name.c_str(), major, minor)) + 1);
    std::snprintf(text.data(), text.size(), kFormat, name.c_str(), major, minor);
    ErrorAlert(text.data());
}

#if GEOMETRY_FLAVOUR_WIN
bool EndsWithApi(const GLIB_String& name) {
    static const char kEnding[] = ".api";
    // A name of four characters or fewer is not trimmed, so ".api" alone stays as it is.
    // "Tool.API" matches because each character is lowered before the comparison.
    if (name.size() <= 4) {
        return false;
    }
    const size_t start = name.size() - 4;
    for (size_t i = 0; i < 4; ++i) {
        const int c = static_cast<unsigned char>(name[start + i]);
        if (std::tolower(c) != kEnding[i]) {
            return false;
        }
    }
    return true;
}
#endif

} // namespace

XCHG_Plugin* XCHG_Plugin::sm_plugin = nullptr;

XCHG_Plugin::XCHG_Plugin()
    : m_didInitializeRegistered(0), m_willQuitRegistered(0), m_initializeFinished(0),
      m_initializeEntered(0) {
    // A second object shows an alert and stays unregistered, and the first object remains the
    // plug-in.
    if (sm_plugin) {
        ErrorAlert("You must only define one object derived from XCHG_Plugin");
        return;
    }
    sm_plugin = this;
}

XCHG_Plugin::~XCHG_Plugin() {
    // Only the registered object clears the pointer, so destroying an unregistered second object
    // leaves the first in place.
    if (sm_plugin == this) {
        sm_plugin = nullptr;
    }
}

ASBool XCHG_Plugin::ExportHFTs() {
    return true;
}

int32_t XCHG_Plugin::GetRequiredAcrobatVersion() const {
#if GEOMETRY_FLAVOUR_WIN
    // 0x50000 is version 5.00 in the major << 16 | minor layout.
    return 0x50000;
#else
    return 0;
#endif
}

ASBool XCHG_Plugin::Handshake(uint32_t handshakeVersion, void* handshakeRecord) {
    if (handshakeVersion != kHandshakeVersion) {
        ErrorAlert("XCHG_Plugin::Handshake: Unexpected handshake version");
        return false;
    }
    auto* record = static_cast<PIHandshakeRecord*>(handshakeRecord);
    // The four callbacks carry the extension identifier and lead to the static cb_ wrappers below.
    record->extensionName = PDFL_ASAtomFromString(GetName());
    record->exportHFTs =
        PDFL_ASCallbackCreateWithExtensionID(gExtensionID, reinterpret_cast<void*>(&cb_ExportHFTs));
    record->importReplaceAndRegister = PDFL_ASCallbackCreateWithExtensionID(
        gExtensionID, reinterpret_cast<void*>(&cb_PrivateImportReplaceAndRegister));
    record->initialize = PDFL_ASCallbackCreateWithExtensionID(
        gExtensionID, reinterpret_cast<void*>(&cb_PrivateInitialize));
    record->unload = PDFL_ASCallbackCreateWithExtensionID(
        gExtensionID, reinterpret_cast<void*>(&cb_PrivateUnload));
    return true;
}

ASBool XCHG_Plugin::ImportReplaceAndRegister() {
    return true;
}

ASBool XCHG_Plugin::Initialize() {
    return true;
}

void XCHG_Plugin::InitializeFinished() {}

void XCHG_Plugin::AppWillQuit() {}

ASBool XCHG_Plugin::Unload() {
    return true;
}

XCHG_Plugin* XCHG_Plugin::GetPlugin() {
    return sm_plugin;
}

int32_t XCHG_Plugin::GetCurrentAcrobatVersion() const {
    int16_t major = 0;
    int16_t minor = 0;
    XCHG_AVAppGetVersion(&major, &minor);
    // Example: major 7 and minor 5 give 0x70005, which compares by plain integer order with
    // GetRequiredAcrobatVersion.
    return static_cast<int32_t>(static_cast<uint32_t>(major) << 16) + minor;
}

GLIB_String XCHG_Plugin::GetPluginFileNameBase() const {
    GLIB_String name = PluginFileName(kFileNameBaseBuffer);
#if GEOMETRY_FLAVOUR_WIN
    if (EndsWithApi(name)) {
        name.resize(name.size() - 4);
    }
#endif
    return name;
}

ASBool XCHG_Plugin::PrivateImportReplaceAndRegister() {
    auto getTable = [](const char* name) {
        return PDFL_ASExtensionMgrGetHFT(PDFL_ASAtomFromString(name), 1);
    };
    // Looks up the debugger-window table under one name and, when it is absent, under the other.
    // The global stays null when neither exists.
    gDebuggerWindowHFT = getTable("ADBE_DebuggerWindow");
    if (!gDebuggerWindowHFT) {
        gDebuggerWindowHFT = getTable("ADBE:DebugWindow");
    }
    XCHG_AVAppRegisterNotification(kAVAppDidInitialize, gExtensionID,
                                   reinterpret_cast<void*>(&cb_PrivateInitializeFinished), nullptr);
    // Each flag is set right after its registration, so PrivateUnload unregisters just what was
    // registered if a later step fails.
    m_didInitializeRegistered = 1;
    XCHG_AVAppRegisterNotification(kAVAppWillQuit, gExtensionID,
                                   reinterpret_cast<void*>(&cb_PrivateAppWillQuit), nullptr);
    m_willQuitRegistered = 1;
    return ImportReplaceAndRegister();
}

ASBool XCHG_Plugin::PrivateInitialize() {
    // Runs before any check, so the framework's handlers are installed even when a check below
    // refuses the host.
    PDFL_ExceptionInitialize();
    XCHG_InstallErrorCallbacks();
    gLocale.Initialize();
    const int32_t required = GetRequiredAcrobatVersion();
    // Example: a required 0x50000 against a host at 0x40005 fails; the alert shows 5.00 and false
    // is returned without setting m_initializeEntered.
    if (required > GetCurrentAcrobatVersion()) {
        AlertVersionTooOld(required);
        return false;
    }
    if (!IsOSSupported()) {
        return false;
    }
#if GEOMETRY_FLAVOUR_MAC
    // The Mac build calls AcroView members of the newer declarations (selectors 397 to 534),
    // which a table bound at an older version does not hold.
    if (gAcroViewVersion < kNewerAcroViewVersion) {
        AlertVersionTooOld(static_cast<int32_t>(kNewerAcroViewVersion));
        return false;
    }
#endif
    // Set only after every check passes, so a refused host never gets Unload.
    m_initializeEntered = 1;
    return Initialize();
}

void XCHG_Plugin::PrivateInitializeFinished() {
    m_initializeFinished = 1;
    InitializeFinished();
}

void XCHG_Plugin::PrivateAppWillQuit() {
    AppWillQuit();
    m_initializeFinished = 0;
}

ASBool XCHG_Plugin::PrivateUnload() {
    // Without the plug-in's Initialize there is nothing of the plug-in's to undo.
    const ASBool result = m_initializeEntered ? Unload() : true;
    m_initializeEntered = 0;
    // Unload runs before the notifications are removed, and each notification is unregistered with
    // the same callback it was registered with.
    if (m_didInitializeRegistered) {
        XCHG_AVAppUnregisterNotification(kAVAppDidInitialize, gExtensionID,
                                         reinterpret_cast<void*>(&cb_PrivateInitializeFinished),
                                         nullptr);
        m_didInitializeRegistered = 0;
    }
    if (m_willQuitRegistered) {
        XCHG_AVAppUnregisterNotification(kAVAppWillQuit, gExtensionID,
                                         reinterpret_cast<void*>(&cb_PrivateAppWillQuit), nullptr);
        m_willQuitRegistered = 0;
    }
    return result;
}

ASBool XCHG_Plugin::cb_ExportHFTs() {
    // When no plug-in is registered, each callback that returns a value answers false, and the two
    // notification callbacks do nothing.
    return PDFL_CallbackBarrier(kClassName, "ExportHFTs",
                                [] { return sm_plugin ? sm_plugin->ExportHFTs() : ASBool(false); });
}

ASBool XCHG_Plugin::cb_PrivateImportReplaceAndRegister() {
    return PDFL_CallbackBarrier(kClassName, "PrivateImportReplaceAndRegister", [] {
        return sm_plugin ? sm_plugin->PrivateImportReplaceAndRegister() : ASBool(false);
    });
}

ASBool XCHG_Plugin::cb_PrivateInitialize() {
    return PDFL_CallbackBarrier(kClassName, "PrivateInitialize", [] {
        return sm_plugin ? sm_plugin->PrivateInitialize() : ASBool(false);
    });
}

void XCHG_Plugin::cb_PrivateInitializeFinished(void*) {
    PDFL_CallbackBarrier(kClassName, "PrivateInitializeFinished", [] {
        if (sm_plugin) {
            sm_plugin->PrivateInitializeFinished();
        }
    });
}

void XCHG_Plugin::cb_PrivateAppWillQuit(void*) {
    PDFL_CallbackBarrier(kClassName, "PrivateAppWillQuit", [] {
        if (sm_plugin) {
            sm_plugin->PrivateAppWillQuit();
        }
    });
}

ASBool XCHG_Plugin::cb_PrivateUnload() {
    return PDFL_CallbackBarrier(kClassName, "PrivateUnload", [] {
        return sm_plugin ? sm_plugin->PrivateUnload() : ASBool(false);
    });
}
