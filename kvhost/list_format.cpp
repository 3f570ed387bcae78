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

bool ReadEntry(Handle list, int32_t index, ListItem* record) {
    if (static_cast<int32_t>((index + 1) * sizeof(ListItem)) > HostGetHandleSize(list)) return false;
    const auto* bytes = static_cast<const uint8_t*>(HostLockHandle(list));
    std::memcpy(record, bytes + static_cast<size_t>(index) * sizeof(ListItem), sizeof *record);
    HostUnlockHandle(list);
    return true;
}

void FormatEntry(std::string& out, const ListItem& entry, size_t depth) {
    kv::ListingEntry line;
    line.depth = depth;
    line.folder = entry.kind != 0;
    line.clip = entry.clipId;
    line.folderName = entry.folderName;
    line.comments = entry.comments;
    out += kv::ListingLine(line);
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
    // Byte 7 is the last one read below, so a shorter block gives an empty line, which
    // PrintViewLine reports.
    if (settings.size() < 8) return {};
    char line[160];
    // Byte 3 holds two values: 0x82 gives viewMode 2 and noPictures 1. viewSize sits above the
    // lowest bit of byte 2, so 0x06 gives 3. The two-byte values have their low byte first: 0x2C,
    // 0x01 gives frameRate 300.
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

// The window answers the message with a handle in p1. The block is this function's to release, so
// the bytes are copied out and the handle disposed before returning.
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
    // The message's own result does not carry the list. The window passes it on to the
    // construction handler, and the journal's newest record of that message holds the handle;
    // older records may come from earlier calls.
    HostSendWindowMessage(window, kMsgListToConstruction, 0, 0, 0, 0);
    std::vector<kv::JournalEntry> handed = kv::JournalMessages(kTypeCOMP, kMsgListToConstruction);
    return handed.empty() ? 0 : static_cast<Handle>(handed.back().p[1]);
}
