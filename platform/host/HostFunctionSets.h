// The stand-in viewer's implementations of the host function tables, installed by table.
#pragma once

#include "HostTableRegistry.h"

namespace standin {

void InstallCoreFunctions(HostTableRegistry& tables);
void InstallAcroSupportFunctions(HostTableRegistry& tables);
void InstallCosFunctions(HostTableRegistry& tables);
void InstallPDModelFunctions(HostTableRegistry& tables);
void InstallAcroViewFunctions(HostTableRegistry& tables);
void InstallMenuFunctions(HostTableRegistry& tables);
// Installs only the AcroSupport path-from-DI-path function. For an absolute path with no relative
// base, that function returns null when nothing exists there.
void InstallHelpFunctions(HostTableRegistry& tables);
void InstallProgressFunctions(HostTableRegistry& tables);
void InstallWindowOrderFunctions(HostTableRegistry& tables);
void InstallToolFunctions(HostTableRegistry& tables);
void InstallPageViewFunctions(HostTableRegistry& tables);
void InstallDebuggerFunctions(HostTableRegistry& tables);
void InstallWindowFunctions(HostTableRegistry& tables);
void InstallWinTableFunctions(HostTableRegistry& tables);
void InstallDialogManagerFunctions(HostTableRegistry& tables);
void InstallWindowsUtilityFunctions(HostTableRegistry& tables);

} // namespace standin
