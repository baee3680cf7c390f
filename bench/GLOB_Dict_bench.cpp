// Building, looking up and removing keys of memory-document dictionaries beside std::map and
// qpdf's QPDFObjectHandle dictionaries with the same keys, from 4 to 10,000 keys. With repetitions
// the median of each benchmark counts. The ratios printed last are items per second, ours / the
// peer's: above 1 ours is faster.
#include "GLOB_Doc.h"
#include "GLOB_Impl.h"
#include "GLOB_Memory_Impl.h"

#include <benchmark/benchmark.h>
#include <qpdf/QPDFObjectHandle.hh>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Returns the keys for a given count, made once and cached per count. Key i is "Key" plus (i *
// 7919) % count in five digits, so the order is scrambled. With 4 keys the order is Key00000,
// Key00003, Key00002, Key00001, since 7919 % 4 = 3. For every registered size, 7919 shares no
// factor with the count, so no key repeats.
const std::vector<GLOB_Name>& Keys(size_t count) {
    // std::map nodes do not move when other counts are added, so the returned reference stays
    // valid across later calls.
    static std::map<size_t, std::vector<GLOB_Name>> keys;
    std::vector<GLOB_Name>& made = keys[count];
    // Starting at made.size() means a second call with the same count appends nothing.
    for (size_t i = made.size(); i < count; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "Key%05zu", (i * 7919) % count);
        made.emplace_back(text);
    }
    return made;
}

// The same keys as qpdf writes them, with the slash.
const std::vector<std::string>& QpdfKeys(size_t count) {
    // Built once per count from Keys(count), in the same scrambled order, so all three peers see
    // the keys in one sequence.
    static std::map<size_t, std::vector<std::string>> keys;
    std::vector<std::string>& made = keys[count];
    if (made.empty()) {
        for (const GLOB_Name& key : Keys(count)) {
            made.push_back("/" + key.Text());
        }
    }
    return made;
}

size_t Count(const benchmark::State& state) {
    return static_cast<size_t>(state.range(0));
}

GLOB_Object GlobDict(GLOB_Doc& doc, const std::vector<GLOB_Name>& keys) {
    // One integer is made and then stored under every key, so only dictionary insertion varies
    // with the key count.
    const GLOB_Object value = doc.Impl()->NewInteger(1, GLOB_Object::DIRECT);
    GLOB_Object dict = doc.NewDict(0, GLOB_Object::DIRECT);
    for (const GLOB_Name& key : keys) {
        dict.Put(key, value);
    }
    return dict;
}

std::map<GLIB_String, int> Map(const std::vector<GLOB_Name>& keys) {
    std::map<GLIB_String, int> map;
    for (const GLOB_Name& key : keys) {
        // The map is keyed by the key's text, as qpdf's is, unlike the dictionary, which takes the
        // GLOB_Name itself.
        map[key.Text()] = 1;
    }
    return map;
}

QPDFObjectHandle QpdfDict(const std::vector<std::string>& keys) {
    QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
    const QPDFObjectHandle value = QPDFObjectHandle::newInteger(1);
    for (const std::string& key : keys) {
        dict.replaceKey(key, value);
    }
    return dict;
}

void SetItems(benchmark::State& state) {
    // One item per key per iteration: a key inserted, looked up or removed. The ratios are
    // therefore per-key rates.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_GlobDictBuild(benchmark::State& state) {
    const std::vector<GLOB_Name>& keys = Keys(Count(state));
    // One document serves every iteration, so every dictionary built in the loop belongs to it.
    GLOB_Doc doc = GLOB_Memory_NewDoc();
    for (auto _ : state) {
        benchmark::DoNotOptimize(GlobDict(doc, keys));
    }
    SetItems(state);
}

void BM_MapBuild(benchmark::State& state) {
    const std::vector<GLOB_Name>& keys = Keys(Count(state));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Map(keys));
    }
    SetItems(state);
}

void BM_QpdfBuild(benchmark::State& state) {
    const std::vector<std::string>& keys = QpdfKeys(Count(state));
    for (auto _ : state) {
        benchmark::DoNotOptimize(QpdfDict(keys));
    }
    SetItems(state);
}

void BM_GlobDictLookup(benchmark::State& state) {
    const std::vector<GLOB_Name>& keys = Keys(Count(state));
    GLOB_Doc doc = GLOB_Memory_NewDoc();
    const GLOB_Object dict = GlobDict(doc, keys);
    GLOB_Object found;
    for (auto _ : state) {
        for (const GLOB_Name& key : keys) {
            // Each result goes through DoNotOptimize so that the lookup cannot be dropped. `found`
            // is reused across iterations instead of being made anew.
            benchmark::DoNotOptimize(dict.GetKnown(key, &found));
        }
    }
    SetItems(state);
}

void BM_MapLookup(benchmark::State& state) {
    const std::vector<GLOB_Name>& keys = Keys(Count(state));
    const std::map<GLIB_String, int> map = Map(keys);
    for (auto _ : state) {
        for (const GLOB_Name& key : keys) {
            benchmark::DoNotOptimize(map.find(key.Text()));
        }
    }
    SetItems(state);
}

void BM_QpdfLookup(benchmark::State& state) {
    const std::vector<std::string>& keys = QpdfKeys(Count(state));
    QPDFObjectHandle dict = QpdfDict(keys);
    QPDFObjectHandle found;
    for (auto _ : state) {
        for (const std::string& key : keys) {
            // Assigning to a handle declared outside the loop keeps the copy of the result inside
            // the timed work.
            found = dict.getKey(key);
            benchmark::DoNotOptimize(found);
        }
    }
    SetItems(state);
}

