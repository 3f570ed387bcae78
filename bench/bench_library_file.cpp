// Reading a library file: ReadLibraryFile into a window's list (host file
// references, clips, item records, comment and name blocks) against a plain
// parse of the same bytes into std::vectors without the host's handles, at
// 10,000 and 100,000 entries (folders of at most 999 records, a comment on
// every entry, 300 media files).
#include "base/window_instance.h"
#include "library_file/library_reader.h"
#include "model/item_list.h"

#include "bench_ratio.h"

#include <benchmark/benchmark.h>
#include <kelvarin/host.h>
#include <kelvarin/library_writer.h>
#include <kelvarin/media_writer.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// With ten clips per file this gives 3000 clips, numbered from 1, which fits the 16-bit ids.
constexpr int kMediaFiles = 300;
constexpr int kClipsPerFile = 10;
constexpr int kTopFolders = 10;
constexpr int kSubFolders = 10;      // in each top folder
// Together with the record of the sub-folder itself this makes 999.
constexpr int kClipsPerSubFolder = 998;
// 10 top folders and 100 sub-folders, 110 records that count as entries too.
constexpr int kFolderCount = kTopFolders + kTopFolders * kSubFolders;

// ---- the libraries --------------------------------------------------------

std::string& WorkDirectory() {
    // Made on first use and kept for the whole run. mkdtemp writes the unique name over the X's in
    // place, so the string returned is the real directory.
    static std::string dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "bench-library-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        return tmpl;
    }();
    return dir;
}

// Makes clip entry n. Clip ids run from 1 to 3000 and then repeat, so entry 3000 uses clip 1
// again.
kv::LibraryItem Entry(int n) {
    int clips = kMediaFiles * kClipsPerFile;
    return kv::ClipItem(static_cast<uint16_t>(1 + n % clips),
                        kv::CommentBlock("entry " + std::to_string(n), "scene " + std::to_string(n % 97), "ok"));
}

// `entries` records in all: ten folders of ten folders of clips, the rest at the top.
std::string LibraryOf(int entries) {
    // Remembers the path for each size, so both benchmarks read the same file, and later calls
    // neither build nor write it again.
    static std::map<int, std::string> made;
    if (made.count(entries)) return made[entries];
    std::string dir = WorkDirectory();
    kv::LibraryDescription library;
    for (int f = 0; f < kMediaFiles; ++f) {
        std::string path = dir + "/media" + std::to_string(f) + ".wav";
        // The media files are shared by the libraries of all sizes and are written for the first
        // one.
        if (!std::filesystem::exists(path)) {
            kv::WaveSpec wave;
            wave.seconds = 0.1;
            kv::WriteWaveFile(path, wave);
        }
        kv::LibraryMediaFile file;
        file.fileId = static_cast<uint16_t>(f + 1);
        file.path = path;
        file.type = kTypeWAVE;
        library.files.push_back(file);
        for (int c = 0; c < kClipsPerFile; ++c) {
            kv::LibraryClip clip;
            // File f owns ten ids in a row: f = 2 gets 21 to 30. Entry relies on there being no
            // gaps up to 3000.
            clip.clipId = static_cast<uint16_t>(1 + f * kClipsPerFile + c);
            clip.fileId = file.fileId;
            clip.markers[0] = 0;
            clip.markers[1] = 30;
            library.clips.push_back(clip);
        }
    }
    // Spreads the clips evenly over the 100 sub-folders. For 10,000 entries it is 9890 / 100 = 98,
    // which leaves 90 for the top level; for 100,000 it is 998, again with 90 left over.
    int perSubFolder = (entries - kFolderCount) / (kTopFolders * kSubFolders);
    if (perSubFolder > kClipsPerSubFolder) perSubFolder = kClipsPerSubFolder;
    // Numbers the clip entries across all folders, without counting the folders. Adding
    // kFolderCount therefore gives the records made so far.
    int n = 0;
    for (int t = 0; t < kTopFolders; ++t) {
        kv::LibraryItem top = kv::FolderItem("Reel " + std::to_string(t), {}, kv::CommentBlock("reel", "", ""));
        for (int s = 0; s < kSubFolders; ++s) {
            kv::LibraryItem sub = kv::FolderItem("Scene " + std::to_string(s), {}, kv::CommentBlock("scene", "", ""));
            for (int c = 0; c < perSubFolder; ++c) sub.children.push_back(Entry(n++));
            top.children.push_back(std::move(sub));
        }
        library.items.push_back(std::move(top));
    }
    while (n + kFolderCount < entries) library.items.push_back(Entry(n++));
    std::string path = dir + "/library" + std::to_string(entries) + ".lib";
    if (!kv::WriteLibraryFile(path, library)) std::abort();
    made[entries] = path;
    return path;
}

