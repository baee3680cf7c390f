// A picture of the stand-in viewer's page view (800 by 1000 device units at zoom 1, the page's
// top-left corner at (20, 20)) of the last page of a 10- and a 100,000-page PDF whose pages are
// Letter or 14,400 points square, against poppler's pdftoppm rendering the same 780 by 980 pixels
// of that page from the same file to PNG, in the same run.
//
// Each run is a fresh child process, so that its peak resident memory is its own. Ours opens
// the file and turns to the last page (not timed), then writes the picture (timed); it reports
// the picture's time, the whole job's time and its peak memory, and how much the peak grew while
// the picture was made; the page is rendered in a process that starts as a copy of it, whose
// peak counts as its own when it is higher. The peer's figures are its whole process: wall time and
// peak memory (as the kernel counts it for a child of a fresh process of this program, which adds
// that process's few megabytes from before the peer's start).
#include "ViewerPicture.h"

#include "BenchChildRun.h"
#include "SamplePdf.h"
#include "StandinHost.h"
#include "TemporaryFolder.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using bench::Clock;
using bench::Median;
using bench::PeakResidentKilobytes;
using bench::SecondsSince;
using bench::Spawn;

const char kCaseOption[] = "--case";
const char kPeerOption[] = "--peer";
const char kOurs[] = "ours";
const char kPeer[] = "pdftoppm";

struct RunResult {
    double pictureSeconds = 0;
    double jobSeconds = 0;
    long peakKilobytes = 0;
    long pictureKilobytes = 0; // how much the peak grew during the picture
};

// The peak resident memory of the page's renderer, the only child process waited for.
long RendererPeakKilobytes() {
    rusage usage{};
    return getrusage(RUSAGE_CHILDREN, &usage) == 0 ? usage.ru_maxrss : -1;
}

// The child's side: "--case PAGES PATH"; prints the picture and job seconds, the peak resident
// kilobytes and their growth during the picture on one line.
int RunCase(int argc, char** argv) {
    if (argc != 4) {
        return 2;
    }
    const int pages = std::atoi(argv[2]);
    const std::string path = argv[3];
    const Clock::time_point job = Clock::now();
    standin::Host host;
    AVDoc* document = host.PageViews().OpenFile(path);
    if (!document) {
        return 1;
    }
    host.PageViews().GoToPage(&document->pageView, pages - 1);
    const long before = PeakResidentKilobytes();
    const Clock::time_point picture = Clock::now();
    standin::WritePageViewPicture(document->pageView, {}, path + ".ours.png");
    RunResult result;
    result.pictureSeconds = SecondsSince(picture);
    result.jobSeconds = SecondsSince(job);
    result.peakKilobytes = std::max(PeakResidentKilobytes(), RendererPeakKilobytes());
    result.pictureKilobytes = result.peakKilobytes - before;
    std::printf("%.9f %.9f %ld %ld\n", result.pictureSeconds, result.jobSeconds,
                result.peakKilobytes, result.pictureKilobytes);
    return 0;
}

std::string SampleFile(int pages, int side) {
    static standin::TemporaryFolder folder;
    static std::map<std::pair<int, int>, std::string> paths;
    std::string& path = paths[{pages, side}];
    if (path.empty()) {
        path = folder.File(std::to_string(pages) + "-" + std::to_string(side) + ".pdf");
        standin::SamplePdf pdf;
        const std::string height = side == 0 ? "792" : std::to_string(side);
        const std::string width = side == 0 ? "612" : std::to_string(side);
        pdf.pageTreeEntries = "/MediaBox [0 0 " + width + " " + height + "]";
        pdf.pageEntries.assign(static_cast<size_t>(pages), "");
        pdf.Write(path);
    }
    return path;
}

// The peer child's side: "--peer PAGES PATH"; runs pdftoppm and prints the same line as ours.
int RunPeerCase(int argc, char** argv) {
    if (argc != 4) {
        return 2;
    }
    const std::string last = argv[2];
    const std::string path = argv[3];
    std::string output;
    long peak = 0;
    const Clock::time_point job = Clock::now();
    if (!Spawn({"pdftoppm", "-png", "-f", last, "-l", last, "-r", "72", "-x", "0", "-y", "0", "-W",
                "780", "-H", "980", "-singlefile", path, path + ".peer"},
               &output, &peak)) {
        return 1;
    }
    const double seconds = SecondsSince(job);
    std::printf("%.9f %.9f %ld %ld\n", seconds, seconds, peak, peak);
    return 0;
}

