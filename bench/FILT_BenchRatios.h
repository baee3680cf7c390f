// A console reporter that keeps each benchmark's throughput (the median of its repetitions when
// it has any) and prints ratios to named peers.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

class FILT_BenchRatioReporter : public benchmark::ConsoleReporter {
public:
    // With repetitions the median of each benchmark counts, else its one run.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto found = run.counters.find("bytes_per_second");
            if (found == run.counters.end()) {
                continue;
            }
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                m_throughput[name] = found->second.value;
                m_median[name] = true;
            } else if (run.run_type == Run::RT_Iteration && !m_median[name]) {
                m_throughput[name] = found->second.value;
            }
        }
    }

    // Ratio = our throughput / the peer's: 1.0 is as fast, above 1 faster.
    void PrintRatios(const std::vector<std::pair<std::string, std::string>>& pairs) const {
        int width = 4;
        for (const auto& [ours, peer] : pairs) {
            width = std::max({width, static_cast<int>(ours.size()), static_cast<int>(peer.size())});
        }
        std::printf("\n%-*s %-*s %10s %10s %8s\n", width, "ours", width, "peer", "MB/s",
                    "peer MB/s", "ratio");
        for (const auto& [ours, peer] : pairs) {
            const auto a = m_throughput.find(ours);
            const auto b = m_throughput.find(peer);
            if (a == m_throughput.end() || b == m_throughput.end()) {
                continue;
            }
            std::printf("%-*s %-*s %10.1f %10.1f %8.3f\n", width, ours.c_str(), width, peer.c_str(),
                        a->second / 1e6, b->second / 1e6, a->second / b->second);
        }
    }

    // The median, lowest and highest ratio of the pairs that both ran.
    void PrintRatioSpread(const char* label,
                          const std::vector<std::pair<std::string, std::string>>& pairs) const {
        std::vector<double> ratios;
        for (const auto& [ours, peer] : pairs) {
            const auto a = m_throughput.find(ours);
            const auto b = m_throughput.find(peer);
            if (a != m_throughput.end() && b != m_throughput.end()) {
                ratios.push_back(a->second / b->second);
            }
        }
        if (ratios.empty()) {
            return;
        }
        std::sort(ratios.begin(), ratios.end());
        const size_t n = ratios.size();
        const double median = n % 2 == 1 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
        std::printf("%s: %zu ratios, median %.3f, lowest %.3f, highest %.3f\n", label, n, median,
                    ratios.front(), ratios.back());
    }

private:
    std::map<std::string, double> m_throughput;
    std::map<std::string, bool> m_median;
};