// ---- the baseline: the same bytes into std::vectors ----------------------

struct PlainFile {
    uint16_t id;
    std::array<uint8_t, 12> stamp;
    uint32_t type;
    std::string path;
};
// One record with its blocks, nested as in the file: a folder holds its children by value, so
// freeing the top vector frees the whole tree.
struct PlainItem {
    std::array<uint8_t, kListItemSize> record;
    std::string comments;
    bool hasComments;
    std::string name;
    std::vector<PlainItem> children;
};
struct PlainLibrary {
    std::vector<PlainFile> files;
    std::vector<std::array<uint8_t, kLibraryClipRecordSize>> clips;
    std::vector<PlainItem> items;
    std::string view;
    std::array<uint8_t, kLibraryPlacementSize> placement;
};

// Reads the file's little-endian numbers and length-prefixed blocks through stdio, with no host
// handles. It owns the open file and closes it when it goes out of scope.
class PlainReader {
public:
    explicit PlainReader(const std::string& path) : file_(std::fopen(path.c_str(), "rb")) {}
    ~PlainReader() {
        if (file_) std::fclose(file_);
    }
    bool Bytes(void* dest, size_t n) { return n == 0 || std::fread(dest, 1, n, file_) == n; }
    bool Seek(long offset) { return std::fseek(file_, offset, SEEK_SET) == 0; }
    // Low byte first: 34 12 in the file gives 0x1234. The buffer starts as zeros, so a read at the
    // end of the file gives 0.
    uint16_t U16() {
        uint8_t b[2] = {};
        Bytes(b, 2);
        return static_cast<uint16_t>(b[0] | (b[1] << 8));
    }
    int32_t I32() {
        uint8_t b[4] = {};
        Bytes(b, 4);
        // The top byte is widened to unsigned before the shift, as a value of 0x80 or more would
        // not fit a signed int. Four bytes of FF give -1.
        return static_cast<int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24));
    }
    bool Block(std::string* out) {
        int32_t n = I32();
        // A negative length stands for a block that is not there: nothing follows it in the file,
        // and out is left as it was. A length of 0 is a block that is present but empty.
        if (n < 0) return false;
        out->resize(static_cast<size_t>(n));
        Bytes(out->data(), out->size());
        return true;
    }

private:
    std::FILE* file_;
};

// Reads a count and then that many records, each followed by its comments and, for a folder, by
// its name and its own list in the same form. The fields must be read in this order, since nothing
// in the file marks where a record starts.
void ParseItems(PlainReader& in, std::vector<PlainItem>* items) {
    uint16_t count = in.U16();
    items->resize(count);
    for (PlainItem& item : *items) {
        // The first 41 bytes are there for each record; the top bit of byte 3 tells whether 17
        // more follow, 58 in all. In a short record the rest stays zero, as resize clears new
        // items.
        in.Bytes(item.record.data(), 41);
        if (item.record[3] & 0x80) in.Bytes(item.record.data() + 41, 17);
        item.hasComments = in.Block(&item.comments);
        // Just the long records with a non-zero byte 8 or 9 carry a name and a nested list.
        // Reading those for another record would throw off all that follows.
        if ((item.record[3] & 0x80) && (item.record[8] | item.record[9])) {
            in.Block(&item.name);
            ParseItems(in, &item.children);
        }
    }
}

// Finds the sections through the file's directory, then reads files, clips and items by seeking to
// each.
void ParsePlain(const std::string& path, PlainLibrary* library) {
    PlainReader in(path);
    // The four bytes at offset 8 tell where the directory is. Its entry count comes 4 bytes after
    // its start.
    in.Seek(8);
    int32_t directory = in.I32();
    in.Seek(directory + 4);
    int32_t count = in.I32();
    std::map<std::string, int32_t> offsets;
    // An entry takes 32 bytes: type, a skipped number, offset, and 20 more bytes that are read to
    // reach the next entry.
    for (int32_t i = 0; i < count; ++i) {
        char type[4];
        in.Bytes(type, 4);
        in.I32();
        int32_t offset = in.I32();
        std::array<uint8_t, 20> rest;
        in.Bytes(rest.data(), rest.size());
        std::string key(type, 4);
        // When a type occurs more than once, the first entry counts.
        if (!offsets.count(key)) offsets[key] = offset;
    }
    in.Seek(offsets["ELIF"]);
    library->files.resize(in.U16());
    for (PlainFile& f : library->files) {
        f.id = in.U16();
        in.Bytes(f.stamp.data(), 12);
        f.type = static_cast<uint32_t>(in.I32());
        in.U16();
        // The path's length comes right before its bytes, so the string is sized first and then
        // filled in place.
        f.path.resize(in.U16());
        in.Bytes(f.path.data(), f.path.size());
    }
    in.Seek(offsets["PILC"]);
    library->clips.resize(in.U16());
    for (auto& clip : library->clips) in.Bytes(clip.data(), clip.size());
    in.Seek(offsets["JORP"]);
    ParseItems(in, &library->items);
}

