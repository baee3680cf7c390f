/*
 * Keeps one heap-held TableVersion per name and version, each with a full kTableCapacity array
 * built from EntryOf. Offer and Grant create or re-grant versions, and Withdraw only clears the
 * granted flag. Install records an entry in m_installed and patches that selector in every version
 * of the name. Find hands out pointers into these arrays, which stay put as long as the registry
 * lives.
 */
#include "HostTableRegistry.h"

#include "UnavailableEntries.h"

#include <stdexcept>

namespace standin {

void HostTableRegistry::Offer(const std::string& name, HostTableVersion version, int length) {
    // Checked before anything changes, so a bad length leaves an existing version as it was.
    if (length < 0 || length > kTableCapacity) {
        throw std::out_of_range("table length beyond the stand-in's capacity");
    }
    TableVersion* table = FindVersion(name, version);
    if (!table) {
        m_versions.push_back(std::make_unique<TableVersion>());
        table = m_versions.back().get();
        table->name = name;
        table->version = version;
    }
    table->length = length;
    // Offering a withdrawn version grants it again, and the refill below applies the new length to
    // all kTableCapacity selectors.
    table->granted = true;
    Fill(*table);
}

void HostTableRegistry::Withdraw(const std::string& name, HostTableVersion version) {
    // The array stays, so a table pointer handed out before stays readable.
    if (TableVersion* table = FindVersion(name, version)) {
        table->granted = false;
    }
}

void HostTableRegistry::Grant(const std::string& name, HostTableVersion version) {
    if (TableVersion* table = FindVersion(name, version)) {
        table->granted = true;
    } else {
        Offer(name, version, kTableCapacity);
    }
}

void HostTableRegistry::Install(const std::string& name, HostSelector selector, HostEntry entry) {
    if (selector < 0 || selector >= kTableCapacity) {
        throw std::out_of_range("selector beyond the stand-in's table capacity");
    }
    m_installed[name][selector] = entry;
    // Only this selector's entry changes.
    for (auto& table : m_versions) {
        if (table->name == name) {
            table->entries[selector] = EntryOf(*table, selector);
        }
    }
}

HFT HostTableRegistry::Find(const std::string& name, HostTableVersion version) const {
    TableVersion* table = FindVersion(name, version);
    // The array sits inside a unique_ptr-held TableVersion, so pushing later versions never moves
    // it and the returned pointer stays valid.
    return table && table->granted ? table->entries.data() : nullptr;
}

HostTableRegistry::TableVersion* HostTableRegistry::FindVersion(const std::string& name,
                                                                HostTableVersion version) const {
    for (const auto& table : m_versions) {
        if (table->name == name && table->version == version) {
            return table.get();
        }
    }
    return nullptr;
}

HostEntry HostTableRegistry::EntryOf(const TableVersion& table, HostSelector selector) const {
    // Length wins over installation: with length 5, an entry installed at selector 7 still yields
    // the past-version entry here, while a version of length 10 gets the installed one.
    if (selector >= table.length) {
        return PastVersionEntry(table.name, selector);
    }
    auto installed = m_installed.find(table.name);
    if (installed != m_installed.end()) {
        auto entry = installed->second.find(selector);
        if (entry != installed->second.end()) {
            return entry->second;
        }
    }
    return UnimplementedEntry(table.name, selector);
}

void HostTableRegistry::Fill(TableVersion& table) const {
    for (HostSelector selector = 0; selector < kTableCapacity; ++selector) {
        table.entries[selector] = EntryOf(table, selector);
    }
}

} // namespace standin
