// Applying a trim box to all pages of a 10,000- and a 100,000-page PDF: through the plug-in's
// "Trim Box" dialog in the stand-in viewer (the dialog's Apply, the box tool for the page in view,
// the progress monitor, the host's Cos and PDModel tables over libqpdf), against the same edit
// made directly with qpdf's library (the boxes and the plug-in's stamp in the catalog), in the
// same run. The library runs twice: opening the file with its file reader (processFile, which
// seeks the file for every object it reads) and from the file's bytes read into memory at open
// (processMemoryFile), as the stand-in opens its documents.
//
// Each run is a fresh child process of this program, so that its peak resident memory is its
// own. A run opens the file with every page loaded, applies the box to all pages (the timed
// part) and saves the document; it reports the apply time, the time of the whole job (open,
// apply, save), the processor time of the whole job (which a busy machine's other work does not
// lengthen; waiting for the disk is not in it) and its peak resident memory. The stand-in's save is
// synchronised (the new file is stored before it replaces the old), the library's is not. The
// program prints, for each page count, ours against each peer's (ratio = ours / peer, so below 1 is
// better).
#include "QUIV_EditDialog.h"
#include "QUIV_Plugin.h"

#include "XCHG_Globals.h"
#include "XCHG_Locale.h"

#include "PDFL_HostFrames.h"

#include "BenchChildRun.h"
#include "HostTableGlobals.h"
#include "SamplePdf.h"
#include "StandinHost.h"
#include "TemporaryFolder.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#if GEOMETRY_FLAVOUR_WIN
#include "windows.h"
#else
#include "Carbon.h"
#endif

#include <benchmark/benchmark.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

// The restore routine of the guarded wrappers' frames, which the plug-in's entry provides.
extern "C" void RestorePlugInFrame(void* frame) {
    std::longjmp(*static_cast<std::jmp_buf*>(frame), 1);
}

