/*
 * Records an unavailable entry's call in the current host, naming an unknown table "?", then
 * raises its error.
 */
#include "UnavailableEntries.h"

#include "StandinHost.h"

namespace standin {

void ReportUnavailableCall(int tableIndex, HostSelector selector, int32_t error) {
    const char* table = HostTableName(tableIndex);
    Host::Current().RecordUnavailableCall(table ? table : "?", selector, error);
    RaiseHostError(error);
}

} // namespace standin
