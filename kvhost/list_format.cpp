// The listing of a window's tree that `kvhost list` and the `list` step of
// `kvhost run` print: the view line, then one line per entry in pre-order.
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

using EntryRecord = kv::ItemRecord;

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

bool ReadEntry(Handle list, int32_t index, EntryRecord* record) {
    if (static_cast<int32_t>((index + 1) * sizeof(EntryRecord)) > HostGetHandleSize(list)) return false;
    const auto* bytes = static_cast<const uint8_t*>(HostLockHandle(list));
    std::memcpy(record, bytes + static_cast<size_t>(index) * sizeof(EntryRecord), sizeof *record);
    HostUnlockHandle(list);
    return true;
}

void PrintEntry(const EntryRecord& entry, size_t depth) {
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
    std::printf("%zu\t%s\t%s\t%u\t%s\t%s\t%s\t%s\n", depth, kind.c_str(), Escaped(name).c_str(), number,
                Escaped(file).c_str(), Escaped(CommentText(entry.comments, 0)).c_str(),
                Escaped(CommentText(entry.comments, 1)).c_str(), Escaped(CommentText(entry.comments, 2)).c_str());
}

}  // namespace

// Pre-order over the tree, with an explicit stack however deep the folders go.
void PrintTree(Handle top) {
    struct Level {
        Handle list;
        int32_t next;
    };
    std::vector<Level> levels{{top, 0}};
    while (!levels.empty()) {
        EntryRecord entry;
        if (!ReadEntry(levels.back().list, levels.back().next++, &entry)) {
            levels.pop_back();
            continue;
        }
        PrintEntry(entry, levels.size() - 1);
        if (entry.kind != 0 && entry.subItems) levels.push_back({entry.subItems, 0});
    }
}

bool PrintViewLine(HWND window) {
    std::vector<uint8_t> settings = WindowViewSettings(window);
    if (settings.size() < 8) {
        std::fprintf(stderr, "kvhost: the window gave no view settings\n");
        return false;
    }
    std::printf("#view\tviewMode=%u\tviewSize=%u\tsortKey=%u\tnoPictures=%u\tframeRate=%u\n", settings[3] & 0x3Fu,
                (settings[2] >> 1) & 0x3Fu, settings[6] | (settings[7] << 8), (settings[3] >> 7) & 1u,
                settings[4] | (settings[5] << 8));
    return true;
}

// The window's list, as the construction handler receives it.
Handle WindowList(HWND window) {
    HostSendWindowMessage(window, kMsgListToConstruction, 0, 0, 0, 0);
    std::vector<kv::JournalEntry> handed = kv::JournalMessages(kTypeCOMP, kMsgListToConstruction);
    return handed.empty() ? 0 : static_cast<Handle>(handed.back().p[1]);
}
