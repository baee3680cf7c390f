// The members that only one flavour carries: the fixed-point conversions (Mac) and the members
// known only by their selector (Windows).
#include "PdflTestHost.h"

#include "PDFL_ASCalls.h"
#include "PDFL_HostCall.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

#if GEOMETRY_FLAVOUR_MAC

// ASFixed is 16.16 fixed point, value / 65536: -98304 / 65536 = -1.5. 2147483647 gives
// 32767.99998…, which float cannot hold, so it rounds to 32768.0f. 0x00FFFFFF has 24 significant
// bits and converts exactly.
TEST_F(PdflTest, FixedToFloat) {
    const struct {
        ASFixed value;
        float result;
    } rows[] = {
        {65536, 1.0f},
        {-98304, -1.5f},
        {2147483647, 32768.0f},
        {1, 1.0f / 65536.0f},
        {std::numeric_limits<ASFixed>::min(), -32768.0f},
        {0x00FFFFFF, 255.9999847412109375f}, // below 2^24: exact
    };
    // The raw value is streamed on failure to name the row.
    for (const auto& row : rows) {
        EXPECT_EQ(PDFL_ASFixedToFloat(row.value), row.result) << row.value;
    }
}

TEST_F(PdflTest, FloatToFixed) {
    const struct {
        double value;
        ASFixed result;
    } rows[] = {
        {1.5, 98304},
        {2.5 / 65536, 3},
        {-1.2 / 65536, 0},
        {-1.5 / 65536, -1},
        {-2.5 / 65536, -2},
        {40000.0, std::numeric_limits<ASFixed>::max()},
        {-40000.0, std::numeric_limits<ASFixed>::min()},
        {-32768.0, -2147483647}, // add-and-truncate: -2147483647.5 goes toward zero
        {std::nan(""), std::numeric_limits<ASFixed>::min()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<ASFixed>::max()},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(PDFL_FloatToASFixed(row.value), row.result) << row.value;
    }
}

// With a handler installed, each conversion is bracketed only by Core:2 and Core:3, with no host
// call of its own between them, so the value is computed in the plug-in inside the frame.
TEST_F(PdflTest, ConversionsRunInAFrameWithoutAHostCallWhenAHandlerIsInstalled) {
    PDFL_InstallExceptionHandler(&NeverCalledHandler);
    EXPECT_EQ(PDFL_ASFixedToFloat(-98304), -1.5f);
    EXPECT_EQ(PDFL_FloatToASFixed(1.5), 98304);
    EXPECT_EQ(Sequence(), "Core:2 Core:3 Core:2 Core:3");

    // With no handler the conversion is not bracketed at all, and the cleared log stays empty.
    PDFL_InstallExceptionHandler(nullptr);
    host.ClearCalls();
    PDFL_ASFixedToFloat(1);
    EXPECT_EQ(Sequence(), "");
}

#else

// Replaces one host entry. Call flattens its arguments into words in order, one per uintptr_t and
// two (first, second) per OPAQUE_64_BITS, then returns the preset result. The statics are per
// instantiation, and Call clears words so they hold the latest call only.
template <typename Result, typename... Args>
struct Recorder {
    static inline std::vector<uint64_t> words;
    static inline Result result{};
    static Result Call(Args... args) {
        words.clear();
        (Append(args), ...);
        return result;
    }
    static void Append(uintptr_t word) { words.push_back(word); }
    static void Append(OPAQUE_64_BITS object) {
        words.push_back(object.first);
        words.push_back(object.second);
    }
};

// Three 64-bit words, 24 bytes, handed to the entry by value.
struct Record24 {
    uint64_t a, b, c;
};

// Each case installs a Recorder at one table and selector and calls through PDFL_HostCall. Each
// preset result has its top bit set (0xFE, 0xFFFF, 0x8001, all ones), so a change of width or sign
// on return would alter the compared value.
TEST_F(PdflTest, MembersKnownByTheirSelectorForwardWordsAndResult) {
    // Cos 7: a Cos object from three words.
    using CosSeven = Recorder<OPAQUE_64_BITS, uintptr_t, uintptr_t, uintptr_t>;
    CosSeven::result = OPAQUE_64_BITS{0xAAAAAAAA, 0xBBBBBBBB};
    // The table holds one generic entry type; PDFL_HostCall casts the entry back to the selector's
    // signature, which must match Call's.
    host.Tables().Install("Cos", 7, reinterpret_cast<HostEntry>(&CosSeven::Call));
    const OPAQUE_64_BITS object =
        PDFL_HostCall<kHostTableCos, 7>(uintptr_t{1}, uintptr_t{2}, uintptr_t{3});
    EXPECT_EQ(object.first, 0xAAAAAAAAu);
    EXPECT_EQ(object.second, 0xBBBBBBBBu);
    EXPECT_EQ(CosSeven::words, (std::vector<uint64_t>{1, 2, 3}));

    // Cos 47: a 16-bit result from an object and one word.
    using CosFortySeven = Recorder<uint16_t, OPAQUE_64_BITS, uintptr_t>;
    CosFortySeven::result = 0xFFFF;
    host.Tables().Install("Cos", 47, reinterpret_cast<HostEntry>(&CosFortySeven::Call));
    EXPECT_EQ((PDFL_HostCall<kHostTableCos, 47>(OPAQUE_64_BITS{5, 6}, uintptr_t{7})), 0xFFFF);
    EXPECT_EQ(CosFortySeven::words, (std::vector<uint64_t>{5, 6, 7}));

    // PDModel 241: a byte; AcroSupport 37: a machine word; Core 6: 16 bits.
    using PDByte = Recorder<uint8_t, uintptr_t>;
    PDByte::result = 0xFE;
    host.Tables().Install("PDModel", 241, reinterpret_cast<HostEntry>(&PDByte::Call));
    EXPECT_EQ((PDFL_HostCall<kHostTablePDModel, 241>(uintptr_t{9})), 0xFE);
    using ASWord = Recorder<uintptr_t, uintptr_t>;
    ASWord::result = ~uintptr_t{0};
    host.Tables().Install("AcroSupport", 37, reinterpret_cast<HostEntry>(&ASWord::Call));
    EXPECT_EQ((PDFL_HostCall<kHostTableAcroSupport, 37>(uintptr_t{8})), ~uintptr_t{0});
    using CoreHalf = Recorder<uint16_t, uintptr_t, uintptr_t>;
    CoreHalf::result = 0x8001;
    host.Tables().Install("Core", 6, reinterpret_cast<HostEntry>(&CoreHalf::Call));
    EXPECT_EQ((PDFL_HostCall<kHostTableCore, 6>(uintptr_t{1}, uintptr_t{2})), 0x8001);
}

