// Trees of 10^5 and 10^6 records in a memory document, counted as the document counts them: each
// container and each indirect object is a record, a direct integer is not. A subtree of N records
// is a container of eight entries that share the N - 1 records below it; an entry with a share of
// two or more is a subtree, of one an indirect integer, of none a direct integer. Every fourth
// container is indirect. Three shapes:
//   tree               dictionaries and arrays by turns, made from the root down: no back hold;
//   parents-top-down   dictionaries only, each child container holding its parent as /Parent (a
//                      page tree's shape), each made before its children: every /Parent is a back
//                      hold;
//   parents-bottom-up  the same, each made after its children: every hold of a parent on a child
//                      is a back hold.
// Building each shape; a walk that reads every entry and a clone into the process-wide document
// (the tree); and a run of walks after a build, each timed, whose longest less its shortest is
// the pause of a collection of the whole document (the walks' releases bring one now and then
// while it has back holds), also with a tree whose root holds itself; and, where the memory
// document has a collector, two collections of each tree that has back holds, called directly. The
// program uses the object model's public calls only, so the same source measures older commits.
#include "GLOB_Doc.h"
#include "GLOB_Impl.h"
#include "GLOB_Memory_Impl.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr int kFanOut = 8;
// Walks after a build in BM_WalksAfterBuild: with back holds, enough releases for three collections
// or more of the whole tree.
constexpr int kWalksAfterBuild = 24;

enum class Shape { Tree, TreeHoldingItself, ParentsTopDown, ParentsBottomUp };

const char* ShapeName(Shape shape) {
    switch (shape) {
    case Shape::Tree:
        return "tree";
    case Shape::TreeHoldingItself:
        return "tree-root-holding-itself";
    case Shape::ParentsTopDown:
        return "parents-top-down";
    case Shape::ParentsBottomUp:
        return "parents-bottom-up";
    }
    return "";
}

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

const GLOB_Name& ParentKey() {
    static const GLOB_Name key("Parent");
    return key;
}

// The thread's processor time, so that the other programs of a busy machine do not lengthen a walk.
int64_t ThreadNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

class TreeBuilder {
public:
    TreeBuilder(GLOB_Doc& doc, Shape shape) : m_doc(doc), m_shape(shape) {}

    GLOB_Object Build(long records) {
        GLOB_Object root = Subtree(records, 0, nullptr);
        if (m_shape == Shape::TreeHoldingItself) {
            root.Put(GLOB_Name("Self"), root);
        }
        return root;
    }
    long Records() const { return m_records; }
    long Objects() const { return m_objects; }

private:
    static long Share(long records, int index) {
        const long below = records - 1;
        return below / kFanOut + (index < below % kFanOut ? 1 : 0);
    }

    GLOB_Object Subtree(long records, int depth, const GLOB_Object* parent) {
        ++m_objects;
        if (records <= 1) {
            m_records += records;
            return m_doc.Impl()->NewInteger(depth, records == 1 ? GLOB_Object::INDIRECT
                                                                : GLOB_Object::DIRECT);
        }
        ++m_records;
        const GLOB_Object::DirectMode mode =
            ++m_containers % 4 == 0 ? GLOB_Object::INDIRECT : GLOB_Object::DIRECT;
        const bool dict =
            m_shape == Shape::ParentsTopDown || m_shape == Shape::ParentsBottomUp || depth % 2 == 0;
        if (m_shape == Shape::ParentsBottomUp) {
            std::vector<GLOB_Object> children;
            for (int index = 0; index < kFanOut; ++index) {
                children.push_back(Subtree(Share(records, index), depth + 1, nullptr));
            }
            GLOB_Object node = m_doc.NewDict(kFanOut + 1, mode);
            for (int index = 0; index < kFanOut; ++index) {
                node.Put(Keys()[index], children[index]);
                if (children[index].GetObjType() == GLOB_Object::Dict) {
                    children[index].Put(ParentKey(), node);
                }
                children[index] = GLOB_Object();
            }
            return node;
        }
        GLOB_Object node = dict ? m_doc.NewDict(kFanOut + 1, mode) : m_doc.NewArray(kFanOut, mode);
        if (parent != nullptr) {
            node.Put(ParentKey(), *parent);
        }
        const bool parents = m_shape == Shape::ParentsTopDown;
        for (int index = 0; index < kFanOut; ++index) {
            GLOB_Object child =
                Subtree(Share(records, index), depth + 1, parents ? &node : nullptr);
            if (dict) {
                node.Put(Keys()[index], child);
            } else {
                node.Put(static_cast<unsigned int>(index), child);
            }
            child = GLOB_Object();
        }
        return node;
    }

