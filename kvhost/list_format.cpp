// The listing of a window's tree that `kvhost list` and the `list` step of
// `kvhost run` print: the view line, then one line per entry in pre-order.
#include "list_format.h"

#include <kelvarin/host.h>
#include <kelvarin/item_record.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string BlockBytes(Handle h) {
    int32_t size = HostGetHandleSize(h);
    if (!h || size <= 0) return {};
    const char* bytes = static_cast<const char*>(HostLockHandle(h));
    std::string text(bytes, static_cast<size_t>(size));
    HostUnlockHandle(h);
    return text;
}

// String n of a comment list: strings end at a NUL or at the end of the block.
std::string CommentText(Handle comments, int n) {
    std::string bytes = BlockBytes(comments);
    size_t start = 0;
    for (int i = 0; i < n; ++i) {
        size_t nul = bytes.find('\0', start);
        if (nul == std::string::npos) return {};
        start = nul + 1;
    }
    size_t end = bytes.find('\0', start);
    return bytes.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool ReadEntry(Handle list, int32_t index, ListItem* record) {
    if (static_cast<int32_t>((index + 1) * sizeof(ListItem)) > HostGetHandleSize(list)) return false;
    const auto* bytes = static_cast<const uint8_t*>(HostLockHandle(list));
    std::memcpy(record, bytes + static_cast<size_t>(index) * sizeof(ListItem), sizeof *record);
    HostUnlockHandle(list);
    return true;
}

void FormatEntry(std::string& out, const ListItem& entry, size_t depth) {
    std::string kind, name, file;
    unsigned number = 0;
    if (entry.kind == 0) {
        kind = "clip";
        char clipName[64] = {};
        uint8_t flag = 0;
        HostGetClipName(entry.clipId, clipName, &flag);
        name = clipName;
        if (const HostClipRecord* clip = HostGetClipRecord(entry.clipId)) number = clip->clipNumber;
        FileSpec spec{};
        HostGetFileSpec(HostGetClipFile(entry.clipId), &spec);
        spec.path[sizeof spec.path - 1] = '\0';
        file = spec.path;
    } else {
        kind = "folder";
        std::string text = BlockBytes(entry.folderName);
        name = text.substr(0, text.find('\0'));
    }
    out += std::to_string(depth) + '\t' + kind + '\t' + Escaped(name) + '\t' + std::to_string(number) + '\t' +
           Escaped(file) + '\t' + Escaped(CommentText(entry.comments, 0)) + '\t' +
           Escaped(CommentText(entry.comments, 1)) + '\t' + Escaped(CommentText(entry.comments, 2)) + '\n';
}

}  // namespace

namespace {

// Pre-order over the tree, with an explicit stack however deep the folders
// go; each entry's line is handed to `line` as soon as it is made.
template <typename Line>
void WalkTree(Handle top, Line line) {
    std::string text;
    struct Level {
        Handle list;
        int32_t next;
    };
    std::vector<Level> levels{{top, 0}};
    while (!levels.empty()) {
        ListItem entry;
        if (!ReadEntry(levels.back().list, levels.back().next++, &entry)) {
            levels.pop_back();
            continue;
        }
        text.clear();
        FormatEntry(text, entry, levels.size() - 1);
        line(text);
        if (entry.kind != 0 && entry.subItems) levels.push_back({entry.subItems, 0});
    }
}

}  // namespace

std::string FormatTree(Handle top) {
    std::string out;
    WalkTree(top, [&out](const std::string& line) { out += line; });
    return out;
}

// Line by line, so a large library's listing is never held whole in memory.
void PrintTree(Handle top) {
    WalkTree(top, [](const std::string& line) { std::fwrite(line.data(), 1, line.size(), stdout); });
}

std::string FormatViewLine(HWND window) {
    std::vector<uint8_t> settings = WindowViewSettings(window);
    if (settings.size() < 8) return {};
    char line[160];
    std::snprintf(line, sizeof line, "#view\tviewMode=%u\tviewSize=%u\tsortKey=%u\tnoPictures=%u\tframeRate=%u\n",
                  settings[3] & 0x3Fu, (settings[2] >> 1) & 0x3Fu, settings[6] | (settings[7] << 8),
                  (settings[3] >> 7) & 1u, settings[4] | (settings[5] << 8));
    return line;
}

bool PrintViewLine(HWND window) {
    std::string line = FormatViewLine(window);
    if (line.empty()) {
        std::fprintf(stderr, "kvhost: the window gave no view settings\n");
        return false;
    }
    std::fputs(line.c_str(), stdout);
    return true;
}

std::vector<uint8_t> WindowViewSettings(HWND window) {
    constexpr int32_t kMakeViewSettings = 50;
    HandlerMessage message{};
    message.code = kMakeViewSettings;
    HostSendWindowRecordMessage(window, &message);
    Handle block = static_cast<Handle>(message.p1);
    std::vector<uint8_t> bytes(static_cast<size_t>(HostGetHandleSize(block)));
    if (!bytes.empty()) {
        std::memcpy(bytes.data(), HostLockHandle(block), bytes.size());
        HostUnlockHandle(block);
    }
    HostDisposeHandle(block);
    return bytes;
}

// The window's list, as the construction handler receives it.
Handle WindowList(HWND window) {
    HostSendWindowMessage(window, kMsgListToConstruction, 0, 0, 0, 0);
    std::vector<kv::JournalEntry> handed = kv::JournalMessages(kTypeCOMP, kMsgListToConstruction);
    return handed.empty() ? 0 : static_cast<Handle>(handed.back().p[1]);
}
