#include "UnavailableEntries.h"

#include "HostErrors.h"
#include "HostTableRegistry.h"

#include <array>
#include <utility>

namespace standin {
namespace {

// One more than the highest table index; the index kTableIndexes stands for a table of a name
// that no index has.
constexpr int kTableIndexes = kHostTablePDMetadata + 1;

// Called through an entry whose caller expects another signature: it takes no argument, reads
// nothing and leaves by raising, so no result is ever read from it. Each table and selector has
// an entry of its own, since the entry is all that tells them apart.
template <int TableIndex, HostSelector Selector, int32_t Error>
void Unavailable() {
    ReportUnavailableCall(TableIndex, Selector, Error);
}

using Entries = std::array<HostEntry, kTableCapacity>;

template <int TableIndex, int32_t Error, HostSelector... Selectors>
constexpr Entries MakeEntries(std::integer_sequence<HostSelector, Selectors...>) {
    return {{&Unavailable<TableIndex, Selectors, Error>...}};
}

template <int32_t Error, int... TableIndexes>
constexpr std::array<Entries, sizeof...(TableIndexes)>
MakeTables(std::integer_sequence<int, TableIndexes...>) {
    return {{MakeEntries<TableIndexes, Error>(
        std::make_integer_sequence<HostSelector, kTableCapacity>())...}};
}

constexpr auto kPastVersion =
    MakeTables<kHostErrorNotInTableVersion>(std::make_integer_sequence<int, kTableIndexes + 1>());
constexpr auto kUnimplemented =
    MakeTables<kHostErrorNotImplemented>(std::make_integer_sequence<int, kTableIndexes + 1>());

int TableIndexOf(const std::string& table) {
    for (int index = 0; index < kTableIndexes; ++index) {
        const char* name = HostTableName(index);
        if (name && table == name) {
            return index;
        }
    }
    return kTableIndexes;
}

} // namespace

HostEntry PastVersionEntry(const std::string& table, HostSelector selector) {
    return kPastVersion.at(TableIndexOf(table)).at(selector);
}

HostEntry UnimplementedEntry(const std::string& table, HostSelector selector) {
    return kUnimplemented.at(TableIndexOf(table)).at(selector);
}

} // namespace standin
