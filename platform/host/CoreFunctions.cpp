// The Core table: exception frames, atoms, callbacks, table look-up, configuration and the
// extension's file name.
#include "HostEntryFor.h"
#include "HostErrors.h"
#include "HostFunctionSets.h"
#include "StandinHost.h"

#include <algorithm>
#include <cstring>

namespace standin {
namespace {

Host& TheHost() {
    return Host::Current();
}

// Raising leaves through the innermost frame, so it does not go through the entry template,
// whose caller would otherwise be jumped over with the call record still alive.
void Raise(int32_t error) {
    // Recorded by hand, with the error as its one argument, since no entry template wraps this
    // function.
    TheHost().RecordCall(HostCall{"Core", kCoreRaiseSelector, {static_cast<uint64_t>(error)}, {}});
    RaiseHostError(error);
}

void PushFrame(void* record, HostFrameRestoreProc restore) {
    if (!record || !restore) {
        throw HostError(kHostErrorBadArgument, "frame without record or restore routine");
    }
    TheHost().Frames().Push(HostFrame{record, restore});
}

void PopFrame() {
    // Popping an empty stack does not throw; it is noted as a protocol fault and the call returns.
    if (!TheHost().Frames().Pop()) {
        TheHost().NoteProtocolFault("frame popped with no frame pushed");
    }
}

int32_t CurrentError() {
    return TheHost().Frames().CurrentError();
}

ASAtom AtomFromString(const char* text) {
    if (!text) {
        throw HostError(kHostErrorBadArgument, "atom of no text");
    }
    return TheHost().Atoms().FromString(text);
}

const char* AtomGetString(ASAtom atom) {
    const char* text = TheHost().Atoms().ToString(atom);
    // An unknown atom is an error here, while ExtensionMgrGetHFT and GetConfiguration turn one
    // into null.
    if (!text) {
        throw HostError(kHostErrorBadArgument, "unknown atom");
    }
    return text;
}

ASCallback CallbackCreate(ASExtension* extension, void* procedure) {
    return TheHost().Resources().CreateCallback(extension, procedure);
}

// A callback destroyed twice (or never made) is the plug-in's fault; the host notes it.
void CallbackDestroy(ASCallback callback) {
    if (!TheHost().Resources().DestroyCallback(callback)) {
        TheHost().NoteProtocolFault("a callback that is not alive was destroyed");
    }
}

HFT ExtensionMgrGetHFT(ASAtom name, uint32_t version) {
    const char* text = TheHost().Atoms().ToString(name);
    // An atom with no text gives null rather than an error; otherwise the table is looked up by
    // name and version.
    return text ? TheHost().Tables().Find(text, version) : nullptr;
}

void* GetConfiguration(ASAtom key) {
    const char* text = TheHost().Atoms().ToString(key);
    // As with the table look-up, an unknown atom gives null.
    return text ? TheHost().Resources().Configuration(text) : nullptr;
}

int32_t ExtensionGetFileName(ASExtension* extension, char* buffer, int32_t size) {
    // The extension is checked before its fileName is read.
    TheHost().Resources().CheckExtension(extension);
    if (!buffer || size <= 0) {
        throw HostError(kHostErrorBadArgument, "no room for the file name");
    }
    const std::string& name = extension->fileName;
    // Cuts the name to size - 1 bytes and returns the count copied, NUL excluded: size 5 and name
    // plugin.api give plug and 4.
    const size_t length = std::min(name.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, name.data(), length);
    buffer[length] = '\0';
    return static_cast<int32_t>(length);
}

} // namespace

void InstallCoreFunctions(HostTableRegistry& tables) {
    using RaiseProc = HostFunction<kHostTableCore, kCoreRaiseSelector>::Proc;
    // Raise is installed without the template, so this assert checks that its type is the table's
    // declared procedure type before the reinterpret_cast, a cast that would otherwise accept any
    // function.
    static_assert(std::is_same_v<RaiseProc, decltype(&Raise)>, "raise signature");
    tables.Install("Core", kCoreRaiseSelector, reinterpret_cast<HostEntry>(&Raise));
    // The remaining lines register through the template under their Core selectors.
    InstallHostFunction<kHostTableCore, kCorePushFrameSelector, &PushFrame>(tables);
    InstallHostFunction<kHostTableCore, kCorePopFrameSelector, &PopFrame>(tables);
    InstallHostFunction<kHostTableCore, kCoreCurrentErrorSelector, &CurrentError>(tables);
    InstallHostFunction<kHostTableCore, kSelASAtomFromString, &AtomFromString>(tables);
    InstallHostFunction<kHostTableCore, kSelASAtomGetString, &AtomGetString>(tables);
    InstallHostFunction<kHostTableCore, kSelASCallbackCreateWithExtensionID, &CallbackCreate>(
        tables);
    InstallHostFunction<kHostTableCore, kSelASCallbackDestroy, &CallbackDestroy>(tables);
    InstallHostFunction<kHostTableCore, kSelASExtensionMgrGetHFT, &ExtensionMgrGetHFT>(tables);
    InstallHostFunction<kHostTableCore, kSelASGetConfiguration, &GetConfiguration>(tables);
    InstallHostFunction<kHostTableCore, kSelASExtensionGetFileName, &ExtensionGetFileName>(tables);
}

} // namespace standin
