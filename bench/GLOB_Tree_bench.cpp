// A tree of 10^5 and 10^6 objects in a memory document: fan-out 8, dictionaries and arrays by
// turns, every fourth object indirect, integer leaves. Building it, a walk that reads every child,
// a clone into the process-wide document, and the longest single step (a child put and its handle
// let go, a child read, a read child let go) of a build and two walks, in milliseconds, also with
// a root that holds itself. The program uses the object model's public calls only, so the same
// source measures older commits.
#include "GLOB_Doc.h"
#include "GLOB_Impl.h"
#include "GLOB_Memory_Impl.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>
#include <vector>

namespace {

constexpr int kFanOut = 8;

const std::vector<GLOB_Name>& Keys() {
    static const std::vector<GLOB_Name> keys = [] {
        std::vector<GLOB_Name> made;
        for (int index = 0; index < kFanOut; ++index) {
            char text[8];
            std::snprintf(text, sizeof text, "K%d", index);
            made.emplace_back(text);
        }
        return made;
    }();
    return keys;
}

// Keeps the longest of the steps timed, in the thread's processor time, so that the other programs
// of a busy machine do not lengthen a step.
class LongestStep {
public:
    void Start() { m_start = Now(); }
    void Stop() { m_longest = std::max(m_longest, Now() - m_start); }
    double Milliseconds() const { return static_cast<double>(m_longest) / 1e6; }

private:
    static int64_t Now() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    }

    int64_t m_start = 0;
    int64_t m_longest = 0;
};

class TreeBuilder {
public:
    TreeBuilder(GLOB_Doc& doc, LongestStep* steps) : m_doc(doc), m_steps(steps) {}

    // A subtree of count objects, its root at the given depth.
    GLOB_Object Build(long count, int depth) {
        const GLOB_Object::DirectMode mode = NextMode();
        if (count == 1) {
            return m_doc.Impl()->NewInteger(depth, mode);
        }
        const long below = count - 1;
        const int children = static_cast<int>(std::min<long>(kFanOut, below));
        const bool dict = depth % 2 == 0;
        GLOB_Object node = dict ? m_doc.NewDict(children, mode) : m_doc.NewArray(children, mode);
        for (int index = 0; index < children; ++index) {
            const long share = below / children + (index < below % children ? 1 : 0);
            GLOB_Object child = Build(share, depth + 1);
            StartStep();
            if (dict) {
                node.Put(Keys()[index], child);
            } else {
                node.Put(static_cast<unsigned int>(index), child);
            }
            child = GLOB_Object();
            StopStep();
        }
        return node;
    }

private:
    GLOB_Object::DirectMode NextMode() {
        return ++m_made % 4 == 0 ? GLOB_Object::INDIRECT : GLOB_Object::DIRECT;
    }
    void StartStep() {
        if (m_steps != nullptr) {
            m_steps->Start();
        }
    }
    void StopStep() {
        if (m_steps != nullptr) {
            m_steps->Stop();
        }
    }

    GLOB_Doc& m_doc;
    LongestStep* m_steps;
    long m_made = 0;
};

// Runs the call, as a timed step when steps are kept.
template <class Call>
void Step(LongestStep* steps, Call call) {
    if (steps != nullptr) {
        steps->Start();
    }
    call();
    if (steps != nullptr) {
        steps->Stop();
    }
}

// Reads every child; returns the sum of the leaves.
long Walk(const GLOB_Object& node, LongestStep* steps) {
    long sum = 0;
    GLOB_Object child;
    const bool dict = node.GetObjType() == GLOB_Object::Dict;
    // A root that holds itself has one key more, which the walk leaves.
    const unsigned int children =
        dict ? std::min<unsigned int>(node.DictSize(), kFanOut) : node.Length();
    for (unsigned int index = 0; index < children; ++index) {
        Step(steps, [&] { child = dict ? node.Get(Keys()[index]) : node.Get(index); });
        sum += child.GetObjType() == GLOB_Object::Integer ? child.AsInteger() : Walk(child, steps);
        Step(steps, [&] { child = GLOB_Object(); });
    }
    return sum;
}

long Count(const benchmark::State& state) {
    return static_cast<long>(state.range(0));
}

// Builds, clones and drops a tree once, untimed, so that the heap has its pages before the timed
// builds and clones: the first touch of fresh pages costs several times the work itself here.
void WarmUp(long count) {
    GLOB_Doc doc = GLOB_Memory_NewDoc();
    const GLOB_Object tree = TreeBuilder(doc, nullptr).Build(count, 0);
    benchmark::DoNotOptimize(tree.Clone());
}

void BM_TreeBuild(benchmark::State& state) {
    WarmUp(Count(state));
    for (auto _ : state) {
        GLOB_Doc doc = GLOB_Memory_NewDoc();
        GLOB_Object tree = TreeBuilder(doc, nullptr).Build(Count(state), 0);
        state.PauseTiming();
        tree = GLOB_Object();
        doc = GLOB_Doc();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Count(state));
}

void BM_TreeWalk(benchmark::State& state) {
    GLOB_Doc doc = GLOB_Memory_NewDoc();
    const GLOB_Object tree = TreeBuilder(doc, nullptr).Build(Count(state), 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Walk(tree, nullptr));
    }
    state.SetItemsProcessed(state.iterations() * Count(state));
}

void BM_TreeClone(benchmark::State& state) {
    GLOB_Doc doc = GLOB_Memory_NewDoc();
    const GLOB_Object tree = TreeBuilder(doc, nullptr).Build(Count(state), 0);
    WarmUp(Count(state));
    for (auto _ : state) {
        GLOB_Object clone = tree.Clone();
        state.PauseTiming();
        clone = GLOB_Object();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Count(state));
}

// The longest step of a build and of two walks, as the counter "longest_ms": the least over the
// iterations, since a pause of the program's own comes back in each, while the host's stalls (which
// a virtual machine may count as the thread's time) do not. With a second argument of 1, the root
// holds itself once built, so the document has a cycle.
void BM_TreeLongestStep(benchmark::State& state) {
    double longest = std::numeric_limits<double>::max();
    for (auto _ : state) {
        GLOB_Doc doc = GLOB_Memory_NewDoc();
        LongestStep steps;
        GLOB_Object tree = TreeBuilder(doc, &steps).Build(Count(state), 0);
        if (state.range(1) == 1) {
            tree.Put(GLOB_Name("Self"), tree);
        }
        benchmark::DoNotOptimize(Walk(tree, &steps));
        benchmark::DoNotOptimize(Walk(tree, &steps));
        longest = std::min(longest, steps.Milliseconds());
        if (state.range(1) == 1) {
            tree.Remove(GLOB_Name("Self"));
        }
    }
    state.counters["longest_ms"] = longest;
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_TreeBuild)->Apply(Sizes);
BENCHMARK(BM_TreeWalk)->Apply(Sizes);
BENCHMARK(BM_TreeClone)->Apply(Sizes);
BENCHMARK(BM_TreeLongestStep)
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

BENCHMARK_MAIN();
