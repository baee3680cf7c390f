#include "UnavailableEntries.h"

#include "HostErrors.h"
#include "HostTableRegistry.h"
#include "StandinHost.h"

#include <utility>

namespace standin {
namespace {

// Called through an entry whose caller expects another signature: it takes no argument, reads
// nothing and leaves by raising, so no result is ever read from it.
template <HostSelector Selector, int32_t Error>
void Unavailable() {
    Host::Current().RecordUnavailableCall(Selector, Error);
    RaiseHostError(Error);
}

template <int32_t Error, HostSelector... Selectors>
constexpr std::array<HostEntry, kTableCapacity>
MakeEntries(std::integer_sequence<HostSelector, Selectors...>) {
    return {{&Unavailable<Selectors, Error>...}};
}

constexpr auto kPastVersion = MakeEntries<kHostErrorNotInTableVersion>(
    std::make_integer_sequence<HostSelector, kTableCapacity>());
constexpr auto kUnimplemented = MakeEntries<kHostErrorNotImplemented>(
    std::make_integer_sequence<HostSelector, kTableCapacity>());

} // namespace

HostEntry PastVersionEntry(HostSelector selector) {
    return kPastVersion.at(selector);
}

HostEntry UnimplementedEntry(HostSelector selector) {
    return kUnimplemented.at(selector);
}

} // namespace standin
