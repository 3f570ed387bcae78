// What the desktop's clipboard gets of the host's: the entries of the last Copy
// or Cut as their clips' media files (file URIs, for text/uri-list) and as the
// lines of the text listing, or the text a comment editor copied or cut; and
// files another program put there, imported by Paste as a drop would be.
// The desktop layer owns the desktop's clipboard; the host only says what is
// on its own and asks for files before the module pastes.
#include "core/desktop_clipboard.h"

#include "core/clips.h"
#include "core/file_refs.h"
#include "core/transfer_record.h"
#include "core/window_list.h"

#include <kelvarin/host.h>
#include <win16/headless.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

namespace kv {
namespace {

struct DesktopClipboard {
    uint32_t generation = 0;
    bool editorHolds = false;  // the last Copy or Cut was a comment editor's: its text, no entries
    std::string editorText;
    std::vector<std::string> (*pasteSource)() = nullptr;
    std::string (*textSource)() = nullptr;
};

DesktopClipboard& State() {
    static DesktopClipboard state;
    return state;
}

// RFC 8089 file URI: every byte outside the unreserved set and '/' escaped.
std::string FileUri(const std::string& path) {
    std::string uri = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The desktop's text has "\n" line ends; the edit controls keep "\r\n".
std::string WithCrLf(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

// The desktop's text has "\n" line ends.
std::string WithLf(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' || i + 1 >= text.size() || text[i + 1] != '\n') out += text[i];
    }
    return out;
}

}  // namespace

void NoteClipboardChanged() {
    ++State().generation;
    ForgetEditorText();
}

bool EditingComment(HWND window) {
    HWND focus = GetFocus();
    char name[sizeof kHostEditClass + 1] = {};
    return focus && IsChild(window, focus) && GetClassName(focus, name, sizeof name) > 0 &&
           std::strcmp(name, kHostEditClass) == 0;
}

void OfferEditorText() {
    std::string text;
    if (!w16::GetClipboardText(&text)) return;
    ++State().generation;
    State().editorHolds = true;
    State().editorText = WithLf(text);
}

void ForgetEditorText() {
    State().editorHolds = false;
    State().editorText.clear();
}

}  // namespace kv

uint32_t kv::ClipboardGeneration() { return State().generation; }

std::vector<kv::ClipboardFile> kv::ClipboardFiles() {
    std::vector<ClipboardFile> files;
    if (State().editorHolds) return files;
    std::set<std::string> seen;
    Handle block = HostGetItemScrap();
    int count = block ? HostGetHandleSize(block) / static_cast<int>(sizeof(TransferRecord)) : 0;
    for (int i = 0; i < count && i < kTransferRecordLimit; ++i) {
        TransferRecord r;
        std::memcpy(&r, static_cast<const uint8_t*>(HostHandlePtr(block)) + i * sizeof r, sizeof r);
        if (r.kind != 0 || !r.clipId || !HostGetClipRecord(r.clipId)) continue;
        std::string path = FilePath(HostGetClipFile(r.clipId));
        char name[32];
        HostGetClipName(r.clipId, name, nullptr);
        if (path.empty() || !seen.insert(path).second) continue;
        files.push_back({name, path});
    }
    return files;
}

std::string kv::ClipboardUriList() {
    std::string list;
    for (const ClipboardFile& f : ClipboardFiles()) list += FileUri(f.path) + "\r\n";
    return list;
}

// The block is in pre-order, each folder followed by its contents (its children
// field counts them): a stack of the children still to come gives the depth.
std::string kv::ClipboardText() {
    if (State().editorHolds) return State().editorText;
    std::string text;
    Handle block = HostGetItemScrap();
    int count = block ? HostGetHandleSize(block) / static_cast<int>(sizeof(TransferRecord)) : 0;
    std::vector<int> childrenLeft;
    for (int i = 0; i < count && i < kTransferRecordLimit; ++i) {
        TransferRecord r;
        std::memcpy(&r, static_cast<const uint8_t*>(HostHandlePtr(block)) + i * sizeof r, sizeof r);
        while (!childrenLeft.empty() && childrenLeft.back() == 0) childrenLeft.pop_back();
        ListingEntry entry;
        entry.depth = childrenLeft.size();
        if (!childrenLeft.empty()) --childrenLeft.back();
        entry.folder = r.kind != 0;
        entry.clip = r.clipId;
        entry.folderName = r.name;
        entry.comments = r.comments;
        if (entry.folder && r.children > 0) childrenLeft.push_back(r.children);
        if (!entry.folder && (!r.clipId || !HostGetClipRecord(r.clipId))) continue;
        text += ListingLine(entry);
    }
    return text;
}

std::vector<std::string> kv::PathsOfUriList(const std::string& list) {
    std::vector<std::string> paths;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find('\n', start);
        if (end == std::string::npos) end = list.size();
        std::string line = list.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::string rest;
        if (line.rfind("file://localhost/", 0) == 0) rest = line.substr(16);
        else if (line.rfind("file:///", 0) == 0) rest = line.substr(7);
        else if (line[0] == '/') rest = line;
        else continue;  // another host's file, or not a file
        std::string path;
        bool bad = false;
        for (size_t i = 0; i < rest.size(); ++i) {
            if (rest[i] != '%') {
                path += rest[i];
                continue;
            }
            int hi = i + 2 < rest.size() ? Hex(rest[i + 1]) : -1;
            int lo = i + 2 < rest.size() ? Hex(rest[i + 2]) : -1;
            if (hi < 0 || lo < 0) {
                bad = true;
                break;
            }
            path += static_cast<char>(hi * 16 + lo);
            i += 2;
        }
        if (!bad && !path.empty() && path.find('\0') == std::string::npos) paths.push_back(path);
    }
    return paths;
}

void kv::SetDesktopPasteSource(std::vector<std::string> (*source)()) { State().pasteSource = source; }
void kv::SetDesktopTextSource(std::string (*source)()) { State().textSource = source; }

bool kv::PasteDesktopFiles() {
    HWND window = ActiveModuleWindow();
    if (!window) return false;
    if (EditingComment(window)) {
        // Never an import: the editor pastes another program's text (or its files' paths).
        std::string text = State().textSource ? State().textSource() : std::string();
        if (!text.empty()) w16::SetClipboardText(WithCrLf(text));
        return false;
    }
    if (!State().pasteSource) return false;
    std::vector<std::string> paths = State().pasteSource();
    return !paths.empty() && ImportFilesIntoActiveWindow(paths);
}
