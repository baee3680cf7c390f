// The AcroView functions of windows and idle procedures. Windows are made at the older selector
// (16-bit rectangles) and the newer one alike; the frame functions exist at the newer selectors
// only, the interior at both. Selectors 182 (a new window with a platform window of the host's
// own) and 193 (the title) are members that the plug-in knows only by their selector.
#include "HostEntryFor.h"
#include "HostErrors.h"
#include "HostFunctionSets.h"
#include "HostIdle.h"
#include "HostWindows.h"
#include "StandinHost.h"

#include "AcroViewFunctions.h"

#include <algorithm>
#include <cstring>

// The HostFunction specializations below give these two numbered selectors their signatures so
// InstallHostFunction can bind them. They sit at global scope, where the primary template must be.
constexpr HostSelector kSelAVWindowNew = 182;
constexpr HostSelector kSelAVWindowGetTitle = 193;

// clang-format off
template <> struct HostFunction<kHostTableAcroView, kSelAVWindowNew> : HostFunctionOf<AVWindow*(int32_t, uint32_t, AVWindowHandler*, ASExtension*)> {};
// Title entry: the window, an optional buffer and its size in bytes, answering the title's full
// length.
template <> struct HostFunction<kHostTableAcroView, kSelAVWindowGetTitle> : HostFunctionOf<int32_t(AVWindow*, char*, int32_t)> {};
// clang-format on

