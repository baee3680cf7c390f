// The stand-in viewer's core: one Host object at a time plays the viewer for the plug-in. It
// offers the host function tables, records every call it receives when asked to, keeps the host
// exception frames, atoms, callbacks, error texts, configuration and the open documents, and
// calls into the plug-in under a frame of its own.
#pragma once

#include "HostAtomTable.h"
#include "HostCallRecorder.h"
#include "HostDebugger.h"
#include "HostDialogManager.h"
#include "HostDocumentFiles.h"
#include "HostDocuments.h"
#include "HostFrameChain.h"
#include "HostIdle.h"
#include "HostMenus.h"
#include "HostPageViews.h"
#include "HostProgress.h"
#include "HostResources.h"
#include "HostTableRegistry.h"
#include "HostTools.h"
#include "HostViewer.h"
#include "HostWindows.h"

#include <cstdint>
#include <exception>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace standin {

// How a call into the plug-in ended.
struct PluginCallOutcome {
    enum Kind { kReturned, kHostError, kException };
    Kind kind = kReturned;
    int32_t error = 0;            // the host error that reached the host's frame
    std::exception_ptr exception; // the C++ exception that the plug-in let out
};

class Host {
public:
    // Becomes the current host; there is at most one at a time.
    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    static Host& Current();
    static bool Exists();

    HostTableRegistry& Tables() { return m_tables; }
    // The table of that index at that version, null when the host does not grant it.
    HFT Table(int index, HostTableVersion version) const;

    // The record of every call received is kept from this call on; Calls() throws without it.
    void RecordCalls() { m_calls.SwitchOn(); }
    bool RecordsCalls() const { return m_calls.IsOn(); }
    const std::vector<HostCall>& Calls() const { return m_calls.Calls(); }
    void ClearCalls() { m_calls.Clear(); }
    void RecordCall(HostCall call) { m_calls.Record(std::move(call)); }
    void RecordUnavailableCall(const char* table, HostSelector selector, int32_t error);

    // The next call of that table's selector raises the host error instead of doing its work;
    // a fault still armed when this host ends is disarmed then.
    void FailNextCall(int tableIndex, HostSelector selector, int32_t error);
    // Used by every entry: true, with the error, when this call must fail.
    bool TakeFault(int tableIndex, HostSelector selector, int32_t* error);

    HostFrameChain& Frames() { return m_frames; }
    // Calls into the plug-in under a host frame of the stand-in's own, which catches a host
    // error raised to it and any C++ exception that the plug-in lets out.
    template <typename Call>
    PluginCallOutcome CallPlugin(Call&& call);
    // Runs a host function's body under a frame of the host's own, so that a host error that a
    // plug-in callback called by the body raises unwinds the body's objects instead of jumping
    // over them; the error raised there, 0 when none. Other exceptions pass on.
    template <typename Body>
    int32_t RunUnderOwnFrame(Body&& body);
    // Calls a procedure that the plug-in handed to the host as a callback. A callback that the
    // plug-in destroyed is not called: the call is a protocol fault and answers R{}.
    template <typename R, typename... Params, typename... Args>
    R CallBack(R (*procedure)(Params...), Args&&... args);

    // Faults of the plug-in against the host's protocols (a pop without a frame, frames left
    // behind), in order.
    const std::vector<std::string>& ProtocolFaults() const { return m_protocolFaults; }
    void NoteProtocolFault(const std::string& fault) { m_protocolFaults.push_back(fault); }
    // Adds faults that a test makes on purpose, in any order, each as often as it is made: the
    // host's end reports every other fault and every expected one that was not made. A leak
    // noted as a fault and still held at the end counts as outstanding only.
    void ExpectProtocolFaults(const std::vector<std::string>& faults);

