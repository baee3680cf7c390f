// The optional debugger-window table: a host that offers it shows the plug-in's debug text in a
// window of its own.
#pragma once

#include "HostTables.h"

// The names under which a host may offer the table (the newer first), both at version 1.
constexpr const char* kDebuggerWindowTableName = "ADBE_DebuggerWindow";
constexpr const char* kDebugWindowTableName = "ADBE:DebugWindow";
constexpr HostTableVersion kDebuggerWindowTableVersion = 1;

// Entry 3: appends a text to the window.
constexpr HostSelector kSelDebuggerWindowOutput = 3;
using DebuggerWindowOutputProc = void (*)(const char* text);