namespace standin {
namespace {

HostWindows& Windows() {
    return Host::Current().Windows();
}

// The procedure, client data and period are passed on unchanged to HostIdle.
void AppRegisterIdleProc(AVIdleProc procedure, void* clientData, uint32_t period) {
    Host::Current().Idle().Register(procedure, clientData, period);
}

void AppUnregisterIdleProc(AVIdleProc procedure, void* clientData) {
    Host::Current().Idle().Unregister(procedure, clientData);
}

// Both the older and the newer from-platform-thing selectors install this one function.
AVWindow* WindowNewFromPlatformThing(int32_t layer, uint32_t flags, AVWindowHandler* handler,
                                     ASExtension* extension, void* platformThing) {
    return Windows().New(layer, flags, handler, extension, platformThing);
}

// The host's own platform windows are not modelled: the window stands on none.
AVWindow* WindowNew(int32_t layer, uint32_t flags, AVWindowHandler* handler,
                    ASExtension* extension) {
    // With a null platform thing, Destroy calls no destroyPlatformThing callback and
    // WindowGetPlatformThing answers null.
    return Windows().New(layer, flags, handler, extension, nullptr);
}

void WindowDestroy(AVWindow* window) {
    Windows().Destroy(window);
}

void WindowShow(AVWindow* window) {
    // Showing and hiding only set the flag, and Live makes them throw for an ended window.
    Windows().Live(window).visible = true;
}

void WindowHide(AVWindow* window) {
    Windows().Live(window).visible = false;
}

ASBool WindowIsVisible(AVWindow* window) {
    return Windows().Live(window).visible;
}

void* WindowGetPlatformThing(AVWindow* window) {
    // Known lets the platform window and owner data be read even after the window has ended, for
    // instance in a didClose callback, while setting owner data needs a live window.
    return Windows().Known(window).platformThing;
}

void* WindowGetOwnerData(AVWindow* window) {
    return Windows().Known(window).ownerData;
}

void WindowSetOwnerData(AVWindow* window, void* ownerData) {
    Windows().Live(window).ownerData = ownerData;
}

// The title's length; with a buffer, as much of it as fits with a NUL.
int32_t WindowGetTitle(AVWindow* window, char* buffer, int32_t size) {
    const std::string& title = Windows().Live(window).title;
    if (buffer && size > 0) {
        // For the title "Tools" with size 4, "Too" and a NUL are written and 5 is returned. With a
        // null buffer or a size of 0 nothing is written, still returning 5. A result of at least
        // `size` therefore means the text was cut short.
        const size_t length = std::min(title.size(), static_cast<size_t>(size - 1));
        std::memcpy(buffer, title.data(), length);
        buffer[length] = '\0';
    }
    return static_cast<int32_t>(title.size());
}

void WindowGetFrame(AVWindow* window, AVRect32* frame) {
    // The null check comes before Live, so a null destination is a bad argument even for a dead
    // window.
    if (!frame) {
        throw HostError(kHostErrorBadArgument, "no place for the frame");
    }
    *frame = Windows().Live(window).frame;
}

void WindowSetFrame(AVWindow* window, const AVRect32* frame) {
    if (!frame) {
        throw HostError(kHostErrorBadArgument, "no frame");
    }
    // The frame is written directly, with none of the will-be-resized or did-resize callbacks that
    // HostWindows::Resize makes.
    Windows().Live(window).frame = *frame;
}

// The stand-in's windows have no decoration: the interior is the frame.
void OlderWindowGetInterior(AVWindow* window, AVRect16* interior) {
    if (!interior) {
        throw HostError(kHostErrorBadArgument, "no place for the interior");
    }
    // Each coordinate is cast to int16_t, so a frame coordinate outside the 16-bit range does not
    // keep its value in the older interior.
    const AVRect32& frame = Windows().Live(window).frame;
    *interior = AVRect16{static_cast<int16_t>(frame.left), static_cast<int16_t>(frame.top),
                         static_cast<int16_t>(frame.right), static_cast<int16_t>(frame.bottom)};
}

void NewerWindowGetInterior(AVWindow* window, AVRect32* interior) {
    // This reuses WindowGetFrame, including its null check and its "no place for the frame"
    // message.
    WindowGetFrame(window, interior);
}

void WindowSetWantsKey(AVWindow* window, ASBool wantsKey) {
    Windows().Live(window).wantsKey = wantsKey != 0;
}

ASBool WindowIsKey(AVWindow* window) {
    // Live is called only for its check, so an ended window throws instead of answering false.
    Windows().Live(window);
    return Windows().KeyWindow() == window;
}

void WindowBecomeKey(AVWindow* window) {
    Windows().BecomeKey(window);
}

void WindowResignKey(AVWindow* window) {
    Windows().ResignKey(window);
}

} // namespace

// The frame functions get only newer selectors. The interior has a 16-bit and a 32-bit function at
// the older and newer selectors.
void InstallWindowFunctions(HostTableRegistry& tables) {
    InstallHostFunction<kHostTableAcroView, kSelAVAppRegisterIdleProc, &AppRegisterIdleProc>(
        tables);
    InstallHostFunction<kHostTableAcroView, kSelAVAppUnregisterIdleProc, &AppUnregisterIdleProc>(
        tables);
    InstallHostFunction<kHostTableAcroView, kSelAVWindowNew, &WindowNew>(tables);
    InstallHostFunction<kHostTableAcroView, kSelOlderAVWindowNewFromPlatformThing,
                        &WindowNewFromPlatformThing>(tables);
    InstallHostFunction<kHostTableAcroView, kSelNewerAVWindowNewFromPlatformThing,
                        &WindowNewFromPlatformThing>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVWindowDestroy, &WindowDestroy>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVWindowShow, &WindowShow>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVWindowHide, &WindowHide>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVWindowIsVisible, &WindowIsVisible>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVWindowGetPlatformThing, &WindowGetPlatformThing>(
        tables);
    InstallHostFunction<kHostTableAcroView, kSelAVWindowGetOwnerData, &WindowGetOwnerData>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVWindowSetOwnerData, &WindowSetOwnerData>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVWindowGetTitle, &WindowGetTitle>(tables);
    InstallHostFunction<kHostTableAcroView, kSelNewerAVWindowGetFrame, &WindowGetFrame>(tables);
    InstallHostFunction<kHostTableAcroView, kSelNewerAVWindowSetFrame, &WindowSetFrame>(tables);
    InstallHostFunction<kHostTableAcroView, kSelOlderAVWindowGetInterior, &OlderWindowGetInterior>(
        tables);
    InstallHostFunction<kHostTableAcroView, kSelNewerAVWindowGetInterior, &NewerWindowGetInterior>(
        tables);
    InstallHostFunction<kHostTableAcroView, kSelAVWindowSetWantsKey, &WindowSetWantsKey>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVWindowIsKey, &WindowIsKey>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVWindowBecomeKey, &WindowBecomeKey>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVWindowResignKey, &WindowResignKey>(tables);
}

} // namespace standin
