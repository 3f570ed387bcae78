// Library descriptions made from the host's live files, clips and item lists.
#include <kelvarin/library_writer.h>

#include <kelvarin/item_record.h>

#include "core/clips.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <unordered_set>

namespace kv {

namespace {

// Returns 0 for an unknown key, which works because the ids handed out below start at 1.
template <typename Key>
uint16_t Known(const std::unordered_map<Key, uint16_t>& ids, Key key) {
    auto known = ids.find(key);
    return known == ids.end() ? 0 : known->second;
}

// A copy of a block's bytes; absent for a null handle.
LibraryBlock BlockOf(Handle h) {
    if (h == 0) return std::nullopt;
    const int32_t size = HostGetHandleSize(h);
    // A handle of size zero gives a block that is present but empty, which WriteBlock stores
    // differently from an absent one.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max(0, size)));
    if (size > 0) {
        std::memcpy(bytes.data(), HostLockHandle(h), bytes.size());
        HostUnlockHandle(h);
    }
    return bytes;
}

std::vector<ListItem> RecordsOf(Handle list, bool* damaged) {
    const int32_t size = HostGetHandleSize(list);
    if (size % kListItemSize != 0) *damaged = true;
    std::vector<ListItem> records(static_cast<size_t>(size / kListItemSize));
    if (!records.empty()) {
        std::memcpy(records.data(), HostLockHandle(list), records.size() * sizeof(ListItem));
        HostUnlockHandle(list);
    }
    return records;
}

LibraryItem ItemOf(const ListItem& r) {
    LibraryItem item;
    item.kind = r.kind;
    item.recordFlags = static_cast<uint16_t>(r.recordFlags | kRecordFlagFull);
    item.selected = r.selected;
    item.folderView = r.folderView;
    item.posX = r.posX;
    item.posY = r.posY;
    item.windowLeft = r.windowLeft;
    item.windowTop = r.windowTop;
    item.windowWidth = r.windowWidth;
    item.windowHeight = r.windowHeight;
    item.reserved4 = r.reserved4;
    item.reserved10 = r.reserved10;
    std::memcpy(item.reserved42.data(), r.reserved42, sizeof r.reserved42);
    item.comments = BlockOf(r.comments);
    return item;
}

// The name's 1-based tag in the library's CNAM chunk, which grows by it.
uint16_t AddClipName(LibraryDescription& library, const std::string& name) {
    auto chunk = std::find_if(library.extraChunks.begin(), library.extraChunks.end(),
                              [](const LibraryExtraChunk& c) { return c.type == kChunkCNAM && c.identifier == 0; });
    if (chunk == library.extraChunks.end()) {
        library.extraChunks.push_back({kChunkCNAM, 0, ClipNameChunk({})});
        chunk = library.extraChunks.end() - 1;
    }
    std::vector<uint8_t>& bytes = chunk->bytes;
    auto count = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    if (count == UINT16_MAX) return 0;
    ++count;
    bytes[0] = static_cast<uint8_t>(count);
    bytes[1] = static_cast<uint8_t>(count >> 8);
    std::vector<uint8_t> one = ClipNameChunk({name});
    bytes.insert(bytes.end(), one.begin() + 2, one.end());
    return count;
}

}  // namespace

// Adds a file on first sight and afterwards returns the same id, so clips can share one record.
// When the host has no information on the file, the result is 0 and nothing is added.
uint16_t DescribeHostFile(LibraryDescription& library, HostObjectIds& ids, FileRef file) {
    if (uint16_t id = Known(ids.files, file)) return id;
    Handle h = HostGetFileInfo(file);
    if (h == 0) return 0;
    LibraryMediaFile record;
    const auto* info = static_cast<const HostFileInfo*>(HostLockHandle(h));
    record.type = info->fileType;
    // A file without a disk file (a colour matte, a layer) keeps its name too.
    record.path.assign(info->spec.path, strnlen(info->spec.path, sizeof info->spec.path));
    std::memcpy(record.stamp.data(), info->stamp, record.stamp.size());
    HostUnlockHandle(h);
    // Taken before the emplace below, so ids run 1, 2, 3 in the order files are first met.
    record.fileId = static_cast<uint16_t>(ids.files.size() + 1);
    ids.files.emplace(file, record.fileId);
    library.files.push_back(record);
    return record.fileId;
}

uint16_t DescribeHostClip(LibraryDescription& library, HostObjectIds& ids, ClipId clip) {
    if (uint16_t id = Known(ids.clips, clip)) return id;
    const HostClipRecord* r = HostGetClipRecord(clip);
    if (!r) return 0;
    const HostClipRecord copy = *r;
    LibraryClip c;
    c.fileId = DescribeHostFile(library, ids, copy.fileRef);
    if (c.fileId == 0) return 0;
    std::memcpy(c.bytes4.data(), copy.reserved4, 4);
    std::memcpy(c.markers.data(), reinterpret_cast<const uint8_t*>(&copy) + offsetof(HostClipRecord, markers), sizeof c.markers);
    std::memcpy(c.bytes56.data(), reinterpret_cast<const uint8_t*>(&copy) + 56, 8);
    c.attributeByte = copy.attributeByte;
    c.attributeBits = copy.attributeBits;
    std::memcpy(c.bytes66.data(), copy.reserved66, 8);
    c.clipNumber = copy.clipNumber;
    c.clipWord = copy.clipWord;
    std::memcpy(c.settings.data(), copy.settings, 14);
    // A clip without a name of its own keeps the bytes it was read with: a file of another host may use them.
    if (std::string ownName = ClipOwnName(clip); !ownName.empty()) {
        uint16_t nameTag = AddClipName(library, ownName);
        c.settings[kClipNameTagOffset] = static_cast<uint8_t>(nameTag);
        c.settings[kClipNameTagOffset + 1] = static_cast<uint8_t>(nameTag >> 8);
    }
    c.speed = copy.speed == 0 ? 100 : copy.speed;  // 0 would mark an old record
    c.clipId = static_cast<uint16_t>(ids.clips.size() + 1);
    ids.clips.emplace(clip, c.clipId);
    library.clips.push_back(c);
    return c.clipId;
}

// Depth first with a stack of the lists being copied, so that a tree of any
// depth costs heap, not stack; the lists on the stack are also kept in a set,
// so that a list that contains itself is found in one step.
bool DescribeHostItems(LibraryDescription& library, HostObjectIds& ids, Handle itemList) {
    struct Level {
        Handle list;
        std::vector<ListItem> records;
        size_t next;
        std::vector<LibraryItem>* into;
    };
    bool damaged = false;
    std::vector<Level> stack;
    std::unordered_set<Handle> open{itemList};
    stack.push_back({itemList, RecordsOf(itemList, &damaged), 0, &library.items});
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next == level.records.size()) {
            open.erase(level.list);
            stack.pop_back();
            continue;
        }
        const ListItem r = level.records[level.next++];
        LibraryItem item = ItemOf(r);
        if (r.kind == 0) {
            item.clipId = DescribeHostClip(library, ids, r.clipId);
            if (item.clipId != 0) level.into->push_back(std::move(item));
            continue;
        }
        item.folderName = BlockOf(r.folderName);
        std::vector<LibraryItem>* into = level.into;
        into->push_back(std::move(item));
        if (r.subItems == 0) continue;
        if (!open.insert(r.subItems).second) {
            damaged = true;
            continue;
        }
        stack.push_back({r.subItems, RecordsOf(r.subItems, &damaged), 0, &into->back().children});
    }
    return !damaged;
}

}  // namespace kv