bool RunChild(const char* option, int pages, const std::string& path, RunResult* result) {
    std::string output;
    long peak = 0;
    return Spawn({"/proc/self/exe", option, std::to_string(pages), path}, &output, &peak) &&
           std::sscanf(output.c_str(), "%lf %lf %ld %ld", &result->pictureSeconds,
                       &result->jobSeconds, &result->peakKilobytes, &result->pictureKilobytes) == 4;
}

struct Summary {
    double pictureSeconds;
    double jobSeconds;
    long peakKilobytes;
    long pictureKilobytes;
};
std::map<std::string, std::map<std::pair<int, int>, Summary>> g_summaries;

void Picture(benchmark::State& state, const char* kind) {
    const int pages = static_cast<int>(state.range(0));
    const int side = static_cast<int>(state.range(1));
    const std::string path = SampleFile(pages, side);
    std::vector<double> picture;
    std::vector<double> job;
    long peak = 0;
    long growth = 0;
    for (auto _ : state) {
        RunResult result;
        const char* option = kind == std::string(kOurs) ? kCaseOption : kPeerOption;
        if (!RunChild(option, pages, path, &result)) {
            state.SkipWithError("the run failed");
            return;
        }
        state.SetIterationTime(result.jobSeconds);
        picture.push_back(result.pictureSeconds);
        job.push_back(result.jobSeconds);
        peak = std::max(peak, result.peakKilobytes);
        growth = std::max(growth, result.pictureKilobytes);
    }
    state.counters["picture_ms"] = Median(picture) * 1e3;
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024;
    g_summaries[kind][{pages, side}] = Summary{Median(picture), Median(job), peak, growth};
}

void RegisterCases() {
    for (const char* kind : {kOurs, kPeer}) {
        benchmark::RegisterBenchmark((std::string("Picture/") + kind).c_str(), Picture, kind)
            ->ArgNames({"pages", "side"})
            ->Args({10, 0})
            ->Args({10, 14400})
            ->Args({100000, 0})
            ->Args({100000, 14400})
            ->Iterations(3)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}

// Ours against the peer for each case (medians of the runs; peak memory the largest).
void PrintRatios() {
    if (g_summaries.empty()) {
        return;
    }
    std::printf("\n%8s %7s %11s %10s %10s %6s %9s %9s %6s %11s\n", "pages", "page", "picture ms",
                "job ms", "peer ms", "ratio", "peak MB", "peer MB", "ratio", "picture MB");
    for (const auto& [key, ours] : g_summaries[kOurs]) {
        const auto peer = g_summaries[kPeer].find(key);
        if (peer == g_summaries[kPeer].end()) {
            continue;
        }
        const Summary& p = peer->second;
        std::printf("%8d %7s %11.1f %10.1f %10.1f %6.2f %9.1f %9.1f %6.2f %11.1f\n", key.first,
                    key.second == 0 ? "Letter" : std::to_string(key.second).c_str(),
                    ours.pictureSeconds * 1e3, ours.jobSeconds * 1e3, p.jobSeconds * 1e3,
                    ours.jobSeconds / p.jobSeconds, static_cast<double>(ours.peakKilobytes) / 1024,
                    static_cast<double>(p.peakKilobytes) / 1024,
                    static_cast<double>(ours.peakKilobytes) / static_cast<double>(p.peakKilobytes),
                    static_cast<double>(ours.pictureKilobytes) / 1024);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], kCaseOption) == 0) {
        return RunCase(argc, argv);
    }
    if (argc > 1 && std::strcmp(argv[1], kPeerOption) == 0) {
        return RunPeerCase(argc, argv);
    }
    benchmark::Initialize(&argc, argv);
    RegisterCases();
    benchmark::RunSpecifiedBenchmarks();
    PrintRatios();
    benchmark::Shutdown();
    return 0;
}
