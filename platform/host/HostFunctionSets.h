// The stand-in viewer's implementations of the host function tables, installed by table.
#pragma once

#include "HostTableRegistry.h"

namespace standin {

void InstallCoreFunctions(HostTableRegistry& tables);
void InstallAcroSupportFunctions(HostTableRegistry& tables);
void InstallCosFunctions(HostTableRegistry& tables);
void InstallPDModelFunctions(HostTableRegistry& tables);
void InstallAcroViewFunctions(HostTableRegistry& tables);

} // namespace standin
