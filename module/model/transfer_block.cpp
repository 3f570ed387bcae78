// Transfer blocks: packing a window's selection into one, and making
// entries from one.
#include "model/transfer_block.h"

#include "base/host_library.h"
#include "model/item_list.h"

#include <cstring>
#include <vector>

namespace {

constexpr int16_t kMinPosition = 5;

Handle CopyBlock(Handle block) {
    if (!block) return 0;
    Handle copy = block;
    if (HostHandToHand(&copy) != kErrNone || copy == block) return 0;
    return copy;
}

struct Collector {
    Handle block;
    int16_t capacity;
    int16_t count = 0;
    int16_t x0;
    int16_t y0;
    uint16_t mask;
    uint16_t flags = 0;
    bool freeForm;
    bool failed = false;  // a name or comments could not be copied

    void Write(const TransferRecord& record) {
        std::memcpy(static_cast<uint8_t*>(HostHandlePtr(block)) + static_cast<size_t>(count) * sizeof record, &record,
                    sizeof record);
        ++count;
    }
    void CountChild(int16_t parent) {
        if (parent <= 0) return;
        auto* bytes =
            static_cast<uint8_t*>(HostHandlePtr(block)) + static_cast<size_t>(parent - 1) * sizeof(TransferRecord);
        TransferRecord record;
        std::memcpy(&record, bytes, sizeof record);
        ++record.children;
        std::memcpy(bytes, &record, sizeof record);
    }

    // Collects from a list; within a taken folder everything counts, selected or not.
    void Collect(Handle list, bool selectedOnly) {
        struct Level {
            Handle list;
            int16_t next;
            int16_t parent;
            bool selectedOnly;
        };
        std::vector<Level> stack{{list, 0, count, selectedOnly}};
        while (!stack.empty() && count < capacity) {
            Level& level = stack.back();
            ListItem item;
            if (!ReadRecord(level.list, level.next, &item)) {
                stack.pop_back();
                continue;
            }
            ++level.next;
            int16_t parent = level.parent;
            bool onlySelected = level.selectedOnly;

            TransferRecord record{};
            record.kind = IsFolder(item) ? 1 : 0;
            record.view = item.folderView;
            record.placement[0] = item.windowLeft;
            record.placement[1] = item.windowTop;
            record.placement[2] = item.windowWidth;
            record.placement[3] = item.windowHeight;
            if (freeForm && (item.posX != 0 || item.posY != 0)) {
                record.x = static_cast<int16_t>(item.posX - x0);
                record.y = static_cast<int16_t>(item.posY - y0);
            } else {
                record.x = kNoPosition;
                record.y = kNoPosition;
            }
            if (IsFolder(item)) {
                if (onlySelected && !item.selected) continue;
                record.comments = CopyBlock(item.comments);
                record.name = CopyBlock(item.folderName);
                if ((item.comments && !record.comments) || (item.folderName && !record.name)) failed = true;
                Write(record);
                flags |= kTransferHoldsFolder;
                CountChild(parent);
                if (item.subItems) stack.push_back({item.subItems, 0, count, false});
                continue;
            }
            uint16_t clipFlags = HostGetClipFlags(item.clipId);
            if (!(clipFlags & mask) || (onlySelected && !item.selected)) continue;
            record.clipId = item.clipId;
            record.comments = CopyBlock(item.comments);
            if (item.comments && !record.comments) failed = true;
            HostRetainClip(item.clipId);
            flags |= clipFlags & mask;
            Write(record);
            CountChild(parent);
        }
    }
};

struct Reader {
    Handle block;
    int16_t total;
    int16_t next = 0;
    int16_t x0;
    int16_t y0;
    bool duplicate;
    bool ignorePositions;
    bool failed = false;  // some part of an entry could not be made

