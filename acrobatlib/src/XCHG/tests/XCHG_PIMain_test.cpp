/*
 * Tests the plug-in entry and the SDK set-up. The platform's entry, PlugInMain on Windows or
 * XCHG_MacMain on the Mac, answers a version and hands back PISetupSDK. PISetupSDK checks the
 * handshake version, binds global host function tables one after another through
 * XCHG_LoadBuiltinHFT and stores PIHandshake as the record's callback. The test host records every
 * table lookup, so the tests compare the names and versions asked for with what the host granted.
 * XCHG_SetUpTest::SetUp narrows the host to a grant map. ExpectBound then checks, through
 * BoundTables, the global pointer and version that each table name ended in.
 */
#include "XCHG_EntryTestHost.h"

#include "XCHG_LoadBuiltinHFT.h"
#include "XCHG_PIMain.h"

#include <functional>
#include <map>

namespace {

using LookUpList = std::vector<std::pair<std::string, HostTableVersion>>;

#if GEOMETRY_FLAVOUR_WIN
// Picks the grant set that matches the platform the code is compiled for, so GenerationGrants
// offers that platform's tables.
const standin::ViewerFlavour kFlavour = standin::ViewerFlavour::kWin;
#else
const standin::ViewerFlavour kFlavour = standin::ViewerFlavour::kMac;
#endif

// Pairs the global table pointer with the global version that the set-up writes for one table
// name.
struct BoundTable {
    HFT* table;
    HostTableVersion* version;
};

// Only the current platform's own table, Win or Macintosh, is listed, so ExpectBound never checks
// the other platform's globals.
std::map<std::string, BoundTable> BoundTables() {
    return {
        {"Core", {&gCoreHFT, &gCoreVersion}},
            {"AcroSupport", {&gAcroSupportHFT, &gAcroSupportVersion}},
            {"Cos", {&gCosHFT, &gCosVersion}}, {"PDModel", {&gPDModelHFT, &gPDModelVersion}},
            {"PDFEditWrite", {&gPDFEditWriteHFT, &gPDFEditWriteVersion}},
            {"PDFEditRead", {&gPDFEditReadHFT, &gPDFEditReadVersion}},
            {"PDSysFont", {&gPDSysFontHFT, &gPDSysFontVersion}},
            {"PagePDEContent", {&gPagePDEContentHFT, &gPagePDEContentVersion}},
            {"AcroView", {&gAcroViewHFT, &gAcroViewVersion}},
            {"PDSWrite", {&gPDSWriteHFT, &gPDSWriteVersion}},
            {"PDSRead", {&gPDSReadHFT, &gPDSReadVersion}},
#if GEOMETRY_FLAVOUR_WIN
            {"Win", {&gWinHFT, &gWinVersion}},
#else
            {"Macintosh", {&gMacintoshHFT, &gMacintoshVersion}},
#endif
            {"ASExtra", {&gASExtraHFT, &gASExtraVersion}},
            {"AcroViewSweetPea", {&gAcroViewSweetPeaHFT, &gAcroViewSweetPeaVersion}},
            {"PDMetadata", {&gPDMetadataHFT, &gPDMetadataVersion}},
    };
}

// Calls the flavour's entry with a start record it accepts; true when it accepted.
bool CallEntry(uint32_t offered, uint32_t* versionOut, PISetupSDKProc* setupOut) {
    // Static, so the pointers in the start record refer to storage that outlives this call.
    static int bundle;
#if GEOMETRY_FLAVOUR_WIN
    const PIWinStartRecord start{&bundle, &bundle};
    return PlugInMain(offered, versionOut, setupOut, &start) != 0;
#else
    // The first field is the record size; 16 is accepted, and the refusal test below shows that 0,
    // 12, 15, 17 and 20 are refused.
    const PIMacStartRecord start{16, &bundle, &bundle, 7, 0};
    // The Mac entry reports acceptance as exactly 1, while the Windows entry counts any nonzero
    // result as acceptance.
    return XCHG_MacMain(offered, versionOut, setupOut, &start) == 1;
#endif
}

class XCHG_SetUpTest : public XCHG_EntryTest {
protected:
    // Runs the set-up against a host that grants exactly the map.
    ASBool SetUp(const standin::HostGrantMap& grants) {
        // Core is fetched before the grants are narrowed, so it is the handshake-version Core
        // table whatever the map grants.
        core = host.Tables().Find("Core", kHandshakeVersion);
        standin::GrantOnly(host, grants);
        // Cleared after granting, so LookUps() afterwards holds only the lookups made by the
        // set-up itself.
        host.ClearCalls();
        // handshakeCallback starts null, so a test can tell whether the set-up filled it.
        record = PISetupSDKRecord{kHandshakeVersion, host.Resources().Extension(), core, nullptr};
        return PISetupSDK(kHandshakeVersion, &record);
    }