// ---- the benchmarks -------------------------------------------------------

HWND PlainWindow() {
    // Created once, with the default window procedure, so the reading is timed without a library
    // window's own handling of messages. Main destroys it.
    static HWND window = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = HostGetInstance();
        wc.lpszClassName = "BenchLibraryWindow";
        RegisterClass(&wc);
        return CreateWindow("BenchLibraryWindow", "", WS_CHILD | WS_CAPTION | WS_THICKFRAME, 0, 0, 300, 200,
                            HostGetFrameWindow(), 0, HostGetInstance(), nullptr);
    }();
    return window;
}

// Reads the host made from the file system during one reading, by entries.
std::map<int64_t, int64_t> systemReads;

void BM_ReadLibraryFile(benchmark::State& state) {
    std::string path = LibraryOf(static_cast<int>(state.range(0)));
    WindowInstance instance;
    // Starts with all fields at zero; the four set below are the ones this benchmark gives a
    // value.
    std::memset(&instance, 0, sizeof instance);
    instance.windowType = kTypeLIBR;
    instance.window = PlainWindow();
    instance.frameRate = 30;
    FileRef file = HostOpenFileRef(path.c_str(), 0, 0, kTypeLIBR);
    int64_t entries = 0;
    for (auto _ : state) {
        // Each reading gets a fresh, empty list. Making it is timed, but counting and disposing of
        // it are not.
        Handle items = HostNewHandle(0);
        int64_t readsBefore = kv::FileSystemReads();
        HostErr err = ReadLibraryFile(instance.window, file, items, &instance);
        state.PauseTiming();
        // Overwritten by each iteration, so main prints the count of the last reading.
        systemReads[state.range(0)] = kv::FileSystemReads() - readsBefore;
        if (err != 0) state.SkipWithError("the reading failed");
        entries = 0;
        // The walk takes in folders and what is nested in them, so the counter should equal the
        // number of entries asked for.
        ItemWalk walk(items, walkFolders | walkNested);
        for (ListItem item; walk.Next(&item);) ++entries;
        DisposeOwnedList(items);
        state.ResumeTiming();
    }
    HostReleaseFileRef(file);
    state.counters["entries"] = static_cast<double>(entries);
}

void BM_PlainParse(benchmark::State& state) {
    std::string path = LibraryOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto library = std::make_unique<PlainLibrary>();
        ParsePlain(path, library.get());
        benchmark::DoNotOptimize(library->items.data());
        // Freeing the parsed tree is left out of the time, just as DisposeOwnedList is in
        // BM_ReadLibraryFile.
        state.PauseTiming();
        library.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_ReadLibraryFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainParse)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    kv::HostOptions options;
    options.mediaDirectory = WorkDirectory();
    kv::StartHost(options);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("read/baseline 10000 entries", "BM_ReadLibraryFile/10000", "BM_PlainParse/10000");
    reporter.PrintRatio("read/baseline 100000 entries", "BM_ReadLibraryFile/100000", "BM_PlainParse/100000");
    // Linear growth: at most 10 (less, as the 300 media files cost the same at every size).
    reporter.PrintRatio("read 100000/10000 entries", "BM_ReadLibraryFile/100000", "BM_ReadLibraryFile/10000");
    reporter.PrintRatio("baseline 100000/10000 entries", "BM_PlainParse/100000", "BM_PlainParse/10000");
    // LibraryOf returns the remembered path here, so the size printed is that of the file that was
    // read.
    for (auto [entries, reads] : systemReads) {
        std::printf("file system reads of one reading, %lld entries: %lld for %lld bytes\n",
                    static_cast<long long>(entries), static_cast<long long>(reads),
                    static_cast<long long>(std::filesystem::file_size(LibraryOf(static_cast<int>(entries)))));
    }
    // The window goes while the host still runs, and the directory goes last, once the host has
    // let go of the files in it.
    DestroyWindow(PlainWindow());
    kv::StopHost();
    std::error_code ec;
    std::filesystem::remove_all(WorkDirectory(), ec);
    benchmark::Shutdown();
    return 0;
}
