// Stand-in for Gestalt. The answers are settings: by default system version 0x1040 (10.4) and
// the Appearance Manager present.
#pragma once

#include "MacTypes.h"

constexpr OSType gestaltSystemVersion = 0x73797376;  // 'sysv'
constexpr OSType gestaltAppearanceAttr = 0x61707072; // 'appr'
enum { gestaltAppearanceExists = 0 };
constexpr OSErr gestaltUndefSelectorErr = -5551;

OSErr Gestalt(OSType selector, SInt32* response);

namespace standin {

// Sets the answer for a selector; RemoveGestalt makes it unknown; ResetGestalt the defaults.
void MacSetGestalt(OSType selector, SInt32 response);
void MacRemoveGestalt(OSType selector);
void MacResetGestalt();

} // namespace standin