    // The entry of the record at next, with its contents; false past the end.
    bool Entry(ListItem* entry) {
        TransferRecord record;
        if (next >= total || HostGetTransferRecord(next, kTransferRecords, &record, block) != kErrNone) return false;
        ++next;
        std::memset(entry, 0, sizeof *entry);
        entry->recordFlags = kRecordFlagFull;
        entry->kind = record.kind > 0 ? kKindFolder : kKindClip;
        entry->folderView = record.view;
        entry->windowLeft = record.placement[0];
        entry->windowTop = record.placement[1];
        entry->windowWidth = record.placement[2];
        entry->windowHeight = record.placement[3];
        entry->comments = record.comments ? CopyBlock(record.comments) : HostNewHandle(0);
        if (!entry->comments) failed = true;
        if (record.name) {
            entry->folderName = CopyBlock(record.name);
            if (!entry->folderName) failed = true;
        }
        if (record.clipId && record.kind <= 0) {
            if (duplicate) {
                entry->clipId = HostDuplicateClip(record.clipId);
                if (!entry->clipId) failed = true;
            } else {
                HostRetainClip(record.clipId);
                entry->clipId = record.clipId;
            }
        }
        if (!ignorePositions && record.y != 0 && record.x != kNoPosition) {
            entry->posX = static_cast<int16_t>(record.x + x0 < kMinPosition ? kMinPosition : record.x + x0);
            entry->posY = static_cast<int16_t>(record.y + y0 < kMinPosition ? kMinPosition : record.y + y0);
        }
        if (entry->kind == kKindFolder) {
            entry->subItems = HostNewHandle(0);
            if (!entry->subItems) failed = true;
            for (uint16_t child = 0; child < record.children; ++child) {
                ListItem inner;
                if (!Entry(&inner)) break;
                if (!entry->subItems ||
                    HostInsertRecord(kAppendIndex, entry->subItems, kListItemSize, &inner) != kErrNone) {
                    ReleaseItemContents(inner);
                    failed = true;
                }
            }
        }
        return true;
    }
};

}  // namespace

int32_t SelectionTransferCount(uint16_t mask, const WindowInstance* instance) {
    if (!instance) return 0;
    int32_t count = 0;
    bool inTakenFolder = false;  // the walk is inside a selected folder of the top list
    ItemWalk walk(instance->items, walkFolders | walkNested);
    ListItem item;
    while (walk.Next(&item)) {
        bool top = walk.depth() == 1;
        if (top) inTakenFolder = IsFolder(item) && item.selected;
        if (!top && !inTakenFolder) continue;
        if (IsFolder(item)) {
            count += top ? (item.selected ? 1 : 0) : 1;
        } else if ((HostGetClipFlags(item.clipId) & mask) && (!top || item.selected)) {
            ++count;
        }
    }
    return count;
}

Handle BuildTransferBlock(int16_t x0, int16_t y0, uint16_t* flags, uint16_t mask, WindowInstance* instance) {
    if (flags) *flags = 0;
    if (!instance) return 0;
    // A block never leaves out part of the selection: what it would not carry is not taken at all.
    int32_t count = SelectionTransferCount(mask, instance);
    if (count > kTransferLimit) return 0;
    auto n = static_cast<int16_t>(count);
    Handle block = HostNewHandle(static_cast<int32_t>(n) * static_cast<int32_t>(sizeof(TransferRecord)));
    if (!block) return 0;
    Collector collector{block, n, 0, x0, y0, mask, 0, instance->viewMode != 0};
    collector.Collect(instance->items, true);
    HostSetHandleSize(block, static_cast<int32_t>(collector.count) * static_cast<int32_t>(sizeof(TransferRecord)));
    if (collector.failed) {
        // No block that would paste a folder without its name or an entry without its comments.
        HostReleaseItemScrap(block);
        return 0;
    }
    if (flags) *flags = collector.flags;
    return block;
}

void TransferDuration(Handle block, int32_t* total, int16_t* count, WindowInstance* instance) {
    int16_t clips = HostCountTransferRecords(kTransferClips, block);
    int32_t sum = 0;
    for (int16_t i = 0; i < clips; ++i) {
        uint8_t element[48] = {};
        if (HostGetTransferRecord(i, kTransferClips, element, block) != kErrNone) continue;
        ClipId clip;
        std::memcpy(&clip, element + 2, sizeof clip);
        sum += HostGetClipDuration(clip, instance ? instance->frameRate : 30);
    }
    if (total) *total = sum;
    if (count) *count = clips;
}

bool MakeTransferEntries(Handle block, int16_t x0, int16_t y0, TransferClips clips, TransferPositions positions,
                         std::vector<ListItem>* entries) {
    int16_t n = HostCountTransferRecords(kTransferRecords, block);
    Reader reader{block, n, 0, x0, y0, clips == TransferClips::Duplicated, positions == TransferPositions::Ignored};
    // The records no folder claims are the top ones; each brings its contents along.
    ListItem entry;
    while (reader.Entry(&entry)) entries->push_back(entry);
    if (!reader.failed) return true;
    for (const ListItem& made : *entries) ReleaseItemContents(made);
    entries->clear();
    return false;
}