namespace {

const char kCaseOption[] = "--case";
const char kOurs[] = "ours";
const char kPeerFile[] = "qpdf-file";
const char kPeerMemory[] = "qpdf-memory";

using bench::Clock;
using bench::Median;
using bench::PeakResidentKilobytes;
using bench::SecondsSince;
using bench::Spawn;

// The processor time this process has used.
double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct RunResult {
    double applySeconds = 0;
    double jobSeconds = 0;
    double jobCpuSeconds = 0;
    long peakKilobytes = 0;
};

// The stand-in viewer with the tables bound and the plug-in's tools registered, as at load.
class Viewer {
public:
    Viewer() {
        gCoreHFT = m_host.Table(kHostTableCore, 0x50000);
        gAcroSupportHFT = m_host.Table(kHostTableAcroSupport, 0x70000);
        gCosHFT = m_host.Table(kHostTableCos, 0x70000);
        gPDModelHFT = m_host.Table(kHostTablePDModel, 0x70000);
        gAcroViewHFT = m_host.Table(kHostTableAcroView, 0x70000);
        gExtensionID = m_host.Resources().Extension();
#if GEOMETRY_FLAVOUR_WIN
        gWinHFT = m_host.Table(kHostTableWin, 0x50000);
        const std::string resources = GEOMETRY_RESOURCE_FILE;
        const std::wstring wide(resources.begin(), resources.end());
        gPluginModule = LoadLibraryExW(wide.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
#else
        gResFile = standin::MacOpenResFileAtPath(GEOMETRY_RESOURCE_FILE, fsRdPerm);
#endif
        gLocale.Initialize();
        m_host.CallPlugin([] {
            QUIV_Plugin::sm_geomTool.Register();
            QUIV_Plugin::sm_trimTool.Register();
        });
    }

    ~Viewer() {
        m_host.CallPlugin([] {
            QUIV_Plugin::sm_geomTool.Unregister();
            QUIV_Plugin::sm_trimTool.Unregister();
            for (QUIV_EditDialog* dialog :
                 {static_cast<QUIV_EditDialog*>(&QUIV_GeomTool::sm_editDialog),
                  static_cast<QUIV_EditDialog*>(&QUIV_TrimTool::sm_editDialog)}) {
                dialog->UnregisterNotifications();
                dialog->Destroy();
            }
        });
        gLocale.ReleaseLocaleResFile();
#if GEOMETRY_FLAVOUR_WIN
        FreeLibrary(gPluginModule);
        gPluginModule = nullptr;
        gWinHFT = nullptr;
#else
        CloseResFile(gResFile);
        gResFile = 0;
#endif
        gExtensionID = nullptr;
        gCoreHFT = gAcroSupportHFT = gCosHFT = gPDModelHFT = gAcroViewHFT = nullptr;
    }

    // Opens the file in a page view, activates the trim tool and types a width into its dialog.
    void Prepare(const std::string& path) {
        m_document = m_host.PageViews().OpenFile(path);
        m_host.Tools().Activate(QUIV_Plugin::sm_trimTool.GetAVTool(), true);
        m_host.CallPlugin([] {
            QUIV_EditDialog& dialog = QUIV_TrimTool::sm_editDialog;
            dialog.SetTextAreaText(QUIV_ItemField1, "500");
            dialog.SetPopupListSelection(QUIV_ItemApplyToList,
                                         QUIV_EditDialog::QUIV_ApplyToAllPages);
            dialog.DoAction(QUIV_ItemApplyToList, 0);
        });
    }

    bool Apply(int pages) {
        const standin::PluginCallOutcome outcome =
            m_host.CallPlugin([] { QUIV_TrimTool::sm_editDialog.DoAction(QUIV_ItemApply, 0); });
        return outcome.kind == standin::PluginCallOutcome::kReturned &&
               m_host.Progress().Operations().back().values.size() == static_cast<size_t>(pages);
    }

    void Save(const std::string& path) {
        m_host.Documents().Of(m_document->pdDoc).Save(path);
    }

private:
    standin::Host m_host;
    AVDoc* m_document = nullptr;
};

bool RunOurs(const std::string& path, int pages, RunResult* result) {
    Viewer viewer;
    const double jobCpu = CpuSeconds();
    const Clock::time_point job = Clock::now();
    viewer.Prepare(path);
    const Clock::time_point apply = Clock::now();
    if (!viewer.Apply(pages)) {
        return false;
    }
    result->applySeconds = SecondsSince(apply);
    viewer.Save(path + ".ours.pdf");
    result->jobSeconds = SecondsSince(job);
    result->jobCpuSeconds = CpuSeconds() - jobCpu;
    return true;
}

// The file's bytes, or false when it cannot be read whole.
bool ReadBytes(const std::string& path, std::string* bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return false;
    }
    const bool sized = std::fseek(file, 0, SEEK_END) == 0;
    const long size = sized ? std::ftell(file) : -1;
    std::rewind(file);
    if (size >= 0) {
        bytes->resize(static_cast<size_t>(size));
    }
    const bool read =
        size >= 0 && std::fread(bytes->data(), 1, bytes->size(), file) == bytes->size();
    std::fclose(file);
    return read;
}

bool RunPeer(const std::string& path, int pages, bool fromMemory, RunResult* result) {
    QPDF pdf;
    const double jobCpu = CpuSeconds();
    const Clock::time_point job = Clock::now();
    std::string bytes;
    if (!fromMemory) {
        pdf.processFile(path.c_str());
    } else if (ReadBytes(path, &bytes)) {
        pdf.processMemoryFile(path.c_str(), bytes.data(), bytes.size());
    } else {
        return false;
    }
    QPDFPageDocumentHelper document(pdf);
    const std::vector<QPDFPageObjectHelper> all = document.getAllPages();
    if (all.size() != static_cast<size_t>(pages)) {
        return false;
    }
    const Clock::time_point apply = Clock::now();
    for (const QPDFPageObjectHelper& page : all) {
        QPDFObjectHandle dictionary = page.getObjectHandle();
        for (const char* key : {"/TrimBox", "/TALV_TrimBox"}) {
            dictionary.replaceKey(
                key, QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(0, 0, 500, 792)));
        }
    }
    // The plug-in's modification stamp: an indirect dictionary in the catalog.
    QPDFObjectHandle geometry = QPDFObjectHandle::newDictionary();
    geometry.replaceKey("/ModDate", QPDFObjectHandle::newString("D:20261214220000Z"));
    QPDFObjectHandle tools = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    tools.replaceKey("/Geometry", geometry);
    pdf.getRoot().replaceKey("/TALV_Tools", tools);
    result->applySeconds = SecondsSince(apply);
    QPDFWriter writer(pdf, (path + ".qpdf.pdf").c_str());
    writer.write();
    result->jobSeconds = SecondsSince(job);
    result->jobCpuSeconds = CpuSeconds() - jobCpu;
    return true;
}

// The child's side: "--case ours|qpdf-file|qpdf-memory PAGES PATH"; prints the apply and job
// seconds and the peak resident kilobytes on one line.
int RunCase(int argc, char** argv) {
    if (argc != 5) {
        return 2;
    }
    const std::string kind = argv[2];
    const int pages = std::atoi(argv[3]);
    RunResult result;
    const bool done = kind == kOurs ? RunOurs(argv[4], pages, &result)
                                    : RunPeer(argv[4], pages, kind == kPeerMemory, &result);
    if (!done) {
        return 1;
    }
    std::printf("%.9f %.9f %.9f %ld\n", result.applySeconds, result.jobSeconds,
                result.jobCpuSeconds, PeakResidentKilobytes());
    return 0;
}

