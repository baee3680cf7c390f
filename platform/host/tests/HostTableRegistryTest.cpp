/*
 * Tests the registry behind Host::Table and host.Tables(): which table versions are granted,
 * withdrawing and offering versions, installing a replacement entry, and what a call to an entry
 * outside its version or not implemented raises and logs as a protocol fault. The last test checks
 * that only one Host can exist at a time, and that Host::Current names it.
 */
#include "HostTestSupport.h"

#include <gtest/gtest.h>

using standin::Host;
using standin::kHostErrorNotImplemented;
using standin::kHostErrorNotInTableVersion;
using standin_test::RaisedBy;

namespace {

using ObjGetTypeProc = HostFunction<kHostTableCos, kSelCosObjGetType>::Proc;

TEST(HostTableRegistry, FindsOnlyGrantedVersions) {
    Host host;
    // Cos 0x70000 and Core 0x20000 are granted by default. Cos 0x80000 and any PDMetadata version
    // are not.
    EXPECT_NE(host.Table(kHostTableCos, 0x70000), nullptr);
    EXPECT_NE(host.Table(kHostTableCore, 0x20000), nullptr);
    EXPECT_EQ(host.Table(kHostTableCos, 0x80000), nullptr);
    EXPECT_EQ(host.Table(kHostTablePDMetadata, 0x70000), nullptr);

    HFT granted = host.Table(kHostTableCos, 0x60000);
    // Withdrawing stops later lookups of that version, but the table pointer handed out before
    // keeps working.
    host.Tables().Withdraw("Cos", 0x60000);
    EXPECT_EQ(host.Table(kHostTableCos, 0x60000), nullptr);
    // A table handed out before stays readable.
    EXPECT_NE(granted[kSelCosObjGetType], nullptr);
}

TEST(HostTableRegistry, CallPastTheVersionIsReportedAndRaised) {
    Host host;
    // Offering with a count of kSelCosObjGetType leaves that selector itself outside the short
    // version.
    host.Tables().Offer("Cos", 0x10000, kSelCosObjGetType); // selectors 0 and 1 only
    HFT shortTable = host.Table(kHostTableCos, 0x10000);
    ASSERT_NE(shortTable, nullptr);

    auto getType = reinterpret_cast<ObjGetTypeProc>(shortTable[kSelCosObjGetType]);
    // The raised error is also logged as a protocol fault with this exact message, and declaring
    // it keeps the end report quiet.
    EXPECT_EQ(RaisedBy([&] { getType(OPAQUE_64_BITS{0, 0}); }), kHostErrorNotInTableVersion);
    const std::vector<std::string> faults{
        "call of Cos selector 2 raised 1073872897 (past its table version)"};
    EXPECT_EQ(host.ProtocolFaults(), faults);
    host.ExpectProtocolFaults(faults);

    // The same selector of a longer version works.
    EXPECT_EQ(RaisedBy([&] {
                  reinterpret_cast<ObjGetTypeProc>(
                      host.Table(kHostTableCos, 0x70000)[kSelCosObjGetType])(OPAQUE_64_BITS{0, 0});
              }),
              0);
}

TEST(HostTableRegistry, EverySelectorBelowTheCapacityIsAnEntry) {
    Host host;
    HFT table = host.Table(kHostTableCore, 0x20000);
    for (int selector = 0; selector < standin::kTableCapacity; ++selector) {
        ASSERT_NE(table[selector], nullptr) << selector;
    }
    // Core 6 is in the version but not implemented by the stand-in.
    auto unnamed = reinterpret_cast<void (*)()>(table[6]);
    EXPECT_EQ(RaisedBy(unnamed), kHostErrorNotImplemented);
    // Declared so the Host's end report does not list this fault.
    host.ExpectProtocolFaults({"call of Core selector 6 raised 1073872908 (not implemented)"});
}

// An installed entry reaches the versions offered before and after it, but not one too short to
// hold its selector.
TEST(HostTableRegistry, InstalledEntriesReachVersionsOfferedLater) {
    Host host;
    host.Tables().Offer("Cos", 0x10000, kSelCosObjGetType); // selectors 0 and 1 only
    // The unary + turns the captureless lambda into a plain function pointer that can be cast to
    // HostEntry.
    auto replacement = +[](OPAQUE_64_BITS) -> int32_t { return 42; };
    host.Tables().Install("Cos", kSelCosObjGetType, reinterpret_cast<HostEntry>(replacement));
    host.Tables().Offer("Cos", 0x90000, 61);
    // Version 0x20002 was offered before the install and 0x90000 after it, and both reach the
    // replacement. Version 0x10000 is too short to hold the selector.
    for (HostTableVersion version : {0x20002u, 0x90000u}) {
        auto entry =
            reinterpret_cast<ObjGetTypeProc>(host.Table(kHostTableCos, version)[kSelCosObjGetType]);
        EXPECT_EQ(entry(OPAQUE_64_BITS{0, 0}), 42) << version;
    }
    auto past =
        reinterpret_cast<ObjGetTypeProc>(host.Table(kHostTableCos, 0x10000)[kSelCosObjGetType]);
    EXPECT_EQ(RaisedBy([&] { past(OPAQUE_64_BITS{0, 0}); }), kHostErrorNotInTableVersion);
    host.ExpectProtocolFaults(
        {"call of Cos selector 2 raised 1073872897 (past its table version)"});
}

TEST(HostTableRegistry, OnlyOneHostAtATime) {
    Host host;
    // A second Host throws on construction, and Current still names the first.
    EXPECT_THROW(Host(), std::logic_error);
    EXPECT_EQ(&Host::Current(), &host);
}

} // namespace
