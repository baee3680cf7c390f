/*
 * Holds one row per host table giving its version in each viewer generation, and maps a major
 * version to the newest generation included. GenerationGrants collects each table's distinct
 * nonzero versions up to that generation and leaves out the other platform's table. GrantOnly
 * first withdraws every row's table at every known version and then grants the map.
 */
#include "HostGenerations.h"

#include "HostTableRegistry.h"
#include "StandinHost.h"

#include <algorithm>
#include <stdexcept>

namespace standin {
namespace {

struct GenerationColumn {
    const char* name;
    // The table's version in the generations of viewers 2/3, 4, 5, 6 and 7; 0 for none.
    HostTableVersion versions[5];
};

const GenerationColumn kColumns[] = {
    {"Core", {0x20000, 0x40000, 0x40000, 0x50000, 0x50000}},
    {"AcroSupport", {0x20002, 0x40000, 0x50000, 0x60000, 0x70000}},
    {"Cos", {0x20002, 0x40000, 0x50000, 0x60000, 0x70000}},
    {"PDModel", {0x20002, 0x40000, 0x50000, 0x60000, 0x70000}},
    {"AcroView", {0x20002, 0x40000, 0x50000, 0x60000, 0x70000}},
    {"Macintosh", {0x20000, 0x20000, 0x20000, 0x20002, 0x20002}},
    {"Win", {0x20000, 0x40000, 0x50000, 0x50000, 0x50000}},
    {"PDFEditWrite", {0, 0x40000, 0x50000, 0x60000, 0x70000}},
    {"PDFEditRead", {0, 0x40000, 0x50000, 0x60000, 0x60000}},
    {"PDSysFont", {0, 0x40000, 0x40000, 0x40000, 0x40000}},
    {"PagePDEContent", {0, 0x40000, 0x40000, 0x60000, 0x60000}},
    {"PDSWrite", {0, 0, 0x50000, 0x60000, 0x70000}},
    {"PDSRead", {0, 0, 0x50000, 0x60000, 0x70000}},
    {"ASExtra", {0, 0, 0x50000, 0x60000, 0x70000}},
    {"AcroViewSweetPea", {0, 0, 0x50000, 0x50000, 0x50000}},
    {"PDMetadata", {0, 0, 0x50000, 0x60000, 0x70000}},
};

// Every version that a stand-in table may be offered at.
const HostTableVersion kKnownVersions[] = {0x20000, 0x20002, 0x40000, 0x50000,
                                           0x60000, 0x70000, 0x80000};

// Versions 4 to 7 map to indexes 1 to 4, and 8 shares index 4, so the column at index 0 is always
// included. For example, 5 gives 2.
int Generation(int majorVersion) {
    if (majorVersion < 4 || majorVersion > 8) {
        throw std::invalid_argument("the stand-in viewer plays versions 4 to 8 only");
    }
    return std::min(majorVersion, 7) - 3;
}

} // namespace

HostGrantMap GenerationGrants(int majorVersion, ViewerFlavour flavour) {
    const int newest = Generation(majorVersion);
    // A Mac viewer keeps Macintosh and drops Win; a Windows viewer does the reverse.
    const char* foreignTable = flavour == ViewerFlavour::kMac ? "Win" : "Macintosh";
    HostGrantMap grants;
    for (const GenerationColumn& column : kColumns) {
        if (std::string(column.name) == foreignTable) {
            continue;
        }
        // The map entry is created even when every version turns out to be zero, leaving an empty
        // list.
        std::vector<HostTableVersion>& versions = grants[column.name];
        for (int generation = 0; generation <= newest; ++generation) {
            const HostTableVersion version = column.versions[generation];
            // Zero means the table is absent in that generation. The find keeps a repeated version
            // once, oldest first: Core at major 5 yields 0x20000 and 0x40000, not three entries.
            if (version != 0 &&
                std::find(versions.begin(), versions.end(), version) == versions.end()) {
                versions.push_back(version);
            }
        }
    }
    return grants;
}

void GrantOnly(Host& host, const HostGrantMap& grants) {
    HostTableRegistry& tables = host.Tables();
    for (const GenerationColumn& column : kColumns) {
        // Withdrawing at every known version clears earlier grants too, so for these tables and
        // versions only what the map lists stays offered.
        for (HostTableVersion version : kKnownVersions) {
            tables.Withdraw(column.name, version);
        }
    }
    // Names in the map need not be rows of kColumns; such tables are granted without the
    // withdrawal above.
    for (const auto& [name, versions] : grants) {
        for (HostTableVersion version : versions) {
            tables.Grant(name, version);
        }
    }
}

} // namespace standin