const std::string& SampleFile(int pages) {
    static standin::TemporaryFolder folder;
    static std::map<int, std::string> paths;
    std::string& path = paths[pages];
    if (path.empty()) {
        path = folder.File(std::to_string(pages) + ".pdf");
        standin::SamplePdf pdf;
        pdf.pageEntries.assign(static_cast<size_t>(pages), "");
        pdf.Write(path);
    }
    return path;
}

// Runs one case in a fresh process of this program.
bool RunChild(const char* kind, int pages, const std::string& path, RunResult* result) {
    std::string output;
    long peak = 0;
    return Spawn({"/proc/self/exe", kCaseOption, kind, std::to_string(pages), path}, &output,
                 &peak) &&
           std::sscanf(output.c_str(), "%lf %lf %lf %ld", &result->applySeconds,
                       &result->jobSeconds, &result->jobCpuSeconds, &result->peakKilobytes) == 4;
}

struct Summary {
    double applySeconds;
    double jobSeconds;
    double jobCpuSeconds;
    long peakKilobytes;
};
std::map<std::string, std::map<int, Summary>> g_summaries;

void ApplyToAllPages(benchmark::State& state, const char* kind) {
    const int pages = static_cast<int>(state.range(0));
    const std::string& path = SampleFile(pages);
    std::vector<double> apply;
    std::vector<double> job;
    std::vector<double> jobCpu;
    long peak = 0;
    for (auto _ : state) {
        RunResult result;
        if (!RunChild(kind, pages, path, &result)) {
            state.SkipWithError("the run failed or did not reach every page");
            return;
        }
        state.SetIterationTime(result.applySeconds);
        apply.push_back(result.applySeconds);
        job.push_back(result.jobSeconds);
        jobCpu.push_back(result.jobCpuSeconds);
        peak = std::max(peak, result.peakKilobytes);
    }
    state.SetItemsProcessed(state.iterations() * pages);
    state.counters["job_ms"] = Median(job) * 1e3;
    state.counters["job_cpu_ms"] = Median(jobCpu) * 1e3;
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024;
    g_summaries[kind][pages] = Summary{Median(apply), Median(job), Median(jobCpu), peak};
}

void RegisterCases() {
    for (const char* kind : {kOurs, kPeerFile, kPeerMemory}) {
        benchmark::RegisterBenchmark((std::string("ApplyToAllPages/") + kind).c_str(),
                                     ApplyToAllPages, kind)
            ->Arg(10000)
            ->Arg(100000)
            ->Iterations(3)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}

// One measure: ours, the peer's and the ratio.
void PrintMeasure(double ours, double peer) {
    std::printf(" %10.1f %10.1f %6.2f", ours, peer, ours / peer);
}

// Ours against each peer for each page count (medians of the runs; peak memory the largest).
void PrintRatios() {
    if (g_summaries.empty()) {
        return;
    }
    std::printf("\n%8s %-12s", "pages", "peer");
    for (const char* measure : {"apply ms", "job ms", "job cpu ms", "peak MB"}) {
        std::printf(" %10s %10s %6s", measure, "peer", "ratio");
    }
    std::printf("\n");
    for (const auto& [pages, ours] : g_summaries[kOurs]) {
        for (const char* kind : {kPeerFile, kPeerMemory}) {
            const auto peer = g_summaries[kind].find(pages);
            if (peer == g_summaries[kind].end()) {
                continue;
            }
            const Summary& p = peer->second;
            std::printf("%8d %-12s", pages, kind);
            PrintMeasure(ours.applySeconds * 1e3, p.applySeconds * 1e3);
            PrintMeasure(ours.jobSeconds * 1e3, p.jobSeconds * 1e3);
            PrintMeasure(ours.jobCpuSeconds * 1e3, p.jobCpuSeconds * 1e3);
            PrintMeasure(static_cast<double>(ours.peakKilobytes) / 1024,
                         static_cast<double>(p.peakKilobytes) / 1024);
            std::printf("\n");
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], kCaseOption) == 0) {
        return RunCase(argc, argv);
    }
    benchmark::Initialize(&argc, argv);
    RegisterCases();
    benchmark::RunSpecifiedBenchmarks();
    PrintRatios();
    benchmark::Shutdown();
    return 0;
}
