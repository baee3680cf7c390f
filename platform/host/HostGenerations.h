// Which host function tables a viewer of a given version grants, by name and version, and a way
// to make the stand-in grant exactly such a map.
#pragma once

#include "HostTables.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace standin {

class Host;

enum class ViewerFlavour { kMac, kWin };

// Table name -> the versions the host grants.
using HostGrantMap = std::map<std::string, std::vector<HostTableVersion>>;

// The tables of a viewer of that major version (4 to 8) and platform: every version of every
// generation up to the viewer's own. Throws std::invalid_argument for another version.
HostGrantMap GenerationGrants(int majorVersion, ViewerFlavour flavour);

// Makes the host grant exactly the map: every table the plug-in may ask for is withdrawn at the
// versions the map does not list and offered at those it lists.
void GrantOnly(Host& host, const HostGrantMap& grants);

} // namespace standin
