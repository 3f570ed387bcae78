// The host's own File commands: a new library or project, an opened library
// or project, the export of the construction's sequence, closing the
// active document and quitting, and the main window's title, which names the
// active document. Closing or quitting asks first about a
// document with unsaved changes (kMsgIsModified answers non-zero): Yes saves it
// (kCmdSave; a save that does not happen keeps it open), No closes it
// as it is, Cancel keeps everything open.
#include "handlers/handlers.h"

#include "core/dialogs.h"
#include "core/window_list.h"
#include "host/host_state.h"

#include <kelvarin/host.h>
#include <kelvarin/messages.h>

#include <string>

namespace kv {
namespace {

constexpr size_t kNameLength = 256;  // room for any document name the module gives

bool IsRootDocument(HWND window) {
    TypeCode type = ModuleWindowType(window);
    return type == kTypeLIBR || type == kTypePROJ;
}

HWND FirstRootDocument() {
    for (HWND w : ModuleWindows()) {
        if (IsRootDocument(w)) return w;
    }
    return 0;
}

HWND ActiveDocument() {
    HWND active = ActiveModuleWindow();
    if (active && IsModuleWindow(active)) {
        if (ModuleWindowType(active) == kTypeFOLD) {
            // A folder window's document is the root of its tree.
            HandlerMessage m{};
            m.code = kMsgRootWindow;
            HostSendWindowRecordMessage(active, &m);
            HWND root = static_cast<HWND>(m.p1 & 0xFFFF);
            if (root && IsRootDocument(root)) return root;
        }
        if (IsRootDocument(active)) return active;
    }
    return FirstRootDocument();
}

// The document's name as the module gives it ("Sample.lib", "Untitled"); a project with a name, its name.
std::string DocumentName(HWND document) {
    if (ModuleWindowType(document) == kTypePROJ && !ProjectName().empty()) return ProjectName();
    char name[kNameLength] = "";
    HandlerMessage m{};
    m.code = kMsgDocumentName;
    m.p1 = reinterpret_cast<intptr_t>(name);
    HostSendWindowRecordMessage(document, &m);
    name[sizeof name - 1] = '\0';
    return name;
}

bool IsModified(HWND document) { return HostSendWindowMessage(document, kMsgIsModified, 0, 0, 0, 0) != 0; }

// true when the document may close: saved, not modified, or the person said No.
bool OfferToSave(HWND document) {
    if (!IsModified(document)) return true;
    std::string text = "Save the changes to \"" + DocumentName(document) + "\" before closing?";
    switch (AskYesNoCancel(text)) {
    case IDYES:
        SetActiveModuleWindow(document);
        RunMenuCommand(kCmdSave);
        return IsWindow(document) && !IsModified(document);
    case IDNO:
        return true;
    default:
        return false;
    }
}

bool CloseDocument(HWND document) {
    if (!document) return true;
    if (!OfferToSave(document)) return false;
    return HostCloseWindow(document) == 0;
}

// A library or a project: the file's contents say which, whatever type the dialog showed.
void OpenDocument() {
    char path[kFileSelectionSize] = "";
    TypeCode chosen = 0;
    const TypeCode types[] = {kTypeLIBR, kTypePROJ};
    if (!HostOpenFileDialog(2, types, &chosen, path, "Open", 0)) return;
    HWND window = 0;
    if (OpenModuleWindow(DocumentFileType(path), path, &window) == 0 && window) HostSelectWindow(window);
}

void NewProject() {
    HWND window = 0;
    if (OpenModuleWindow(kTypePROJ, nullptr, &window) == 0 && window) HostSelectWindow(window);
}

}  // namespace

bool CloseDocumentBySystemCommand(HWND window) {
    if (!IsModuleWindow(window) || !IsRootDocument(window)) return false;
    CloseDocument(window);
    return true;
}

std::string FrameTitle() {
    std::string title = kFrameTitle;
    HWND document = ActiveDocument();
    if (!document) return title;
    std::string name = DocumentName(document);
    if (!name.empty()) title += " - " + name;
    return title;
}

void UpdateFrameTitle() {
    HWND frame = Host().frameWindow;
    if (!frame || !IsWindow(frame)) return;
    const std::string title = FrameTitle();
    char now[kNameLength + sizeof kFrameTitle + 3] = "";
    GetWindowText(frame, now, sizeof now);
    if (title != now) SetWindowText(frame, title.c_str());
}

bool CloseAllDocuments() {
    while (HWND next = FirstRootDocument()) {
        if (!CloseDocument(next)) return false;
    }
    return true;
}

bool RunFileCommand(uint16_t command) {
    switch (command) {
    case kCommandNewLibrary: {
        HWND window = 0;
        // The new document is the one the person works on next.
        if (OpenModuleWindow(kTypeLIBR, nullptr, &window) == 0 && window) HostSelectWindow(window);
        return true;
    }
    case kCommandOpenLibrary:
        OpenDocument();
        return true;
    case kCommandNewProject:
        NewProject();
        return true;
    case kCommandExportMlt:
        ExportSequenceAsked();
        return true;
    case kCommandClose:
        CloseDocument(ActiveDocument());
        return true;
    case kCommandQuit:
        if (CloseAllDocuments()) PostQuitMessage(0);
        return true;
    default:
        return false;
    }
}

}  // namespace kv
