// Files dropped on the desktop window (a file manager's drag): imported by
// Import Files of the module window under the drop, the files handed to its
// file dialog instead of a person choosing them, and the drop point with the
// command so that a folder's row there takes them. Files pasted from the
// desktop's clipboard are imported into the active window the same way.
#include "handlers/handlers.h"

#include "core/dialogs.h"
#include "core/window_list.h"
#include "host/journal.h"

#include <kelvarin/host.h>

namespace kv {
namespace {

bool ImportGivenFiles(HWND window, const std::vector<std::string>& paths, const POINT* drop) {
    if (!window || !IsModuleWindow(window) || paths.empty()) return false;
    if (!GiveNextOpenFiles(paths)) return false;
    HostSelectWindow(window);
    RecordHostCall("ImportDroppedFiles", window, static_cast<intptr_t>(paths.size()));
    DWORD point = drop ? MAKELONG(static_cast<WORD>(drop->x), static_cast<WORD>(drop->y)) : 0;
    HostSendWindowMessage(window, kMsgMenuCommand, kCmdImportFiles, static_cast<int32_t>(point),
                          drop ? kImportAtDropPoint : 0, 0);
    ForgetGivenOpenFiles();  // when the command did not ask for them
    return true;
}

}  // namespace

bool ImportDroppedFiles(int x, int y, const std::vector<std::string>& paths) {
    POINT drop{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    HWND window = HostWindowFromPoint(static_cast<int32_t>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y))));
    if (window) return ImportGivenFiles(window, paths, &drop);
    // Over no module window: the active one takes them, as Import Files would.
    return ImportGivenFiles(ActiveModuleWindow(), paths, nullptr);
}

bool ImportFilesIntoActiveWindow(const std::vector<std::string>& paths) {
    return ImportGivenFiles(ActiveModuleWindow(), paths, nullptr);
}

namespace {

struct PendingDrop {
    int x = 0;
    int y = 0;
    std::vector<std::string> paths;
};

PendingDrop& Pending() {
    static PendingDrop drop;
    return drop;
}

}  // namespace

void DropFilesLater(int x, int y, const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    Pending() = PendingDrop{x, y, paths};
    PostMessage(HostGetFrameWindow(), kFrameImportDropped, 0, 0);
}

void ImportPendingDrop() {
    PendingDrop drop = std::move(Pending());
    Pending() = PendingDrop{};
    if (!drop.paths.empty()) ImportDroppedFiles(drop.x, drop.y, drop.paths);
}

}  // namespace kv