// Filled by TakeRecord so the test can read what the entry received.
Record24 g_record{};
uintptr_t g_word = 0;

void TakeRecord(uintptr_t word, Record24 record) {
    g_word = word;
    g_record = record;
}

// 1 + 2·10 + 3·100 = 321 only if every field arrives in its own place.
TEST_F(PdflTest, RecordByValueIsHandedOnWhole) {
    host.Tables().Install("PDModel", 348, reinterpret_cast<HostEntry>(&TakeRecord));
    PDFL_HostCall<kHostTablePDModel, 348>(uintptr_t{4}, Record24{1, 2, 3});
    EXPECT_EQ(g_word, 4u);
    EXPECT_EQ(g_record.a + g_record.b * 10 + g_record.c * 100, 321u);
}

// Where the handler was told the failure happened: the table's file and, for these members, the
// selector.
struct HandlerPlace {
    std::string file;
    int line;
};
std::vector<HandlerPlace> g_places;

void RecordPlace(int32_t, const char* file, int line) {
    g_places.push_back({file, line});
}

// None of these members is implemented by the stand-in: each call ends in a host error, and the
// handler is told the table's source file and the member's selector as the line.
TEST_F(PdflTest, HandlerIsToldWhichMemberKnownBySelectorFailed) {
    // The suffix the host notes for a selector with no entry.
    const std::string unimplemented = " raised 1073872908 (not implemented)";
    const struct {
        std::function<void()> call;
        const char* file;
        int line;
        std::string fault; // that the stand-in notes for the call
    } rows[] = {
        {[] {
             PDFL_HostCall<kHostTableCos, 15>(OPAQUE_64_BITS{0, 0});
         },
         "PDFL_CosCalls", 15, "call of Cos selector 15" + unimplemented},
        {[] { PDFL_HostCall<kHostTableCos, 7>(uintptr_t{1}, uintptr_t{2}, uintptr_t{3}); },
         "PDFL_CosCalls", 7, "call of Cos selector 7" + unimplemented},
        {[] { PDFL_HostCall<kHostTableAcroSupport, 37>(uintptr_t{8}); }, "PDFL_ASCalls", 37,
         "not a file the host handed out"},
        {[] { PDFL_HostCall<kHostTablePDModel, 241>(uintptr_t{9}); }, "PDFL_PDCalls", 241,
         "call of PDModel selector 241" + unimplemented},
        {[] { PDFL_HostCall<kHostTableCore, 6>(uintptr_t{1}, uintptr_t{2}); }, "PDFL_CorCalls", 6,
         "call of Core selector 6" + unimplemented},
    };
    PDFL_InstallExceptionHandler(&RecordPlace);
    for (const auto& row : rows) {
        g_places.clear();
        // CallPlugin runs the row as plug-in code, so the host error ends the call and control
        // comes back here.
        host.CallPlugin(row.call);
        // Exactly one handler call per failing member; none is missed and none is reported twice.
        ASSERT_EQ(g_places.size(), 1u) << row.file << " " << row.line;
        EXPECT_EQ(g_places[0].file, row.file);
        EXPECT_EQ(g_places[0].line, row.line) << row.file;
        EXPECT_EQ(host.ProtocolFaults().back(), row.fault);
        host.ExpectProtocolFaults({row.fault});
    }
}

// The fixture leaves no handler installed, so the call is not guarded and the host error ends it
// as a host-error outcome.
TEST_F(PdflTest, UnimplementedMemberIsAHostErrorOfTheStandIn) {
    const standin::PluginCallOutcome outcome = host.CallPlugin([] {
        PDFL_HostCall<kHostTableCos, 15>(OPAQUE_64_BITS{0, 0});
    });
    EXPECT_EQ(outcome.kind, standin::PluginCallOutcome::kHostError);
    host.ExpectProtocolFaults({"call of Cos selector 15 raised 1073872908 (not implemented)"});
}

#endif

} // namespace
