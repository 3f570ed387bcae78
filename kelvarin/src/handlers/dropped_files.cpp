// Files dropped on the desktop window (a file manager's drag): imported into
// the module window under the drop as Import Files imports them, the files
// handed to its file dialog instead of a person choosing them.
#include "handlers/handlers.h"

#include "core/dialogs.h"
#include "core/window_list.h"
#include "host/journal.h"

#include <kelvarin/host.h>

namespace kv {

bool ImportDroppedFiles(int x, int y, const std::vector<std::string>& paths) {
    HWND window = HostWindowFromPoint(static_cast<int32_t>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y))));
    if (!window) window = ActiveModuleWindow();
    if (!window || !IsModuleWindow(window) || paths.empty()) return false;
    if (!GiveNextOpenFiles(paths)) return false;
    HostSelectWindow(window);
    RecordHostCall("ImportDroppedFiles", window, static_cast<intptr_t>(paths.size()));
    RunMenuCommand(kCmdImportFiles);
    ForgetGivenOpenFiles();  // when the command did not ask for them
    return true;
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
