// SortItems on 999 records, by name and by a comment column, against
// std::sort of the same texts as std::strings with the same comparison.
#include "bench_ratio.h"

#include "model/item_list.h"
#include "model/item_texts.h"
#include "model/sorting.h"

#include <kelvarin/host.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRecords = 999;
constexpr int16_t kCommentColumn = 2;  // the second comment

// Both sides' input, filled once by Build: the list and a copy of its raw bytes for SortItems, the
// strings for std::sort. Names and rows are in the order of the records.
struct Data {
    Handle list = 0;
    std::vector<uint8_t> unsorted;  // the list's bytes before sorting
    std::vector<std::string> names;
    struct Row {
        std::string comment;
        std::string name;
    };
    std::vector<Row> rows;
} data;

std::string RandomText(std::mt19937& random, int length) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string s;
    // The terminating zero is left out of the choice, which leaves 52 letters.
    for (int i = 0; i < length; ++i) s += kLetters[random() % (sizeof kLetters - 1)];
    return s;
}

// Needs a running host, as the list, clips and comments are host objects. The fixed seed gives the
// same texts on every run with the same library.
void Build() {
    std::mt19937 random(7);
    data.list = HostNewHandle(0);
    int32_t markers[12];
    for (int32_t& m : markers) m = -1;
    for (int i = 0; i < kRecords; ++i) {
        // Between 4 and 15 letters.
        std::string name = RandomText(random, 4 + static_cast<int>(random() % 12));
        FileRef file = HostOpenFileRef(name.c_str(), 5000 + i, 0, kTypeCOLR);
        ClipId clip = HostCreateClip(file, markers);
        char hostName[kNameBufferSize];
        uint8_t flag;
        // The name is read back from the host, so the baseline sorts what the host reports for the
        // clip.
        HostGetClipName(clip, hostName, &flag);

        // A fifth of the second comments are empty.
        std::string comment = random() % 5 == 0 ? std::string() : RandomText(random, 3 + static_cast<int>(random() % 20));
        // Three texts, each ended by a zero, the third one empty. With "abc" as the second comment
        // the block is 6 + 1 + 3 + 1 + 1 = 12 bytes.
        std::string texts = RandomText(random, 6) + '\0' + comment + '\0' + '\0';
        ListItem item;
        std::memset(&item, 0, sizeof item);
        item.recordFlags = kRecordFlagFull;
        item.clipId = clip;
        item.comments = HostNewHandleFromData(texts.data(), static_cast<int32_t>(texts.size()));
        HostInsertRecord(kAppendIndex, data.list, kListItemSize, &item);

        data.names.push_back(hostName);
        data.rows.push_back({comment, hostName});
    }
    // Taken once the last record is in. The bytes include the comment handles but not the texts
    // behind them, so those handles must live as long as the copy is used.
    const auto* bytes = static_cast<const uint8_t*>(HostHandlePtr(data.list));
    data.unsorted.assign(bytes, bytes + HostGetHandleSize(data.list));
}

// Puts the records back in their random order; without it, each pass after the first would sort a
// sorted list. The list must still have the size it had when copied.
void Restore() { std::memcpy(HostHandlePtr(data.list), data.unsorted.data(), data.unsorted.size()); }

void BM_SortItemsByName(benchmark::State& state) {
    for (auto _ : state) {
        Restore();
        SortItems(data.list, 0);
    }
}

void BM_StdSortByName(benchmark::State& state) {
    std::vector<uint8_t> shadow(data.unsorted.size());  // the same copy the subject makes
    for (auto _ : state) {
        std::memcpy(shadow.data(), data.unsorted.data(), shadow.size());
        // std::sort works in place, so each pass needs a fresh copy, and making it is part of the
        // measured time.
        std::vector<std::string> names = data.names;
        std::sort(names.begin(), names.end(),
                  [](const std::string& a, const std::string& b) { return lstrcmp(a.c_str(), b.c_str()) < 0; });
        benchmark::DoNotOptimize(names.data());
        benchmark::DoNotOptimize(shadow.data());
    }
}

void BM_SortItemsByComment(benchmark::State& state) {
    for (auto _ : state) {
        Restore();
        SortItems(data.list, kCommentColumn);
    }
}

void BM_StdSortByComment(benchmark::State& state) {
    std::vector<uint8_t> shadow(data.unsorted.size());
    for (auto _ : state) {
        std::memcpy(shadow.data(), data.unsorted.data(), shadow.size());
        std::vector<Data::Row> rows = data.rows;
        std::sort(rows.begin(), rows.end(), [](const Data::Row& a, const Data::Row& b) {
            // Rows without a comment go last: "x" against "" gives true, "" against "x" gives
            // false.
            if (a.comment.empty() != b.comment.empty()) return b.comment.empty();
            // Two empty comments count as equal, which leaves the decision to the names, as for
            // any other tie.
            int order = a.comment.empty() ? 0 : lstrcmp(a.comment.c_str(), b.comment.c_str());
            if (order == 0) order = lstrcmp(a.name.c_str(), b.name.c_str());
            return order < 0;
        });
        benchmark::DoNotOptimize(rows.data());
        benchmark::DoNotOptimize(shadow.data());
    }
}

// Each subject and its baseline use the same unit, which the ratios of their times depend on.
BENCHMARK(BM_SortItemsByName)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StdSortByName)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortItemsByComment)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StdSortByComment)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    kv::StartHost();
    // Runs after the host starts and before the first benchmark, outside any timing.
    Build();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("SortItems/std::sort by name", "BM_SortItemsByName", "BM_StdSortByName");
    reporter.PrintRatio("SortItems/std::sort by comment", "BM_SortItemsByComment", "BM_StdSortByComment");
    // The list is disposed of while the host that holds its handles is still running.
    DisposeOwnedList(data.list);
    kv::StopHost();
    benchmark::Shutdown();
    return 0;
}