    GLOB_Doc& m_doc;
    const Shape m_shape;
    long m_containers = 0;
    long m_records = 0;
    long m_objects = 0;
};

// Reads every entry but /Parent and /Self; returns the sum of the integers.
long Walk(const GLOB_Object& node) {
    long sum = 0;
    const bool dict = node.GetObjType() == GLOB_Object::Dict;
    for (int index = 0; index < kFanOut; ++index) {
        const GLOB_Object child =
            dict ? node.Get(Keys()[index]) : node.Get(static_cast<unsigned int>(index));
        sum += child.GetObjType() == GLOB_Object::Integer ? child.AsInteger() : Walk(child);
    }
    return sum;
}

struct Tree {
    Shape shape;
    long records;
};

void SetCounts(benchmark::State& state, const TreeBuilder& builder) {
    state.counters["records"] = static_cast<double>(builder.Records());
    state.counters["objects"] = static_cast<double>(builder.Objects());
}

// Builds, clones and drops a tree once, untimed, so that the heap has its pages before the timed
// builds and clones: the first touch of fresh pages costs several times the work itself here.
void WarmUp(const Tree& tree) {
    GLOB_Doc doc = GLOB_Memory_NewDoc();
    const GLOB_Object root = TreeBuilder(doc, tree.shape).Build(tree.records);
    if (tree.shape == Shape::Tree) {
        benchmark::DoNotOptimize(root.Clone());
    }
}

void BM_Build(benchmark::State& state, Tree tree) {
    WarmUp(tree);
    for (auto _ : state) {
        GLOB_Doc doc = GLOB_Memory_NewDoc();
        TreeBuilder builder(doc, tree.shape);
        GLOB_Object root = builder.Build(tree.records);
        state.PauseTiming();
        SetCounts(state, builder);
        root = GLOB_Object();
        doc = GLOB_Doc();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * tree.records);
}

void BM_Walk(benchmark::State& state, Tree tree) {
    GLOB_Doc doc = GLOB_Memory_NewDoc();
    TreeBuilder builder(doc, tree.shape);
    const GLOB_Object root = builder.Build(tree.records);
    SetCounts(state, builder);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Walk(root));
    }
    state.SetItemsProcessed(state.iterations() * tree.records);
}

void BM_Clone(benchmark::State& state, Tree tree) {
    GLOB_Doc doc = GLOB_Memory_NewDoc();
    TreeBuilder builder(doc, tree.shape);
    const GLOB_Object root = builder.Build(tree.records);
    SetCounts(state, builder);
    WarmUp(tree);
    for (auto _ : state) {
        GLOB_Object clone = root.Clone();
        state.PauseTiming();
        clone = GLOB_Object();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * tree.records);
}

// Walks after a build, each timed: the shortest as the counter "walk_ms", their mean as
// "mean_walk_ms" and the longest less the shortest as "pause_ms", which with back holds is what a
// collection of the whole tree adds to the walk that brings it. Each figure is the least over the
// iterations, since a pause of the program's own comes back in each, while the host's stalls (which
// a virtual machine may count as the thread's time) do not.
void BM_WalksAfterBuild(benchmark::State& state, Tree tree) {
    double shortest = std::numeric_limits<double>::max();
    double mean = std::numeric_limits<double>::max();
    double pause = std::numeric_limits<double>::max();
    for (auto _ : state) {
        GLOB_Doc doc = GLOB_Memory_NewDoc();
        TreeBuilder builder(doc, tree.shape);
        const GLOB_Object root = builder.Build(tree.records);
        double least = std::numeric_limits<double>::max();
        double most = 0;
        double total = 0;
        for (int walk = 0; walk < kWalksAfterBuild; ++walk) {
            const int64_t start = ThreadNanoseconds();
            benchmark::DoNotOptimize(Walk(root));
            const double milliseconds = static_cast<double>(ThreadNanoseconds() - start) / 1e6;
            least = std::min(least, milliseconds);
            most = std::max(most, milliseconds);
            total += milliseconds;
        }
        shortest = std::min(shortest, least);
        mean = std::min(mean, total / kWalksAfterBuild);
        pause = std::min(pause, most - least);
        SetCounts(state, builder);
    }
    state.counters["walk_ms"] = shortest;
    state.counters["mean_walk_ms"] = mean;
    state.counters["pause_ms"] = pause;
}

