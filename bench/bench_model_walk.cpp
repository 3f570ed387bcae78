// The one-pass walk over a tree of entries (folders of at most 999 records)
// against a loop over a plain std::vector of the same records, and the
// walk's growth from 10,000 to 100,000 to 1,000,000 entries.
#include "bench_ratio.h"

#include "model/item_list.h"

#include <kelvarin/host.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace {

constexpr int kPerFolder = 999;

struct Tree {
    Handle top = 0;
    std::vector<ListItem> flat;  // the same records in walk order
};
std::map<int64_t, Tree> trees;

ListItem Record(int16_t kind, int16_t tag) {
    ListItem item;
    std::memset(&item, 0, sizeof item);
    item.recordFlags = kRecordFlagFull;
    item.kind = kind;
    item.posX = tag;
    return item;
}

// entries / 1000 folders of 999 records each: exactly `entries` records.
Tree& TreeOf(int64_t entries) {
    Tree& tree = trees[entries];
    if (tree.top) return tree;
    tree.top = HostNewHandle(0);
    for (int64_t f = 0; f < entries / (kPerFolder + 1); ++f) {
        ListItem folder = Record(kKindFolder, static_cast<int16_t>(f));
        folder.subItems = HostNewHandle(0);
        tree.flat.push_back(folder);
        for (int16_t i = 0; i < kPerFolder; ++i) {
            ListItem clip = Record(kKindClip, i);
            HostInsertRecord(kAppendIndex, folder.subItems, kListItemSize, &clip);
            tree.flat.push_back(clip);
        }
        HostInsertRecord(kAppendIndex, tree.top, kListItemSize, &folder);
    }
    return tree;
}

// The same work per record on both sides: the record is copied out and two
// of its fields are read.
void BM_ItemWalk(benchmark::State& state) {
    Tree& tree = TreeOf(state.range(0));
    for (auto _ : state) {
        int64_t sum = 0;
        ItemWalk walk(tree.top, walkFolders | walkNested);
        ListItem record;
        while (walk.Next(&record)) sum += record.posX + record.kind;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tree.flat.size()));
}

void BM_VectorLoop(benchmark::State& state) {
    Tree& tree = TreeOf(state.range(0));
    for (auto _ : state) {
        int64_t sum = 0;
        for (const ListItem& stored : tree.flat) {
            ListItem record;
            std::memcpy(&record, &stored, kListItemSize);
            benchmark::DoNotOptimize(record);
            sum += record.posX + record.kind;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tree.flat.size()));
}

BENCHMARK(BM_ItemWalk)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VectorLoop)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    kv::StartHost();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("ItemWalk/vector loop, 100000 entries", "BM_ItemWalk/100000", "BM_VectorLoop/100000");
    reporter.PrintRatio("ItemWalk 100000/10000 entries", "BM_ItemWalk/100000", "BM_ItemWalk/10000");
    reporter.PrintRatio("ItemWalk 1000000/100000 entries", "BM_ItemWalk/1000000", "BM_ItemWalk/100000");
    double tenth = reporter.Seconds("BM_ItemWalk/100000"), whole = reporter.Seconds("BM_ItemWalk/1000000");
    if (tenth > 0 && whole > 0) std::printf("ratio ItemWalk per entry, 1000000 / 100000 entries: %.2f\n", whole / 10 / tenth);
    for (auto& [entries, tree] : trees) DisposeOwnedList(tree.top);
    kv::StopHost();
    benchmark::Shutdown();
    return 0;
}
