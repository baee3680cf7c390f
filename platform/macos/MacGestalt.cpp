/*
 * Gestalt answers come from one process-wide map that is filled from Defaults on first use. The
 * standin setters edit that same map, and MacResetGestalt replaces it with a fresh copy of the
 * defaults. Each query first checks the fault switch named "Gestalt", then looks up the selector.
 */
#include "MacGestalt.h"

#include "StandInFaults.h"

#include <map>

namespace {

std::map<OSType, SInt32> Defaults() {
    return {{gestaltSystemVersion, 0x1040}, {gestaltAppearanceAttr, 1 << gestaltAppearanceExists}};
}

std::map<OSType, SInt32>& Answers() {
    // A function-local static, so the defaults are copied in on the first call from any of the
    // functions below.
    static std::map<OSType, SInt32> answers = Defaults();
    return answers;
}

} // namespace

OSErr Gestalt(OSType selector, SInt32* response) {
    int32_t error = 0;
    if (standin::ShouldFail("Gestalt", &error))
        return static_cast<OSErr>(error);
    auto found = Answers().find(selector);
    // An unknown selector leaves response untouched. A null response is accepted and still reports
    // whether the selector is known.
    if (found == Answers().end())
        return gestaltUndefSelectorErr;
    if (response)
        *response = found->second;
    return noErr;
}

namespace standin {

void MacSetGestalt(OSType selector, SInt32 response) {
    Answers()[selector] = response;
}

void MacRemoveGestalt(OSType selector) {
    Answers().erase(selector);
}

void MacResetGestalt() {
    Answers() = Defaults();
}

} // namespace standin