// Every key removed, in the keys' scrambled order; building the dictionary is not timed.
void BM_GlobDictRemove(benchmark::State& state) {
    const std::vector<GLOB_Name>& keys = Keys(Count(state));
    GLOB_Doc doc = GLOB_Memory_NewDoc();
    for (auto _ : state) {
        // The dictionary is rebuilt untimed for each iteration, because the removals below leave
        // it empty.
        state.PauseTiming();
        GLOB_Object dict = GlobDict(doc, keys);
        state.ResumeTiming();
        for (const GLOB_Name& key : keys) {
            dict.Remove(key);
        }
        // Keeps the emptied dictionary live so that the removals count as used work.
        benchmark::DoNotOptimize(dict);
    }
    SetItems(state);
}

void BM_MapRemove(benchmark::State& state) {
    const std::vector<GLOB_Name>& keys = Keys(Count(state));
    for (auto _ : state) {
        state.PauseTiming();
        std::map<GLIB_String, int> map = Map(keys);
        state.ResumeTiming();
        for (const GLOB_Name& key : keys) {
            map.erase(key.Text());
        }
        benchmark::DoNotOptimize(map);
    }
    SetItems(state);
}

void BM_QpdfRemove(benchmark::State& state) {
    const std::vector<std::string>& keys = QpdfKeys(Count(state));
    for (auto _ : state) {
        state.PauseTiming();
        QPDFObjectHandle dict = QpdfDict(keys);
        state.ResumeTiming();
        for (const std::string& key : keys) {
            dict.removeKey(key);
        }
        benchmark::DoNotOptimize(dict);
    }
    SetItems(state);
}

// The registered names become "BM_GlobDictBuild/4" and so on, and PrintRatios rebuilds exactly
// these names.
#define GLOB_DICT_SIZES Arg(4)->Arg(8)->Arg(12)->Arg(20)->Arg(32)->Arg(1024)->Arg(10000)
// Removal runs only at 1024 and 10000 keys. Rate then returns 0 for "Remove/4" through
// "Remove/32", so PrintRatios prints no rows for those sizes.
#define GLOB_REMOVE_SIZES Arg(1024)->Arg(10000)
BENCHMARK(BM_GlobDictBuild)->GLOB_DICT_SIZES;
BENCHMARK(BM_MapBuild)->GLOB_DICT_SIZES;
BENCHMARK(BM_QpdfBuild)->GLOB_DICT_SIZES;
BENCHMARK(BM_GlobDictLookup)->GLOB_DICT_SIZES;
BENCHMARK(BM_MapLookup)->GLOB_DICT_SIZES;
BENCHMARK(BM_QpdfLookup)->GLOB_DICT_SIZES;
BENCHMARK(BM_GlobDictRemove)->GLOB_REMOVE_SIZES;
BENCHMARK(BM_MapRemove)->GLOB_REMOVE_SIZES;
BENCHMARK(BM_QpdfRemove)->GLOB_REMOVE_SIZES;

// Keeps items per second (the median of the repetitions when there are any) and prints ours / each
// peer's for every size.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // The console output is printed first. Then each run that has an items_per_second counter
    // updates the stored rate under its name.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto found = run.counters.find("items_per_second");
            if (found == run.counters.end()) {
                continue;
            }
            const std::string name = run.run_name.str();
            // A median aggregate overwrites any stored rate and marks the name. Plain runs of that
            // name can then no longer replace it.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                m_rates[name] = found->second.value;
                m_median[name] = true;
            } else if (run.run_type == Run::RT_Iteration && !m_median[name]) {
                m_rates[name] = found->second.value;
            }
        }
    }
    // Prints one row per kind and size when all three rates are found. For example, ours 2e8 and
    // map 1e8 items/s gives 2.000 in the "/ map" column.
    void PrintRatios() const {
        std::printf("\n%-24s %12s %12s %12s %8s %8s\n", "ours", "items/s", "map items/s",
                    "qpdf items/s", "/ map", "/ qpdf");
        for (const char* kind : {"Build", "Lookup", "Remove"}) {
            for (const char* size : {"4", "8", "12", "20", "32", "1024", "10000"}) {
                const double ours = Rate(std::string("BM_GlobDict") + kind + "/" + size);
                const double map = Rate(std::string("BM_Map") + kind + "/" + size);
                const double qpdf = Rate(std::string("BM_Qpdf") + kind + "/" + size);
                if (ours > 0 && map > 0 && qpdf > 0) {
                    std::printf("%-24s %12.0f %12.0f %12.0f %8.3f %8.3f\n",
                                (std::string(kind) + "/" + size).c_str(), ours, map, qpdf,
                                ours / map, ours / qpdf);
                }
            }
        }
    }

private:
    double Rate(const std::string& name) const {
        const auto found = m_rates.find(name);
        return found == m_rates.end() ? 0 : found->second;
    }
    // Items per second keyed by run name, for example "BM_MapLookup/1024".
    std::map<std::string, double> m_rates;
    // operator[] in ReportRuns adds a false entry for each name it checks.
    std::map<std::string, bool> m_median;
};

} // namespace

// PrintRatios runs only after RunSpecifiedBenchmarks returns, once every run has reached the
// reporter.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
