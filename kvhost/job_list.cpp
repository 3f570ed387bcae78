// kvhost list [--media-dir DIR] LIBRARY: opens a library window on LIBRARY
// and prints what the window holds, one line per entry:
//
//   #view<TAB>viewMode=M<TAB>viewSize=S<TAB>sortKey=K<TAB>noPictures=P<TAB>frameRate=F
//   DEPTH<TAB>KIND<TAB>NAME<TAB>NUMBER<TAB>FILE<TAB>COMMENT1<TAB>COMMENT2<TAB>COMMENT3
//
// The entries come in pre-order (a folder before its contents), each list in
// the window's order; DEPTH 0 is the window's own list. In the texts a tab,
// newline, carriage return and backslash are written \t, \n, \r and \\.
// Exit status 1 when there is no file at LIBRARY, or the library could not be
// read completely (what was read is still printed): the reader left part of
// it out, or clips are offline because their media files are missing (each
// such file is named on stderr).
#include "jobs.h"
#include "list_format.h"
#include "session.h"

#include <kelvarin/host.h>
#include <kelvarin/item_record.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// The reader said the library was not read whole: an error, or entries or
// files left out. A file that is not a library opens empty, as a new one.
bool ReaderReportedError() {
    for (const kv::JournalEntry& e : kv::Journal()) {
        if (e.kind == kv::JournalKind::Alert && e.code == kAlertStrings && e.p[0] == kAlertCannotRead) return true;
    }
    for (const kv::JournalEntry& e : kv::JournalMessages(kTypeHIDE, kMsgReadingIncomplete)) {
        if (e.p[1] != 0 || e.p[2] != 0 || (e.p[3] & kReadingStopped)) return true;
    }
    return false;
}

// The media files of the tree's offline clips, each once.
std::set<std::string> OfflineFiles(Handle top) {
    std::set<std::string> files;
    std::vector<Handle> lists{top};
    while (!lists.empty()) {
        Handle list = lists.back();
        lists.pop_back();
        int32_t count = HostGetHandleSize(list) / kListItemSize;
        for (int32_t i = 0; i < count; ++i) {
            ListItem item;
            std::memcpy(&item, static_cast<const uint8_t*>(HostHandlePtr(list)) + i * kListItemSize, sizeof item);
            if (item.kind != 0) {
                if (item.subItems) lists.push_back(item.subItems);
                continue;
            }
            Handle info = HostGetFileInfo(HostGetClipFile(item.clipId));
            if (!info) continue;
            const auto* record = static_cast<const HostFileInfo*>(HostHandlePtr(info));
            if (record->fileFlags & kFileOffline) files.insert(record->spec.path);
        }
    }
    return files;
}

void Usage() { std::fprintf(stderr, "usage: kvhost list [--media-dir DIR] LIBRARY\n"); }

}  // namespace

int RunListJob(const JobArgs& input) {
    JobArgs args = input;
    bool bad = false;
    std::string mediaDir;
    TakeOption(args, "--media-dir", &mediaDir, &bad);
    if (bad || args.size() != 1) {
        Usage();
        return 2;
    }
    SessionOptions options;
    options.mediaDirectory = mediaDir;
    if (!StartSession(options)) return 2;

    int status = 1;
    if (HWND window = OpenLibraryWindow(args[0].c_str())) {
        status = ReaderReportedError() ? 1 : 0;
        if (!PrintViewLine(window)) status = 1;
        if (Handle list = WindowList(window)) {
            PrintTree(list);
            for (const std::string& file : OfflineFiles(list)) {
                std::fprintf(stderr, "kvhost: %s is missing: its clips are offline\n", file.c_str());
                status = 1;
            }
        } else {
            std::fprintf(stderr, "kvhost: the window did not hand over its list\n");
            status = 1;
        }
        std::fflush(stdout);
    }
    EndSession();
    return status;
}
