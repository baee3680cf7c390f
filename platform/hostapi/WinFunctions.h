// Selectors and signatures of the host's Win table (Windows viewers). Selector 1 takes the
// window of a new modeless dialog; selector 4 gives the window that dialogs over a viewer
// document take as their parent; the others pass one 32-bit value in or out.
#pragma once

#include "AcroViewTypes.h"
#include "HostFunctions.h"

#include <cstdint>

constexpr HostSelector kSelWinDialogCreated = 1;
constexpr HostSelector kSelWinCall2 = 2;
constexpr HostSelector kSelWinCall3 = 3;
constexpr HostSelector kSelWinCall4 = 4;
constexpr HostSelector kSelWinCall5 = 5;
constexpr HostSelector kSelWinCall6 = 6;

// clang-format off
template <> struct HostFunction<kHostTableWin, kSelWinDialogCreated> : HostFunctionOf<void(void*)> {};
template <> struct HostFunction<kHostTableWin, kSelWinCall2> : HostFunctionOf<void(uint32_t)> {};
template <> struct HostFunction<kHostTableWin, kSelWinCall3> : HostFunctionOf<uint32_t(uint32_t)> {};
template <> struct HostFunction<kHostTableWin, kSelWinCall4> : HostFunctionOf<void*(AVDoc*)> {};
template <> struct HostFunction<kHostTableWin, kSelWinCall5> : HostFunctionOf<uint32_t()> {};
template <> struct HostFunction<kHostTableWin, kSelWinCall6> : HostFunctionOf<uint32_t()> {};
// clang-format on