    // Each table bound as the host granted it at that version; 0 for an unbound table.
    void ExpectBound(const std::map<std::string, HostTableVersion>& expected) {
        for (const auto& [name, bound] : BoundTables()) {
            SCOPED_TRACE(name);
            const auto it = expected.find(name);
            // A table absent from the expected map counts as version 0, meaning it is unbound.
            const HostTableVersion version = it == expected.end() ? 0 : it->second;
            if (version == 0) {
                // Core is the exception: when it was not bound by a lookup, it must still hold the
                // handshake table passed in the record.
                EXPECT_EQ(*bound.table, name == "Core" ? core : nullptr);
            } else {
                EXPECT_EQ(*bound.table, host.Tables().Find(name, version));
                EXPECT_EQ(*bound.version, version);
            }
        }
    }

    HFT core = nullptr;
    PISetupSDKRecord record{};
};

} // namespace

TEST_F(XCHG_EntryTest, EntryAnswersTheLowerOfTheOfferedVersionAndHandsBackTheSetUp) {
    // The answer is the lower of the offered version and 0x20000, for example 0x30000 gives
    // 0x20000 and 0x1FFFF gives 0x1FFFF.
    const struct {
        uint32_t offered;
        uint32_t answered;
    } cases[] = {{0x30000, 0x20000}, {0x20000, 0x20000}, {0x1FFFF, 0x1FFFF}, {0x10000, 0x10000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offered);
        uint32_t version = 0;
        PISetupSDKProc setup = nullptr;
        ASSERT_TRUE(CallEntry(c.offered, &version, &setup));
        EXPECT_EQ(version, c.answered);
        EXPECT_EQ(setup, &PISetupSDK);
    }
}

#if GEOMETRY_FLAVOUR_WIN
TEST_F(XCHG_EntryTest, PlugInMainKeepsTheWindowAndModuleHandles) {
    int window = 0;
    int module = 0;
    const PIWinStartRecord start{&window, &module};
    uint32_t version = 0;
    PISetupSDKProc setup = nullptr;
    EXPECT_TRUE(PlugInMain(0x20000, &version, &setup, &start));
    // The casts compare the stored handle types with the plain addresses given in the start
    // record.
    EXPECT_EQ(static_cast<void*>(gHostWindow), &window);
    EXPECT_EQ(static_cast<void*>(gPluginModule), &module);
}
#else
TEST_F(XCHG_EntryTest, MacEntryKeepsTheStartRecord) {
    int plugin = 0;
    int app = 0;
    // Size 16 is accepted, and the resource file number -3 must be kept exactly as given.
    const PIMacStartRecord start{16, &plugin, &app, -3, 0};
    uint32_t version = 0;
    PISetupSDKProc setup = nullptr;
    EXPECT_EQ(XCHG_MacMain(0x20000, &version, &setup, &start), 1);
    EXPECT_EQ(gPluginBundle, &plugin);
    EXPECT_EQ(gAppBundle, &app);
    EXPECT_EQ(gResFile, -3);
}

