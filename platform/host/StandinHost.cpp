#include "StandinHost.h"

#include "HostErrors.h"
#include "HostFunctionSets.h"
#include "StandInFaults.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

namespace standin {
namespace {

// The one live host: the constructor sets it last, the destructor clears it, and Current and
// Exists read it.
Host* g_current = nullptr;
// Not owned by any host, so a report target set by a test outlives each host; while null, lines go
// to standard error.
Host::EndReport g_endReport = nullptr;

// An index without a table name still gives a name, such as "?:12".
std::string FaultName(int tableIndex, HostSelector selector) {
    const char* table = HostTableName(tableIndex);
    return std::string(table ? table : "?") + ":" + std::to_string(selector);
}

// The lines of from that are not in taken, each taken line removing one equal line.
std::vector<std::string> Without(std::vector<std::string> from, std::vector<std::string> taken) {
    // Both sides are sorted copies, and set_difference removes one match per taken line: {a, a, b}
    // without {a} leaves {a, b}.
    std::sort(from.begin(), from.end());
    std::sort(taken.begin(), taken.end());
    std::vector<std::string> rest;
    std::set_difference(from.begin(), from.end(), taken.begin(), taken.end(),
                        std::back_inserter(rest));
    return rest;
}

// Adds a line for each of found that was not expected and each expected that was not found.
void ReportDifference(const std::vector<std::string>& found,
                      const std::vector<std::string>& expected, const std::string& what,
                      std::vector<std::string>& lines) {
    // Lines come out sorted, not in the order they were found.
    for (const std::string& line : Without(found, expected)) {
        lines.push_back("the stand-in host ended with this " + what + ": " + line);
    }
    for (const std::string& line : Without(expected, found)) {
        lines.push_back("the stand-in host ended without this expected " + what + ": " + line);
    }
}

// One table name's length for the listed versions; the same index can appear in several entries
// with a different length per version group.
struct OfferedTable {
    int index;
    int length;
    std::vector<HostTableVersion> versions;
};

// Each length covers the highest selector of the table that the plug-in knows.
const OfferedTable kDefaultTables[] = {
    {kHostTableCore, 15, {0x20000, 0x40000, 0x50000}},
    {kHostTableAcroSupport, 83, {0x20002, 0x40000, 0x50000, 0x60000, 0x70000}},
    {kHostTableCos, 61, {0x20002, 0x40000, 0x50000, 0x60000, 0x70000}},
    {kHostTablePDModel, 382, {0x20002, 0x40000, 0x50000, 0x60000, 0x70000}},
    // Viewers before 6 have only the older AcroView declarations (selectors up to 392).
    {kHostTableAcroView, 393, {0x20002, 0x40000, 0x50000}},
    {kHostTableAcroView, 535, {0x60000, 0x70000}},
};

} // namespace

Host::Host() {
    // Checked before anything is installed, so a second host throws without touching g_current.
    if (g_current) {
        throw std::logic_error("a stand-in host exists already");
    }
    OfferDefaultTables();
    InstallCoreFunctions(m_tables);
    InstallAcroSupportFunctions(m_tables);
    InstallCosFunctions(m_tables);
    InstallPDModelFunctions(m_tables);
    InstallAcroViewFunctions(m_tables);
    InstallMenuFunctions(m_tables);
    InstallHelpFunctions(m_tables);
    InstallProgressFunctions(m_tables);
    InstallToolFunctions(m_tables);
    InstallPageViewFunctions(m_tables);
    InstallDebuggerFunctions(m_tables);
    InstallWindowFunctions(m_tables);
    InstallWinTableFunctions(m_tables);
    InstallWindowOrderFunctions(m_tables);
    InstallDialogManagerFunctions(m_tables);
    InstallWindowsUtilityFunctions(m_tables);
    // Set only after every install has finished, so a constructor that throws leaves no current
    // host pointing at a half-built object.
    g_current = this;
}

Host::~Host() {
    // Reported while g_current still points here and every member is alive, so Outstanding can
    // read them.
    ReportEnd();
    // Faults armed through this host and not used up must not fire in the next one.
    for (const std::string& name : m_armedFaults) {
        FailCalls(name, 0, 0);
    }
    g_current = nullptr;
}

Host& Host::Current() {
    if (!g_current) {
        throw std::logic_error("no stand-in host exists");
    }
    return *g_current;
}

bool Host::Exists() {
    return g_current != nullptr;
}

std::vector<std::string> Host::Outstanding() const {
    std::vector<std::string> outstanding = m_dialogManager.Leaks();
    if (m_frames.Depth() > 0) {
        outstanding.push_back(std::to_string(m_frames.Depth()) + " host frame(s) still pushed");
    }
    if (m_resources.LiveBlocks() > 0) {
        outstanding.push_back(std::to_string(m_resources.LiveBlocks()) +
                              " block(s) of host memory not freed");
    }
    if (m_documentFiles.OutstandingPaths() > 0) {
        outstanding.push_back(std::to_string(m_documentFiles.OutstandingPaths()) +
                              " path name(s) not released");
    }
    // Registered tools are records in the plug-in's memory, read only while it is loaded (the
    // loader reports them before it closes the module).
    for (const std::vector<std::string>& leaks :
         {m_tools.Bars().Leaks(), m_menus.Leaks(), m_windows.Leaks(), m_idle.Leaks()}) {
        outstanding.insert(outstanding.end(), leaks.begin(), leaks.end());
    }
    return outstanding;
}

void Host::ExpectOutstandingAtEnd(std::vector<std::string> outstanding) {
    m_expectedAtEnd = std::move(outstanding);
}

Host::EndReport Host::SetEndReport(EndReport report) {
    // Installs the new report and returns the old one, so a test can put it back.
    return std::exchange(g_endReport, report);
}

void Host::ExpectProtocolFaults(const std::vector<std::string>& faults) {
    // Appended, so expectations from several calls add up, and a fault expected twice must occur
    // twice.
    m_expectedFaults.insert(m_expectedFaults.end(), faults.begin(), faults.end());
}

void Host::ReportEnd() const {
    const std::vector<std::string> outstanding = Outstanding();
    std::vector<std::string> lines;
    ReportDifference(outstanding, m_expectedAtEnd, "outstanding", lines);
    // A leak that was noted as a protocol fault too and is still held is reported once, above,
    // and is expected there.
    ReportDifference(Without(m_protocolFaults, outstanding), Without(m_expectedFaults, outstanding),
                     "protocol fault", lines);
    // The report is read at the end, not at construction, so a target set while the host lives is
    // used.
    for (const std::string& line : lines) {
        if (g_endReport) {
            g_endReport(line);
        } else {
            std::fprintf(stderr, "%s\n", line.c_str());
        }
    }
}

HFT Host::Table(int index, HostTableVersion version) const {
    const char* name = HostTableName(index);
    // An index without a name gives null without reaching the registry.
    return name ? m_tables.Find(name, version) : nullptr;
}

void Host::RecordUnavailableCall(const char* table, HostSelector selector, int32_t error) {
    // Logged as a call with its other fields empty, then as a protocol fault telling whether the
    // table version or the implementation was missing.
    m_calls.Record(HostCall{table, selector, {}, {}});
    NoteProtocolFault("call of " + std::string(table) + " selector " + std::to_string(selector) +
                      " raised " + std::to_string(error) +
                      (error == kHostErrorNotInTableVersion ? " (past its table version)"
                                                            : " (not implemented)"));
}

void Host::FailNextCall(int tableIndex, HostSelector selector, int32_t error) {
    const std::string name = FaultName(tableIndex, selector);
    // Remembered so that the destructor can disarm it if no call used it.
    m_armedFaults.insert(name);
    standin::FailNextCall(name, error);
}

bool Host::TakeFault(int tableIndex, HostSelector selector, int32_t* error) {
    // AnyFaultArmed comes first, so a call with nothing armed builds no name.
    return AnyFaultArmed() && ShouldFail(FaultName(tableIndex, selector).c_str(), error);
}

void Host::RestoreOwnFrame(void* frame) {
    // The host's frame does not jump. It throws, carrying the frame and the error that
    // RaiseHostError stored on the chain, so RunUnderOwnFrame can tell whether the frame is its
    // own.
    throw OwnFrameUnwind{{frame}, Current().Frames().CurrentError()};
}

void Host::EndOwnFrame(const OwnFrame& frame) {
    // Negative when the host's frame was no longer on the chain; otherwise the count of frames
    // that calls into the plug-in left above it.
    const int above = m_frames.PopThrough(&frame);
    if (above < 0) {
        // The plug-in popped the host's frame: the frames below it belong to the calls that are
        // still running and stay.
        NoteProtocolFault("the host's frame was popped by a call into the plug-in");
    } else if (above > 0) {
        NoteProtocolFault(std::to_string(above) +
                          " frame(s) left pushed by a call into the plug-in");
    }
}

bool Host::CallbackAlive(const void* procedure) {
    // The procedure is not called; CallBack then returns a value-initialised result.
    if (m_resources.IsDestroyedCallback(procedure)) {
        NoteProtocolFault("a destroyed callback was to be called");
        return false;
    }
    return true;
}

void Host::OfferDefaultTables() {
    // Every listed version of an entry is offered with that entry's length: AcroView gets 535
    // selectors at 0x60000 and 393 at 0x50000.
    for (const OfferedTable& table : kDefaultTables) {
        for (HostTableVersion version : table.versions) {
            m_tables.Offer(HostTableName(table.index), version, table.length);
        }
    }
}

void RaiseHostError(int32_t error) {
    HostFrame innermost{nullptr, nullptr};
    bool framed = false;
    // With no host, or no frame pushed, control goes straight to the throw.
    if (Host::Exists()) {
        HostFrameChain& frames = Host::Current().Frames();
        // Stored before the restore routine runs, since the host's own routine reads the error
        // from the chain.
        frames.SetCurrentError(error);
        framed = frames.Innermost(&innermost);
    }
    // A restore routine is expected not to return; if it does, that is noted as a protocol fault
    // and the error is still thrown as unhandled.
    if (framed && innermost.restore) {
        innermost.restore(innermost.record);
        Host::Current().NoteProtocolFault("a frame's restore routine returned");
    }
    throw UnhandledHostError(error);
}

} // namespace standin