#if __has_include("iGLOB_MemCycleCollector.h")
// Two collections of a freshly built tree, called one after the other and each timed in the
// thread's processor time: the first as the counter "collect_ms", the second as "again_ms", each
// the least over the iterations. The first meets the records in the order the build left them,
// newest first; the second in the order in which the first reached them. Older commits have no
// collector.
void BM_Collect(benchmark::State& state, Tree tree) {
    WarmUp(tree);
    double first = std::numeric_limits<double>::max();
    double again = std::numeric_limits<double>::max();
    for (auto _ : state) {
        GLOB_Doc doc = GLOB_Memory_NewDoc();
        TreeBuilder builder(doc, tree.shape);
        const GLOB_Object root = builder.Build(tree.records);
        GLOB_Memory_Impl& impl = *static_cast<GLOB_Memory_Impl*>(doc.Impl());
        for (double* least : {&first, &again}) {
            const int64_t start = ThreadNanoseconds();
            impl.CollectCycles();
            *least = std::min(*least, static_cast<double>(ThreadNanoseconds() - start) / 1e6);
        }
        SetCounts(state, builder);
    }
    state.counters["collect_ms"] = first;
    state.counters["again_ms"] = again;
}
#endif

std::string Name(const char* what, const Tree& tree) {
    return std::string(what) + "/" + ShapeName(tree.shape) +
           "/records:" + std::to_string(tree.records);
}

void Register() {
    const std::vector<long> sizes = {100000, 1000000};
    for (Shape shape : {Shape::Tree, Shape::ParentsTopDown, Shape::ParentsBottomUp}) {
        for (long records : sizes) {
            const Tree tree{shape, records};
            benchmark::RegisterBenchmark(Name("Build", tree).c_str(), BM_Build, tree)
                ->Unit(benchmark::kMillisecond);
            if (shape == Shape::Tree) {
                benchmark::RegisterBenchmark(Name("Walk", tree).c_str(), BM_Walk, tree)
                    ->Unit(benchmark::kMillisecond);
                benchmark::RegisterBenchmark(Name("Clone", tree).c_str(), BM_Clone, tree)
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    for (const Tree& tree :
         {Tree{Shape::Tree, 100000}, Tree{Shape::Tree, 1000000},
          Tree{Shape::TreeHoldingItself, 1000000}, Tree{Shape::ParentsTopDown, 100000},
          Tree{Shape::ParentsTopDown, 1000000}, Tree{Shape::ParentsBottomUp, 100000},
          Tree{Shape::ParentsBottomUp, 1000000}}) {
        benchmark::RegisterBenchmark(Name("WalksAfterBuild", tree).c_str(), BM_WalksAfterBuild,
                                     tree)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
#if __has_include("iGLOB_MemCycleCollector.h")
    for (const Tree& tree :
         {Tree{Shape::TreeHoldingItself, 1000000}, Tree{Shape::ParentsTopDown, 100000},
          Tree{Shape::ParentsTopDown, 1000000}, Tree{Shape::ParentsBottomUp, 100000},
          Tree{Shape::ParentsBottomUp, 1000000}}) {
        benchmark::RegisterBenchmark(Name("Collect", tree).c_str(), BM_Collect, tree)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
#endif
}

} // namespace

int main(int argc, char** argv) {
    Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