TEST_F(XCHG_EntryTest, MacEntryRefusesAStartRecordOfAnotherSizeAndStoresNothing) {
    int bundle = 0;
    // A lambda without captures converts to a function pointer, which gives a value the refused
    // entry must leave untouched.
    const PISetupSDKProc sentinel = [](uint32_t, void*) -> ASBool { return false; };
    for (int32_t size : {0, 12, 15, 17, 20}) {
        SCOPED_TRACE(size);
        const PIMacStartRecord start{size, &bundle, &bundle, 5, 0};
        // 0xDEAD is preset so that any write to the version would show.
        uint32_t version = 0xDEAD;
        PISetupSDKProc setup = sentinel;
        EXPECT_EQ(XCHG_MacMain(0x20000, &version, &setup, &start), 0);
        EXPECT_EQ(version, 0xDEADu);
        EXPECT_EQ(setup, sentinel);
        // gPluginBundle staying null and gResFile staying 0 show that nothing from a refused
        // record was stored.
        EXPECT_EQ(gPluginBundle, nullptr);
        EXPECT_EQ(gResFile, 0);
    }
}
#endif

TEST_F(XCHG_SetUpTest, RefusesAnyHandshakeVersionButTheOneItKnows) {
    // Cases mix an argument that disagrees with the record's version with pairs that agree on a
    // version the set-up does not know; each must be refused.
    const struct {
        uint32_t argument;
        uint32_t recordVersion;
    } cases[] = {{0x10000, 0x20000}, {0x20000, 0x10000}, {0x30000, 0x30000}, {0x10000, 0x10000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        host.ClearCalls();
        PISetupSDKRecord refused{c.recordVersion, host.Resources().Extension(),
                                 host.Tables().Find("Core", kHandshakeVersion), nullptr};
        EXPECT_FALSE(PISetupSDK(c.argument, &refused));
        EXPECT_EQ(gExtensionID, nullptr);
        EXPECT_EQ(gCoreHFT, nullptr);
        EXPECT_EQ(refused.handshakeCallback, nullptr);
        // No host calls shows that the refusal happens before any table lookup.
        EXPECT_TRUE(host.Calls().empty());
    }
}

TEST_F(XCHG_SetUpTest, NewestViewerBindsEveryTableAtItsNewestVersionInOrder) {
    // Generation 8 grants every table at the version asked first, so each table appears once in
    // LookUps.
    ASSERT_TRUE(SetUp(standin::GenerationGrants(8, kFlavour)));
#if GEOMETRY_FLAVOUR_WIN
    // On Windows Core is not looked up again; it stays the handshake table at 0x20000.
    const LookUpList expected = {
        {"AcroSupport", 0x50000},      {"Cos", 0x50000},         {"PDModel", 0x50000},
        {"PDFEditWrite", 0x50000},     {"PDFEditRead", 0x50000}, {"PDSysFont", 0x40000},
        {"PagePDEContent", 0x40000},   {"AcroView", 0x50000},    {"PDSWrite", 0x50000},
        {"PDSRead", 0x50000},          {"Win", 0x50000},         {"ASExtra", 0x50000},
        {"AcroViewSweetPea", 0x50000}, {"PDMetadata", 0x50000}};
    EXPECT_EQ(gCoreHFT, core);
    EXPECT_EQ(gCoreVersion, 0x20000u);
#else
    // On the Mac Core is looked up again and bound at 0x50000, after AcroSupport.
    const LookUpList expected = {{"AcroSupport", 0x70000},  {"Core", 0x50000},
                                 {"Cos", 0x70000},          {"PDModel", 0x70000},
                                 {"PDFEditWrite", 0x70000}, {"PDFEditRead", 0x60000},
                                 {"PDSysFont", 0x40000},    {"PagePDEContent", 0x60000},
                                 {"AcroView", 0x70000},     {"PDSWrite", 0x70000},
                                 {"PDSRead", 0x70000},      {"Macintosh", 0x20002},
                                 {"ASExtra", 0x70000},      {"AcroViewSweetPea", 0x50000},
                                 {"PDMetadata", 0x70000}};
#endif
    EXPECT_EQ(LookUps(), expected);
    // Every lookup succeeded, so the lookup list doubles as the expected binding of each table.
    std::map<std::string, HostTableVersion> bound(expected.begin(), expected.end());
    ExpectBound(bound);
    EXPECT_EQ(gExtensionID, host.Resources().Extension());
    // A callback is the procedure itself in the stand-in.
    EXPECT_EQ(record.handshakeCallback, reinterpret_cast<void*>(&PIHandshake));
}

TEST_F(XCHG_SetUpTest, OlderViewerFallsBackAndLeavesNewerTablesUnbound) {
    // Generation 4 lacks the newer versions, so the set-up asks for each table again at the next
    // older version until one is granted or the versions run out.
    ASSERT_TRUE(SetUp(standin::GenerationGrants(4, kFlavour)));
    const LookUpList lookUps = LookUps();
    // Collects, in order, the versions requested for one table name.
    auto asked = [&](const std::string& name) {
        std::vector<HostTableVersion> versions;
        for (const auto& [table, version] : lookUps) {
            if (table == name) {
                versions.push_back(version);
            }
        }
        return versions;
    };
#if GEOMETRY_FLAVOUR_WIN
    using V = std::vector<HostTableVersion>;
    // AcroSupport is refused at 0x50000 and then bound at 0x40000.
    EXPECT_EQ(asked("AcroSupport"), (V{0x50000, 0x40000}));
    EXPECT_EQ(asked("Win"), (V{0x50000, 0x40000}));
    EXPECT_EQ(asked("PDSysFont"), (V{0x40000}));
    EXPECT_EQ(asked("PagePDEContent"), (V{0x40000}));
    // PDSWrite is asked for only at 0x50000 and left unbound, yet the set-up goes on, as the
    // filled callback below shows.
    EXPECT_EQ(asked("PDSWrite"), (V{0x50000}));
    EXPECT_EQ(asked("Core"), V{});
    EXPECT_EQ(asked("Macintosh"), V{});
    ExpectBound({{"AcroSupport", 0x40000},
                 {"Cos", 0x40000},
                 {"PDModel", 0x40000},
                 {"AcroView", 0x40000},
                 {"Win", 0x40000},
                 {"PDFEditWrite", 0x40000},
                 {"PDFEditRead", 0x40000},
                 {"PDSysFont", 0x40000},
                 {"PagePDEContent", 0x40000}});
#else
    using V = std::vector<HostTableVersion>;
    // Core is refused twice through the hand-shake's table, then bound at 0x40000.
    EXPECT_EQ(asked("Core"), (V{0x50000, 0x50000, 0x40000}));
    // On the Mac PDSWrite is tried at 0x70000, 0x60000 and 0x50000 before it is left unbound.
    EXPECT_EQ(asked("PDSWrite"), (V{0x70000, 0x60000, 0x50000}));
    EXPECT_EQ(asked("Win"), V{});
    EXPECT_EQ(gCoreHFT, host.Tables().Find("Core", 0x40000));
    EXPECT_EQ(gCoreVersion, 0x40000u);
    ExpectBound({{"Core", 0x40000},
                 {"AcroSupport", 0x40000},
                 {"Cos", 0x40000},
                 {"PDModel", 0x40000},
                 {"AcroView", 0x40000},
                 {"Macintosh", 0x20000},
                 {"PDFEditWrite", 0x40000},
                 {"PDFEditRead", 0x40000},
                 {"PDSysFont", 0x40000},
                 {"PagePDEContent", 0x40000}});
#endif
    // A version of 0 marks a table that this generation does not provide; it does not make the
    // set-up fail.
    EXPECT_EQ(gPDSWriteVersion, 0u);
    EXPECT_NE(record.handshakeCallback, nullptr);
}

TEST_F(XCHG_SetUpTest, ATableTheHostLacksEndsTheSetUpAtThatTable) {
    const struct {
        const char* missing;
        const char* lastBound; // the table bound just before, or null
    } cases[] = {
        {"AcroSupport", nullptr},
        {"AcroView", "PagePDEContent"},
#if GEOMETRY_FLAVOUR_WIN
        {"Win", "PDSRead"}
#else
        {"Macintosh", "PDSRead"}
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        // Globals are reset so that tables bound by the previous case cannot satisfy this case's
        // checks.
        ResetEntryGlobals();
        standin::HostGrantMap grants = standin::GenerationGrants(8, kFlavour);
        // Removing one table from the newest grants makes every lookup of it fail.
        grants.erase(c.missing);
        EXPECT_FALSE(SetUp(grants));
        const LookUpList lookUps = LookUps();
        ASSERT_FALSE(lookUps.empty());
        // Every version of the missing table was asked for, newest first, and nothing after.
        std::vector<HostTableVersion> tail;
        // Walks back from the end over the trailing run of lookups of the missing table and
        // inserts at the front to restore call order.
        for (auto it = lookUps.rbegin(); it != lookUps.rend() && it->first == c.missing; ++it) {
            tail.insert(tail.begin(), it->second);
        }
#if GEOMETRY_FLAVOUR_WIN
        // The number of versions tried for one table: 3 on Windows, 5 on the Mac.
        const size_t generations = 3;
#else
        const size_t generations = 5;
#endif
        EXPECT_EQ(tail.size(), generations);
        // Sorted when read backwards means descending, that is, newest first.
        EXPECT_TRUE(std::is_sorted(tail.rbegin(), tail.rend()));
        EXPECT_EQ(record.handshakeCallback, nullptr);
        if (c.lastBound) {
            EXPECT_NE(*BoundTables().at(c.lastBound).table, nullptr);
        } else {
            // Cos is the table after AcroSupport, so a null Cos shows that nothing was bound after
            // the failure.
            EXPECT_EQ(gCosHFT, nullptr);
        }
        // PDMetadata comes last in the order, so it stays null whichever table is missing.
        EXPECT_EQ(gPDMetadataHFT, nullptr);
    }
}

TEST_F(XCHG_EntryTest, RefusedLookUpLeavesThePointerOnTheMacAndClearsItOnWindows) {
    // Core is bound first, as the set-up would do, before a single table is loaded.
    gCoreHFT = host.Tables().Find("Core", kHandshakeVersion);
    HFT earlier = host.Tables().Find("Cos", 0x20002);
    // Every Cos version is withdrawn, so each attempt is refused.
    for (HostTableVersion version : {0x20002u, 0x40000u, 0x50000u, 0x60000u, 0x70000u}) {
        host.Tables().Withdraw("Cos", version);
    }
    HFT table = earlier;
    HostTableVersion version = 1;
    // The version is preset to 1 so that it can be seen to be overwritten.
    EXPECT_FALSE(XCHG_LoadBuiltinHFT(kHostTableCos, "Cos", &table, &version));
    // After a refusal the version holds the last, oldest, version tried.
    EXPECT_EQ(version, 0x20002u);
#if GEOMETRY_FLAVOUR_WIN
    EXPECT_EQ(table, nullptr);
#else
    EXPECT_EQ(table, earlier);
#endif

    // A generation that does not use the table ends the search without touching it.
    HFT unused = earlier;
    // PDSWrite is not part of the host's generation, so the call succeeds with version 0.
    EXPECT_TRUE(XCHG_LoadBuiltinHFT(kHostTablePDSWrite, "PDSWrite", &unused, &version));
    EXPECT_EQ(version, 0u);
#if GEOMETRY_FLAVOUR_WIN
    EXPECT_EQ(unused, nullptr);
#else
    EXPECT_EQ(unused, earlier);
#endif
}
