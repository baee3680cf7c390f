#include "HostTableRegistry.h"

#include "UnavailableEntries.h"

#include <stdexcept>

namespace standin {

void HostTableRegistry::Offer(const std::string& name, HostTableVersion version, int length) {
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
    for (auto& table : m_versions) {
        if (table->name == name) {
            Fill(*table);
        }
    }
}

HFT HostTableRegistry::Find(const std::string& name, HostTableVersion version) const {
    TableVersion* table = FindVersion(name, version);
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

void HostTableRegistry::Fill(TableVersion& table) const {
    auto installed = m_installed.find(table.name);
    for (HostSelector selector = 0; selector < kTableCapacity; ++selector) {
        HostEntry entry = nullptr;
        if (selector >= table.length) {
            entry = PastVersionEntry(table.name, selector);
        } else if (installed != m_installed.end() && installed->second.count(selector)) {
            entry = installed->second.at(selector);
        } else {
            entry = UnimplementedEntry(table.name, selector);
        }
        table.entries[selector] = entry;
    }
}

} // namespace standin
