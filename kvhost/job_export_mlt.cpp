// kvhost export-mlt [--media-dir DIR] PROJECT OUT.mlt: the project's
// construction sequence as an MLT XML document.
#include "jobs.h"
#include "session.h"

#include <kelvarin/host.h>

#include <cstdio>
#include <string>

namespace {

void Usage() { std::fprintf(stderr, "usage: kvhost export-mlt [--media-dir DIR] PROJECT OUT.mlt\n"); }

}  // namespace

int RunExportMltJob(const JobArgs& input) {
    JobArgs args = input;
    bool bad = false;
    std::string mediaDir;
    TakeOption(args, "--media-dir", &mediaDir, &bad);
    // With the option taken out, exactly PROJECT and OUT.mlt must remain.
    if (bad || args.size() != 2) {
        Usage();
        return 2;
    }
    SessionOptions options;
    options.mediaDirectory = mediaDir;
    if (!StartSession(options)) return 2;
    // Stays 2 when the file is no project or its window does not open; a failed export gives 1.
    int status = 2;
    // Checked before opening, because the export needs a project and OpenLibraryWindow is not
    // limited to those.
    if (kv::DocumentFileType(args[0].c_str()) != kTypePROJ) {
        std::fprintf(stderr, "kvhost: %s is not a project file\n", args[0].c_str());
    } else if (OpenLibraryWindow(args[0].c_str())) {
        std::string error;
        if (kv::ExportConstructionMlt(args[1], &error)) {
            status = 0;
        } else {
            std::fprintf(stderr, "kvhost: %s\n", error.c_str());
            status = 1;
        }
    }
    // Failures after the session has started fall through to here rather than return, so it is
    // ended on each of them.
    EndSession();
    return status;
}
