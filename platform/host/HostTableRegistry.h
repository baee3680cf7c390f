// The host function tables that the stand-in viewer offers, by name and version. Every version
// of a table is an array of kTableCapacity entries; the entries past the version's length, and
// those that nothing implements, report the call and raise a host error, so that no selector
// below the capacity reads past an array.
#pragma once

#include "HostTables.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace standin {

constexpr int kTableCapacity = 1024;

class HostTableRegistry {
public:
    HostTableRegistry() = default;
    HostTableRegistry(const HostTableRegistry&) = delete;
    HostTableRegistry& operator=(const HostTableRegistry&) = delete;

    // Offers the table at that version with selectors 0 to length - 1; offering it again
    // changes the length.
    void Offer(const std::string& name, HostTableVersion version, int length);
    // The host no longer grants that version.
    void Withdraw(const std::string& name, HostTableVersion version);
    // Grants a version again, or offers it with every selector when it was never offered.
    void Grant(const std::string& name, HostTableVersion version);
    // Puts the entry at the selector of every version of the table, now and when offered later.
    void Install(const std::string& name, HostSelector selector, HostEntry entry);

    // The table granted for that name and version, null when the host has none.
    HFT Find(const std::string& name, HostTableVersion version) const;

private:
    struct TableVersion {
        std::string name;
        HostTableVersion version;
        int length;
        bool granted;
        std::array<HostEntry, kTableCapacity> entries;
    };

    TableVersion* FindVersion(const std::string& name, HostTableVersion version) const;
    // The entry of the selector in the table: the one installed, or one that raises the error
    // of a selector past the version's length or of a function the stand-in does not provide.
    HostEntry EntryOf(const TableVersion& table, HostSelector selector) const;
    void Fill(TableVersion& table) const;

    std::vector<std::unique_ptr<TableVersion>> m_versions;
    std::map<std::string, std::map<HostSelector, HostEntry>> m_installed;
};

} // namespace standin