    // What the plug-in still holds of this host, one line each: the dialog manager's leaks,
    // frames left pushed, host memory not freed, path names not released, and the leaks of the
    // tool bars, menus, windows and idle procedures.
    std::vector<std::string> Outstanding() const;
    // What a test leaves outstanding on purpose, in any order: the host's end reports only what
    // differs from it.
    void ExpectOutstandingAtEnd(std::vector<std::string> outstanding);
    // Where every host reports, as it ends, each line of Outstanding() and each protocol fault
    // that was not expected, and each expected one that was not there; standard error when none
    // is set. Gives back the one set before.
    using EndReport = void (*)(const std::string& line);
    static EndReport SetEndReport(EndReport report);

    HostAtomTable& Atoms() { return m_atoms; }
    HostResources& Resources() { return m_resources; }
    HostDocuments& Documents() { return m_documents; }
    HostViewer& Viewer() { return m_viewer; }
    HostMenus& Menus() { return m_menus; }
    HostProgress& Progress() { return m_progress; }
    HostTools& Tools() { return m_tools; }
    HostPageViews& PageViews() { return m_pageViews; }
    HostDebugger& Debugger() { return m_debugger; }
    HostWindows& Windows() { return m_windows; }
    HostIdle& Idle() { return m_idle; }
    HostDialogManager& DialogManager() { return m_dialogManager; }
    HostDocumentFiles& DocumentFiles() { return m_documentFiles; }

private:
    struct OwnFrame {
        int32_t unused;
    };
    struct OwnFrameUnwind : HostFrameUnwind {
        int32_t error;
    };
    static void RestoreOwnFrame(void* frame);
    void EndOwnFrame(const OwnFrame& frame);

    void OfferDefaultTables();
    void ReportEnd() const;
    // False, with the protocol fault noted, for a destroyed callback.
    bool CallbackAlive(const void* procedure);

    HostTableRegistry m_tables;
    HostCallRecorder m_calls;
    HostFrameChain m_frames;
    std::vector<std::string> m_protocolFaults;
    std::vector<std::string> m_expectedAtEnd;
    std::vector<std::string> m_expectedFaults;
    std::set<std::string> m_armedFaults; // "Table:selector" names armed through this host
    HostAtomTable m_atoms;
    HostResources m_resources;
    HostDocuments m_documents;
    HostViewer m_viewer;
    HostMenus m_menus;
    HostProgress m_progress;
    HostTools m_tools;
    HostPageViews m_pageViews;
    HostDebugger m_debugger;
    HostWindows m_windows;
    HostIdle m_idle;
    HostDialogManager m_dialogManager;
    HostDocumentFiles m_documentFiles;
};

// Raises a host error: calls the innermost frame's restore routine, or throws
// UnhandledHostError when no frame is pushed. The caller must hold no object with a destructor,
// since the restore routine may resume a frame further up without unwinding.
[[noreturn]] void RaiseHostError(int32_t error);

template <typename Call>
PluginCallOutcome Host::CallPlugin(Call&& call) {
    PluginCallOutcome outcome;
    try {
        outcome.error = RunUnderOwnFrame(call);
        if (outcome.error != 0) {
            outcome.kind = PluginCallOutcome::kHostError;
        }
    } catch (const OwnFrameUnwind&) {
        // On its way to a frame of the host further out.
        throw;
    } catch (...) {
        outcome.kind = PluginCallOutcome::kException;
        outcome.exception = std::current_exception();
    }
    return outcome;
}

template <typename Body>
int32_t Host::RunUnderOwnFrame(Body&& body) {
    OwnFrame frame{0};
    m_frames.Push(HostFrame{&frame, &Host::RestoreOwnFrame});
    int32_t error = 0;
    try {
        body();
    } catch (const OwnFrameUnwind& unwind) {
        if (unwind.frame != &frame) {
            EndOwnFrame(frame);
            throw;
        }
        error = unwind.error;
    } catch (...) {
        EndOwnFrame(frame);
        throw;
    }
    EndOwnFrame(frame);
    return error;
}

template <typename R, typename... Params, typename... Args>
R Host::CallBack(R (*procedure)(Params...), Args&&... args) {
    if (!CallbackAlive(reinterpret_cast<const void*>(procedure))) {
        return R();
    }
    return procedure(std::forward<Args>(args)...);
}

} // namespace standin
