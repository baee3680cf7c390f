// The AcroView functions of tools, tool buttons and tool bars. The tool and tool-bar-position
// registrations sit at the flavour's selector: the older one on Windows, the newer on the Mac.
#include "HostEntryFor.h"
#include "HostErrors.h"
#include "HostFunctionSets.h"
#include "HostTools.h"
#include "StandinHost.h"

#include "AcroViewFunctions.h"

namespace standin {
namespace {

#if GEOMETRY_FLAVOUR_WIN
// The two constants switch together by flavour. InstallToolFunctions binds AppRegisterTool and
// AppRegisterToolBarPosition under whichever pair is compiled in, so this file installs nothing at
// the other flavour's pair of selectors.
constexpr HostSelector kRegisterTool = kSelOlderAVAppRegisterTool;
constexpr HostSelector kRegisterToolBarPosition = kSelOlderAVAppRegisterToolBarPosition;
#else
constexpr HostSelector kRegisterTool = kSelNewerAVAppRegisterTool;
constexpr HostSelector kRegisterToolBarPosition = kSelNewerAVAppRegisterToolBarPosition;
#endif

// Tools() and Bars() ask Host::Current() again on every call instead of keeping a reference, so
// each function works on whichever host is current at the moment the plug-in calls it.
HostTools& Tools() {
    return Host::Current().Tools();
}

HostToolBars& Bars() {
    return Tools().Bars();
}

// Atoms().ToString gives null for an atom the host's table does not know. That null becomes a
// bad-argument HostError before it reaches the std::string constructor, which cannot take a null
// pointer.
std::string AtomText(ASAtom atom) {
    const char* text = Host::Current().Atoms().ToString(atom);
    if (!text) {
        throw HostError(kHostErrorBadArgument, "not an atom");
    }
    return text;
}

AVToolBarObj* AppGetToolBar() {
    return Bars().MainToolBar();
}

AVTool* AppGetActiveTool() {
    return Tools().ActiveTool();
}

AVTool* AppGetDefaultTool() {
    return Tools().DefaultTool();
}

// The ASBool is compared with zero, so any nonzero value counts as persistent: 2 gives true just
// as 1 does.
void AppSetActiveTool(AVTool* tool, ASBool persistent) {
    Tools().SetActiveTool(tool, persistent != 0);
}

void AppRegisterTool(AVTool* tool) {
    Tools().Register(tool);
}

ASBool ToolIsPersistent(AVTool* tool) {
    return Tools().IsPersistent(tool);
}

// The atom becomes text first, so an unknown atom throws here before the bar is searched at all.
AVToolButtonObj* ToolBarGetButtonByName(AVToolBarObj* bar, ASAtom name) {
    return Bars().ButtonByName(bar, AtomText(name));
}

void ToolBarAddButton(AVToolBarObj* bar, AVToolButtonObj* button, ASBool before,
                      AVToolButtonObj* other) {
    // `before` is normalised to bool the same way as in AppSetActiveTool. The placement relative
    // to `other` is left to HostToolBars::AddButton.
    Bars().AddButton(bar, button, before != 0, other);
}

ASBool ToolBarIsRoomFor(AVToolBarObj* bar, int16_t buttons, int16_t separators) {
    return Bars().IsRoomFor(bar, buttons, separators);
}

// The name passes through AtomText, so an unknown atom throws before any button is made. The
// separator flag is normalised with != 0.
AVToolButtonObj* ToolButtonNew(ASAtom name, void* icon, ASBool, ASBool separator) {
    return Bars().NewButton(AtomText(name), icon, separator != 0);
}

void ToolButtonDestroy(AVToolButtonObj* button) {
    Bars().DestroyButton(button);
}

ASAtom ToolButtonGetName(AVToolButtonObj* button) {
    // CheckedButton validates the button first. The stored name string is then interned back into
    // an atom through the same atom table that AtomText reads.
    return Host::Current().Atoms().FromString(Bars().CheckedButton(button)->name);
}

void ToolButtonSetExecuteProc(AVToolButtonObj* button, AVExecuteProc procedure, void* clientData) {
    // CheckedButton is called only for its check, and its result is discarded. The two fields are
    // then written through the caller's own pointer, and only after that check has returned.
    Bars().CheckedButton(button);
    button->execute = procedure;
    button->executeData = clientData;
}

void ToolButtonSetComputeEnabledProc(AVToolButtonObj* button, AVComputeEnabledProc procedure,
                                     void* clientData) {
    Bars().CheckedButton(button);
    button->computeEnabled = procedure;
    button->computeEnabledData = clientData;
}

// The marked procedure has the same AVComputeEnabledProc type as the enabled one but goes into its
// own pair of fields, so setting one never replaces the other.
void ToolButtonSetComputeMarkedProc(AVToolButtonObj* button, AVComputeEnabledProc procedure,
                                    void* clientData) {
    Bars().CheckedButton(button);
    button->computeMarked = procedure;
    button->computeMarkedData = clientData;
}

void ToolButtonSetHelpText(AVToolButtonObj* button, const char* text) {
    // The null check runs before the button is checked, so a null text is reported as a bad
    // argument even when the button is invalid as well.
    if (!text) {
        throw HostError(kHostErrorBadArgument, "help text missing");
    }
    Bars().CheckedButton(button)->helpText = text;
}

AVToolBarObj* ToolBarNewFlyout() {
    return Bars().NewFlyout();
}

void ToolButtonSetFlyout(AVToolButtonObj* button, AVToolBarObj* flyout) {
    Bars().SetFlyout(button, flyout);
}

AVToolBarObj* ToolBarNew(const char* name, const char* title) {
    return Bars().NewToolBar(name, title);
}

AVToolBarObj* AppGetToolBarByName(const char* name) {
    // A null name is turned into a bad-argument HostError here, before FindToolBar is reached.
    if (!name) {
        throw HostError(kHostErrorBadArgument, "tool bar looked up without a name");
    }
    return Bars().FindToolBar(name);
}

void AppRegisterToolBarPosition(const char* name, ASBool flag, AVToolBarPosition* position) {
    // `flag` is handed on as the raw ASBool, not normalised with != 0 as the button and tool
    // functions are.
    Bars().RegisterPosition(name, flag, position);
}

} // namespace

// Each call binds one AcroView selector to one function above. Every selector is a fixed AcroView
// selector except kRegisterTool and kRegisterToolBarPosition, which come from the flavour switch
// at the top.
void InstallToolFunctions(HostTableRegistry& tables) {
    InstallHostFunction<kHostTableAcroView, kSelAVAppGetToolBar, &AppGetToolBar>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVAppGetActiveTool, &AppGetActiveTool>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVAppGetDefaultTool, &AppGetDefaultTool>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVAppSetActiveTool, &AppSetActiveTool>(tables);
    InstallHostFunction<kHostTableAcroView, kRegisterTool, &AppRegisterTool>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVToolIsPersistent, &ToolIsPersistent>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVToolBarGetButtonByName, &ToolBarGetButtonByName>(
        tables);
    InstallHostFunction<kHostTableAcroView, kSelAVToolBarAddButton, &ToolBarAddButton>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVToolBarIsRoomFor, &ToolBarIsRoomFor>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVToolButtonNew, &ToolButtonNew>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVToolButtonDestroy, &ToolButtonDestroy>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVToolButtonGetName, &ToolButtonGetName>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVToolButtonSetExecuteProc,
                        &ToolButtonSetExecuteProc>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVToolButtonSetComputeEnabledProc,
                        &ToolButtonSetComputeEnabledProc>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVToolButtonSetComputeMarkedProc,
                        &ToolButtonSetComputeMarkedProc>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVToolButtonSetHelpText, &ToolButtonSetHelpText>(
        tables);
    InstallHostFunction<kHostTableAcroView, kSelAVToolBarNewFlyout, &ToolBarNewFlyout>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVToolButtonSetFlyout, &ToolButtonSetFlyout>(
        tables);
    InstallHostFunction<kHostTableAcroView, kSelAVToolBarNew, &ToolBarNew>(tables);
    InstallHostFunction<kHostTableAcroView, kSelAVAppGetToolBarByName, &AppGetToolBarByName>(
        tables);
    InstallHostFunction<kHostTableAcroView, kRegisterToolBarPosition, &AppRegisterToolBarPosition>(
        tables);
}

} // namespace standin
