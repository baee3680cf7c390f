// Applying a trim box to all pages of a 10,000-page PDF: through the plug-in's "Trim Box" dialog
// in the stand-in viewer (the dialog's Apply, the box tool for the page in view, the progress
// monitor, the host's Cos and PDModel tables over libqpdf), against the same edit made directly
// with qpdf's library, in the same run. Prints time, pages per second, the growth of the peak
// resident memory and the ratio.
#include "QUIV_EditDialog.h"
#include "QUIV_Plugin.h"

#include "XCHG_Globals.h"
#include "XCHG_Locale.h"

#include "PDFL_HostFrames.h"

#include "HostTableGlobals.h"
#include "SamplePdf.h"
#include "StandinHost.h"
#include "TemporaryFolder.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#if GEOMETRY_FLAVOUR_WIN
#include "windows.h"
#else
#include "Carbon.h"
#endif

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <csetjmp>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

// The restore routine of the guarded wrappers' frames, which the plug-in's entry provides.
extern "C" void RestorePlugInFrame(void* frame) {
    std::longjmp(*static_cast<std::jmp_buf*>(frame), 1);
}

namespace {

constexpr int kPages = 10000;

const std::string& SamplePath() {
    static standin::TemporaryFolder folder;
    static const std::string path = [] {
        const std::string file = folder.File("pages.pdf");
        standin::SamplePdf pdf;
        pdf.pageEntries.assign(kPages, "");
        pdf.Write(file);
        return file;
    }();
    return path;
}

long PeakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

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
        m_host.PageViews().OpenFile(path);
        m_host.Tools().Activate(QUIV_Plugin::sm_trimTool.GetAVTool(), true);
        m_host.CallPlugin([] {
            QUIV_EditDialog& dialog = QUIV_TrimTool::sm_editDialog;
            dialog.SetTextAreaText(QUIV_ItemField1, "500");
            dialog.SetPopupListSelection(QUIV_ItemApplyToList,
                                         QUIV_EditDialog::QUIV_ApplyToAllPages);
            dialog.DoAction(QUIV_ItemApplyToList, 0);
        });
    }

    bool Apply() {
        const standin::PluginCallOutcome outcome =
            m_host.CallPlugin([] { QUIV_TrimTool::sm_editDialog.DoAction(QUIV_ItemApply, 0); });
        return outcome.kind == standin::PluginCallOutcome::kReturned &&
               m_host.Progress().Operations().back().values.size() == kPages;
    }

private:
    standin::Host m_host;
};

const char kOurs[] = "ApplyAllPagesThroughTheViewer/iterations:3";
const char kPeer[] = "ApplyAllPagesWithQpdf/iterations:3";
std::map<std::string, long> g_memoryGrowth;

void ApplyAllPagesThroughTheViewer(benchmark::State& state) {
    const std::string& path = SamplePath();
    for (auto _ : state) {
        state.PauseTiming();
        auto viewer = std::make_unique<Viewer>();
        viewer->Prepare(path);
        const long before = PeakResidentKilobytes();
        state.ResumeTiming();
        if (!viewer->Apply()) {
            state.SkipWithError("the dialog's Apply did not reach every page");
            break;
        }
        state.PauseTiming();
        g_memoryGrowth[kOurs] = PeakResidentKilobytes() - before;
        viewer.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPages);
}

void ApplyAllPagesWithQpdf(benchmark::State& state) {
    const std::string& path = SamplePath();
    for (auto _ : state) {
        state.PauseTiming();
        QPDF pdf;
        pdf.processFile(path.c_str());
        const long before = PeakResidentKilobytes();
        state.ResumeTiming();
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
            QPDFObjectHandle dictionary = page.getObjectHandle();
            for (const char* key : {"/TrimBox", "/TALV_TrimBox"}) {
                dictionary.replaceKey(
                    key, QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(0, 0, 500, 792)));
            }
        }
        state.PauseTiming();
        g_memoryGrowth[kPeer] = PeakResidentKilobytes() - before;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPages);
}

BENCHMARK(ApplyAllPagesThroughTheViewer)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ApplyAllPagesWithQpdf)->Unit(benchmark::kMillisecond)->Iterations(3);

// Keeps each benchmark's pages per second and prints ours against the peer's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto found = run.counters.find("items_per_second");
            if (found != run.counters.end()) {
                m_pagesPerSecond[run.benchmark_name()] = found->second.value;
            }
        }
    }

    void PrintRatio(const std::string& ours, const std::string& peer) const {
        const auto a = m_pagesPerSecond.find(ours);
        const auto b = m_pagesPerSecond.find(peer);
        if (a == m_pagesPerSecond.end() || b == m_pagesPerSecond.end()) {
            return;
        }
        std::printf("\n%-32s %-24s %12s %12s %8s\n", "ours", "peer", "pages/s", "peer pages/s",
                    "ratio");
        std::printf("%-32s %-24s %12.0f %12.0f %8.3f\n", ours.c_str(), peer.c_str(), a->second,
                    b->second, a->second / b->second);
        std::printf("peak resident memory growth: ours %ld kB, peer %ld kB\n", g_memoryGrowth[ours],
                    g_memoryGrowth[peer]);
    }

private:
    std::map<std::string, double> m_pagesPerSecond;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio(kOurs, kPeer);
    benchmark::Shutdown();
    return 0;
}
