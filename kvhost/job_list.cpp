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
// read completely (what was read is still printed).
#include "jobs.h"
#include "list_format.h"
#include "session.h"

#include <kelvarin/host.h>
#include <kelvarin/item_record.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int16_t kReaderAlertList = 1007;
constexpr int16_t kReaderAlertIndex = 5;  // "The library file could not be read."
// Alerts that say part of the library was left unread.
constexpr int16_t kFilesLeftAlertIndex = 16;  // the host's capacity ran out
constexpr int16_t kListTooLongAlertIndex = 17;
constexpr int16_t kNestedTooDeepAlertIndex = 18;

bool ReaderReportedError() {
    for (const kv::JournalEntry& e : kv::Journal()) {
        if (e.kind == kv::JournalKind::Alert && e.code == kReaderAlertList &&
            (e.p[0] == kReaderAlertIndex || e.p[0] == kFilesLeftAlertIndex ||
             e.p[0] == kListTooLongAlertIndex || e.p[0] == kNestedTooDeepAlertIndex))
            return true;
    }
    return false;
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
        } else {
            std::fprintf(stderr, "kvhost: the window did not hand over its list\n");
            status = 1;
        }
        std::fflush(stdout);
    }
    EndSession();
    return status;
}
