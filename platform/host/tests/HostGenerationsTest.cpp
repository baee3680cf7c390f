#include "HostGenerations.h"
#include "StandinHost.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using standin::ViewerFlavour;

TEST(HostGenerations, AViewerGrantsItsOwnAndEveryOlderGenerationsVersions) {
    const struct {
        int major;
        ViewerFlavour flavour;
        const char* table;
        // Every version expected for the table, in the order GenerationGrants lists them.
        std::vector<HostTableVersion> versions;
    } cases[] = {
        {4, ViewerFlavour::kMac, "AcroSupport", {0x20002, 0x40000}},
        {5, ViewerFlavour::kMac, "Core", {0x20000, 0x40000}},
        {6, ViewerFlavour::kMac, "Core", {0x20000, 0x40000, 0x50000}},
        {8, ViewerFlavour::kMac, "Cos", {0x20002, 0x40000, 0x50000, 0x60000, 0x70000}},
        {4, ViewerFlavour::kMac, "PDSWrite", {}},
        {7, ViewerFlavour::kMac, "Macintosh", {0x20000, 0x20002}},
        {7, ViewerFlavour::kWin, "Win", {0x20000, 0x40000, 0x50000}},
    };
    for (const auto& c : cases) {
        // Tags each failure with the row's major and table name, since all rows run inside one
        // test.
        SCOPED_TRACE(std::to_string(c.major) + " " + c.table);
        const standin::HostGrantMap grants = standin::GenerationGrants(c.major, c.flavour);
        const auto it = grants.find(c.table);
        // A table missing from the map compares as an empty list, so the PDSWrite row at major 4
        // passes only when that name is absent.
        EXPECT_EQ(it == grants.end() ? std::vector<HostTableVersion>{} : it->second, c.versions);
    }
    // The platform table of one flavour is never granted to the other, even at the newest major.
    EXPECT_EQ(standin::GenerationGrants(8, ViewerFlavour::kMac).count("Win"), 0u);
    EXPECT_EQ(standin::GenerationGrants(8, ViewerFlavour::kWin).count("Macintosh"), 0u);
    // Majors outside 4 to 8 throw std::invalid_argument instead of giving an empty map.
    EXPECT_THROW(standin::GenerationGrants(3, ViewerFlavour::kMac), std::invalid_argument);
    EXPECT_THROW(standin::GenerationGrants(9, ViewerFlavour::kWin), std::invalid_argument);
}

TEST(HostGenerations, GrantOnlyWithdrawsWhatTheMapLacksAndGrantsTheRestAgain) {
    standin::Host host;
    // Kept so the re-grant at the end can be compared against this exact pointer.
    HFT cos7 = host.Tables().Find("Cos", 0x70000);
    ASSERT_NE(cos7, nullptr);
    // Only Cos 0x40000 and PDSRead 0x50000 are named, so Cos 0x70000 and every Core version are
    // withdrawn.
    standin::GrantOnly(host, {{"Cos", {0x40000}}, {"PDSRead", {0x50000}}});
    EXPECT_EQ(host.Tables().Find("Cos", 0x70000), nullptr);
    EXPECT_NE(host.Tables().Find("Cos", 0x40000), nullptr);
    EXPECT_EQ(host.Tables().Find("Core", 0x20000), nullptr);
    EXPECT_NE(host.Tables().Find("PDSRead", 0x50000), nullptr);

    // Granted again, the same table array comes back, with the host's functions in it.
    standin::GrantOnly(host, {{"Cos", {0x70000}}});
    EXPECT_EQ(host.Tables().Find("Cos", 0x70000), cos7);
    // PDSRead is missing from the second map, so it is withdrawn again.
    EXPECT_EQ(host.Tables().Find("PDSRead", 0x50000), nullptr);
}

} // namespace
