// Building and looking up dictionaries of the memory document beside std::map with the same keys,
// for 4, 32, 1,024 and 10,000 keys. Ratios (ours / map, items per second) are printed last.
#include "GLOB_Doc.h"
#include "GLOB_Impl.h"
#include "GLOB_Memory_Impl.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

const std::vector<GLOB_Name>& Keys(size_t count) {
    static std::map<size_t, std::vector<GLOB_Name>> keys;
    std::vector<GLOB_Name>& made = keys[count];
    for (size_t i = made.size(); i < count; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "Key%05zu", (i * 7919) % count);
        made.emplace_back(text);
    }
    return made;
}

void BM_GlobDictBuild(benchmark::State& state) {
    const std::vector<GLOB_Name>& keys = Keys(static_cast<size_t>(state.range(0)));
    GLOB_Doc doc = GLOB_Memory_NewDoc();
    const GLOB_Object value = doc.Impl()->NewInteger(1, GLOB_Object::DIRECT);
    for (auto _ : state) {
        GLOB_Object dict = doc.NewDict(0, GLOB_Object::DIRECT);
        for (const GLOB_Name& key : keys) {
            dict.Put(key, value);
        }
        benchmark::DoNotOptimize(dict);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}

void BM_MapBuild(benchmark::State& state) {
    const std::vector<GLOB_Name>& keys = Keys(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        std::map<GLIB_String, int> map;
        for (const GLOB_Name& key : keys) {
            map[key.Text()] = 1;
        }
        benchmark::DoNotOptimize(map);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}

void BM_GlobDictLookup(benchmark::State& state) {
    const std::vector<GLOB_Name>& keys = Keys(static_cast<size_t>(state.range(0)));
    GLOB_Doc doc = GLOB_Memory_NewDoc();
    GLOB_Object dict = doc.NewDict(0, GLOB_Object::DIRECT);
    for (const GLOB_Name& key : keys) {
        dict.Put(key, doc.Impl()->NewInteger(1, GLOB_Object::DIRECT));
    }
    GLOB_Object found;
    for (auto _ : state) {
        for (const GLOB_Name& key : keys) {
            benchmark::DoNotOptimize(dict.GetKnown(key, &found));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}

void BM_MapLookup(benchmark::State& state) {
    const std::vector<GLOB_Name>& keys = Keys(static_cast<size_t>(state.range(0)));
    std::map<GLIB_String, int> map;
    for (const GLOB_Name& key : keys) {
        map[key.Text()] = 1;
    }
    for (auto _ : state) {
        for (const GLOB_Name& key : keys) {
            benchmark::DoNotOptimize(map.find(key.Text()));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}

#define GLOB_DICT_SIZES Arg(4)->Arg(32)->Arg(1024)->Arg(10000)
BENCHMARK(BM_GlobDictBuild)->GLOB_DICT_SIZES;
BENCHMARK(BM_MapBuild)->GLOB_DICT_SIZES;
BENCHMARK(BM_GlobDictLookup)->GLOB_DICT_SIZES;
BENCHMARK(BM_MapLookup)->GLOB_DICT_SIZES;

// Keeps items per second and prints ours / the map's for each size.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto found = run.counters.find("items_per_second");
            if (found != run.counters.end()) {
                m_rates[run.benchmark_name()] = found->second.value;
            }
        }
    }
    void PrintRatios() const {
        std::printf("\n%-28s %12s %12s %8s\n", "ours / std::map", "items/s", "map items/s",
                    "ratio");
        for (const char* kind : {"Build", "Lookup"}) {
            for (const char* size : {"4", "32", "1024", "10000"}) {
                const std::string ours = std::string("BM_GlobDict") + kind + "/" + size;
                const std::string peer = std::string("BM_Map") + kind + "/" + size;
                const auto a = m_rates.find(ours);
                const auto b = m_rates.find(peer);
                if (a != m_rates.end() && b != m_rates.end()) {
                    std::printf("%-28s %12.0f %12.0f %8.3f\n", ours.c_str(), a->second, b->second,
                                a->second / b->second);
                }
            }
        }
    }

private:
    std::map<std::string, double> m_rates;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
