// Find All over a tree of entries with names and comments (folders of 999,
// all closed) against the same case-blind search done with std::search over
// the same texts held in plain strings; and Find All's growth from 10,000 to
// 100,000 entries.
#include "bench_ratio.h"

#include "core/entry_points.h"
#include "base/window_instance.h"
#include "dialogs/find_dialog.h"
#include "model/item_list.h"
#include "resources/control_ids.h"
#include "support/linked_module.h"

#include <kelvarin/host.h>
#include <win16/dialog_driver.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Clips in a full folder besides the folder's own entry, so a full folder takes 1000 of the entry
// count: 10,000 entries make 10 folders and 100,000 make 100.
constexpr int kPerFolder = 999;
constexpr int kClipNames = 200;
// The comments spell "scene" in lower case, so the capital S finds them only when case is ignored.
constexpr char kQuery[] = "Scene 77";  // in one comment of a hundred

struct Tree {
    HWND window = 0;
    std::vector<std::string> texts;  // each entry's name and three comments, in walk order
};
// Keyed by entry count. TreeOf hands out references into this map, which stay valid when another
// size is added, as std::map does not move its nodes.
std::map<int64_t, Tree> trees;
// Filled by main before the benchmarks run; AppendEntry indexes it and relies on kClipNames clips
// being there.
std::vector<ClipId> clips;

// Builds the comment block of entry i: three texts, each ended by a zero byte. Entry 1077 gets
// "take 6 of the night shoot", "scene 77, camera B" and "notes for reel 1".
std::string CommentsOf(int64_t i) {
    char text[128];
    int n = std::snprintf(text, sizeof text, "take %lld of the night shoot%cscene %lld, camera B%cnotes for reel %lld",
                          static_cast<long long>(i % 9), '\0', static_cast<long long>(i % 100), '\0',
                          static_cast<long long>(i / 1000));
    // The length is passed because the text holds zero bytes, at which a plain C string would end.
    // The count n includes the two inner zeros, and the extra one takes in the terminator that
    // closes the third comment.
    return std::string(text, static_cast<size_t>(n) + 1);
}

std::string ClipName(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "shot-%03d", n);
    return name;
}

// Puts the same entry into the host's list and into the plain texts, so both searches go through
// equal data.
void AppendEntry(Handle list, int64_t i, Tree* tree) {
    ListItem item{};
    item.recordFlags = kRecordFlagFull;
    item.clipId = clips[static_cast<size_t>(i % kClipNames)];
    // The 200 clips are shared by all the entries, so a reference is taken for each record that
    // names one.
    HostRetainClip(item.clipId);
    std::string comments = CommentsOf(i);
    item.comments = HostNewHandleFromData(comments.data(), static_cast<int32_t>(comments.size()));
    HostInsertRecord(kAppendIndex, list, kListItemSize, &item);
    tree->texts.push_back(ClipName(static_cast<int>(i % kClipNames)));
    size_t start = 0;
    // Cuts the block at its three zeros. With the name this adds exactly four texts per entry, the
    // stride BM_StdSearch depends on.
    for (int c = 0; c < 3; ++c) {
        size_t end = comments.find('\0', start);
        tree->texts.push_back(comments.substr(start, end - start));
        start = end + 1;
    }
}

// A library window whose list holds `entries` entries: folders of 999 clips (each folder counts as one).
Tree& TreeOf(int64_t entries) {
    Tree& tree = trees[entries];
    // A set window marks a tree as built, so each size is built once, ahead of the timed loop.
    if (tree.window) return tree;
    kv::OpenModuleWindow(kTypeLIBR, nullptr, &tree.window);
    Handle top = GetInstance(tree.window)->items;
    int64_t i = 0;
    while (i < entries) {
        ListItem folder{};
        folder.recordFlags = kRecordFlagFull;
        folder.kind = kKindFolder;
        // Two written zeros and the literal's own terminator make three empty comments.
        folder.comments = HostNewHandleFromData("\0\0", 3);
        folder.subItems = HostNewHandle(0);
        folder.folderName = HostNewHandleFromData("Reel", 5);
        // A folder also gets four texts, its name and three empty comments, to keep the stride of
        // four.
        tree.texts.insert(tree.texts.end(), {"Reel", "", "", ""});
        ++i;
        for (int k = 0; k < kPerFolder && i < entries; ++k, ++i) AppendEntry(folder.subItems, i, &tree);
        HostInsertRecord(kAppendIndex, top, kListItemSize, &folder);
    }
    return tree;
}

void BM_FindAll(benchmark::State& state) {
    Tree& tree = TreeOf(state.range(0));
    WindowInstance* instance = GetInstance(tree.window);
    for (auto _ : state) {
        // The answers are scripted before the call that opens the dialog, and again in each
        // iteration; that small cost is part of the measured time.
        w16::ScriptDialog(kFindDialog, {w16::SetTextAction(kFindTextField, kQuery), w16::CheckAction(kFindNamesBox),
                                        w16::CheckAction(kFindComment1Box), w16::CheckAction(kFindComment2Box),
                                        w16::CheckAction(kFindComment3Box), w16::PressAction(kFindAllButton)});
        RunFindDialog(tree.window, instance);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same search over plain strings: each text upper-cased, then std::search for the upper-cased query.
void BM_StdSearch(benchmark::State& state) {
    Tree& tree = TreeOf(state.range(0));
    std::string query = kQuery;
    // The cast to unsigned char is needed because std::toupper is undefined for negative values.
    for (char& c : query) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string upper;
    for (auto _ : state) {
        int64_t matches = 0;
        for (size_t e = 0; e < tree.texts.size(); e += 4) {
            for (size_t t = e; t < e + 4; ++t) {
                upper = tree.texts[t];
                for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                if (std::search(upper.begin(), upper.end(), query.begin(), query.end()) != upper.end()) {
                    ++matches;
                    // An entry counts once, however many of its four texts match.
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(matches);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_FindAll)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdSearch)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!kv::StartHost() || !LoadModuleCode()) {
        std::fprintf(stderr, "bench_find: the host could not start\n");
        return 1;
    }
    for (int n = 0; n < kClipNames; ++n) {
        FileRef file = HostOpenFileRef(ClipName(n).c_str(), 9000 + n, 0, kTypeCOLR);
        int32_t markers[12];
        // Ten of the twelve markers stay at -1; the first two become 0 and 600.
        for (int32_t& m : markers) m = -1;
        markers[0] = 0;
        markers[1] = 600;
        clips.push_back(HostCreateClip(file, markers));
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("Find All/std::search, 100000 entries", "BM_FindAll/100000", "BM_StdSearch/100000");
    reporter.PrintRatio("Find All 100000/10000 entries", "BM_FindAll/100000", "BM_FindAll/10000");
    // The windows close before main gives up its clips, and both happen while the host is still
    // running.
    for (auto& [entries, tree] : trees) HostCloseWindow(tree.window);
    for (ClipId clip : clips) HostDisposeClip(clip);
    kv::StopHost();
    benchmark::Shutdown();
    return 0;
}
