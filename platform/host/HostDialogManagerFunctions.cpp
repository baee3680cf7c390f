// The host functions around the dialog manager: the AcroViewSweetPea table (basic suite,
// plug-in reference, resource access), the ASExtra functions of host text objects, host memory
// of a given size (AcroSupport 1) and the width of a host-encoded character (PDModel 305).
#include "HostDialogManager.h"
#include "HostEntryFor.h"
#include "HostErrors.h"
#include "HostFunctionSets.h"
#include "StandinHost.h"

#include "ADMFunctions.h"

namespace standin {
namespace {

// What AcroViewSweetPea selector 5 answers.
constexpr uint16_t kSelector5Answer = 1;

// Looked up through Host::Current() on each call, so every function acts on the current host's
// manager.
HostDialogManager& DM() {
    return Host::Current().DialogManager();
}

ADMSuite BasicSuite() {
    return DM().BasicSuite();
}

void* PluginRef() {
    return DM().PluginRef();
}

// The plug-in reference is checked before the out place, so a wrong reference is noted as a
// protocol fault even when the place is null.
void GetResourceAccess(void* plugin, void** access) {
    DM().CheckPluginRef(plugin);
    if (!access) {
        throw HostError(kHostErrorBadArgument, "no place for the resource access");
    }
    *access = DM().ResourceAccess();
}

void SetResourceAccess(void* plugin, void* access) {
    DM().CheckPluginRef(plugin);
    // Changes only the current value; Leaks reports it unless the plug-in puts back the viewer's
    // value.
    DM().SetResourceAccess(access);
}

// Answers kSelector5Answer whatever the state.
uint16_t Selector5() {
    return kSelector5Answer;
}

ASText TextNew() {
    return DM().NewText();
}

void TextDestroy(ASText text) {
    DM().DestroyText(text);
}

// Both checks run before the clear, so a bad call leaves the text as it was.
void TextSetUnicode(ASText text, const ADMUnicode* units, int32_t form) {
    ASTextRec& live = DM().Live(text);
    if (!units || form != kASTextUnicodeForm) {
        throw HostError(kHostErrorBadArgument, "a text is set from UTF-16 units");
    }
    live.text.clear();
    // Copies units up to the first zero unit, which is not stored.
    for (const ADMUnicode* unit = units; *unit; ++unit) {
        live.text += static_cast<char16_t>(*unit);
    }
}

void TextSetHostText(ASText text, const char* narrow) {
    ASTextRec& live = DM().Live(text);
    if (!narrow) {
        throw HostError(kHostErrorBadArgument, "no text");
    }
    // Host text is code page 1252 with one unit per byte, e.g. "abc" becomes three units.
    live.text = ADMWideText(narrow);
}

const ADMUnicode* TextGetUnicode(ASText text) {
    static_assert(sizeof(char16_t) == sizeof(ADMUnicode), "UTF-16 units");
    // The pointer is into the record's string, so it stays valid only until the text is changed or
    // destroyed.
    return reinterpret_cast<const ADMUnicode*>(DM().Live(text).text.c_str());
}

void TextMakeEmpty(ASText text) {
    DM().Live(text).text.clear();
}

void* Allocate(uint32_t size) {
    return Host::Current().Resources().AllocateHostMemory(size);
}

// Only the first byte is looked at, and ADMNarrowExtraBytes gives 0 for any byte, so every
// character here is one byte.
int32_t CharExtraBytes(const char* text) {
    if (!text) {
        throw HostError(kHostErrorBadArgument, "no text");
    }
    return ADMNarrowExtraBytes(static_cast<unsigned char>(*text));
}

} // namespace

// InstallHostFunction wires each function to its table and selector; the suites themselves come
// from the basic suite that this table hands out.
void InstallDialogManagerFunctions(HostTableRegistry& tables) {
    InstallHostFunction<kHostTableAcroViewSweetPea, kSelSweetPeaBasicSuite, &BasicSuite>(tables);
    InstallHostFunction<kHostTableAcroViewSweetPea, kSelSweetPeaPluginRef, &PluginRef>(tables);
    InstallHostFunction<kHostTableAcroViewSweetPea, kSelSweetPeaGetResourceAccess,
                        &GetResourceAccess>(tables);
    InstallHostFunction<kHostTableAcroViewSweetPea, kSelSweetPeaSetResourceAccess,
                        &SetResourceAccess>(tables);
    InstallHostFunction<kHostTableAcroViewSweetPea, kSelSweetPeaSelector5, &Selector5>(tables);
    InstallHostFunction<kHostTableASExtra, kSelASTextNew, &TextNew>(tables);
    InstallHostFunction<kHostTableASExtra, kSelASTextDestroy, &TextDestroy>(tables);
    InstallHostFunction<kHostTableASExtra, kSelASTextSetUnicode, &TextSetUnicode>(tables);
    InstallHostFunction<kHostTableASExtra, kSelASTextSetHostText, &TextSetHostText>(tables);
    InstallHostFunction<kHostTableASExtra, kSelASTextGetUnicode, &TextGetUnicode>(tables);
    InstallHostFunction<kHostTableASExtra, kSelASTextMakeEmpty, &TextMakeEmpty>(tables);
    InstallHostFunction<kHostTableAcroSupport, kSelASmalloc, &Allocate>(tables);
    InstallHostFunction<kHostTablePDModel, kSelPDHostCharExtraBytes, &CharExtraBytes>(tables);
}

} // namespace standin
