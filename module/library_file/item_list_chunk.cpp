#include "library_file/item_list_chunk.h"

#include "library_file/chunk_directory.h"
#include "base/bounded_text.h"
#include "library_file/reader_limits.h"
#include "library_file/stored_text.h"
#include "model/list_item.h"

#include <cstring>
#include <vector>

namespace {

// An old 41-byte record: always a clip.
ListItem ConvertOldItem(const uint8_t* bytes) {
    ListItem item{};
    item.clipId = static_cast<ClipId>(bytes[0] | (bytes[1] << 8));
    item.recordFlags = kRecordFlagFull;
    item.kind = kKindClip;
    item.selected = (bytes[kOldItemSelectedByte] & kOldItemSelectedBit) ? 1 : 0;
    item.posX = static_cast<int16_t>(bytes[kOldItemPositionByte] | (bytes[kOldItemPositionByte + 1] << 8));
    item.posY = static_cast<int16_t>(bytes[kOldItemPositionByte + 2] | (bytes[kOldItemPositionByte + 3] << 8));
    return item;
}

// The record of one item. Its handle fields are the file's, never ours:
// they are cleared, and the reader fills them from the blocks that follow.
HostErr ReadItemRecord(FileReader* reader, ListItem* item) {
    uint8_t bytes[kListItemSize] = {};
    HostErr err = ReadBytes(reader, bytes, kLibraryOldItemRecordSize);
    if (err != kErrNone) return err;
    uint16_t flags = static_cast<uint16_t>(bytes[2] | (bytes[3] << 8));
    if (flags & kRecordFlagFull) {
        err = ReadBytes(reader, bytes + kLibraryOldItemRecordSize, kListItemSize - kLibraryOldItemRecordSize);
        if (err != kErrNone) return err;
        std::memcpy(item, bytes, sizeof *item);
    } else {
        *item = ConvertOldItem(bytes);
    }
    item->comments = 0;
    item->subItems = 0;
    item->folderName = 0;
    item->folderWindow = 0;
    if (item->kind != kKindClip) {
        item->kind = kKindFolder;
        item->clipId = 0;
    }
    return kErrNone;
}

// A folder name holds at most 31 characters and its NUL; a longer or
// unterminated name is cut. Returns the name's block (0 when it had to go).
Handle TidyFolderName(Handle name) {
    if (!name) return 0;
    int32_t size = HostGetHandleSize(name);
    auto* text = static_cast<char*>(HostHandlePtr(name));
    int32_t scanned = size < kFolderNameBufferSize ? size : kFolderNameBufferSize;
    if (text && std::memchr(text, '\0', scanned)) return name;
    if (size >= kFolderNameBufferSize) {
        text[CutAtCharacter(text, static_cast<size_t>(size), kFolderNameBufferSize - 1)] = '\0';
        return name;
    }
    if (HostSetHandleSize(name, size + 1) != kErrNone) {
        HostDisposeHandle(name);
        return 0;
    }
    static_cast<char*>(HostHandlePtr(name))[size] = '\0';
    return name;
}

// One list being read. Entries beyond what it can hold are read over; a
// list without a block (a folder left out) reads all its entries over.
struct PendingList {
    Handle list;
    uint16_t kept;     // entries still to be kept
    uint16_t skipped;  // entries after them, read over
};

PendingList StartList(Handle list, uint16_t count) {
    if (!list) return {0, 0, count};
    uint16_t kept = count < kMaxListRecords ? count : kMaxListRecords;
    return {list, kept, static_cast<uint16_t>(count - kept)};
}

HostErr AppendClip(ListItem* item, Handle list, const IdMap& clipMap, LeftOut* leftOut) {
    ClipId clip = LookUpIdMap(clipMap, item->clipId);
    if (clip == 0) {  // its clip (or the clip's file) was not read
        HostDisposeHandle(item->comments);
        ++leftOut->entries;
        return kErrNone;
    }
    item->clipId = clip;
    HostRetainClip(clip);
    if (HostInsertRecord(kAppendIndex, list, kListItemSize, item) != kErrNone) {
        HostDisposeClip(clip);
        HostDisposeHandle(item->comments);
        return kErrNoMemory;
    }
    return kErrNone;
}

// Appends the folder with a new empty list; the caller reads its contents.
// A folder read over (list 0) keeps no list: its contents are read over too.
HostErr AppendFolder(FileReader* reader, ListItem* item, Handle list) {
    Handle name = 0;  // records are packed: blocks are read into a local first
    HostErr err = ReadBlock(reader, &name);
    if (err == kErrNone) err = DecodeStoredTextBlock(name);
    item->folderName = name;
    item->subItems = 0;
    bool keep = err == kErrNone && list != 0;
    if (keep) {
        item->folderName = TidyFolderName(item->folderName);
        item->subItems = HostNewHandle(0);
        if (!item->subItems) err = kErrNoMemory;
        if (err == kErrNone && HostInsertRecord(kAppendIndex, list, kListItemSize, item) != kErrNone)
            err = kErrNoMemory;
    }
    if (!keep || err != kErrNone) {
        HostDisposeHandle(item->comments);
        HostDisposeHandle(item->folderName);
        HostDisposeHandle(item->subItems);
        item->subItems = 0;
    }
    return err;
}

}  // namespace

HostErr ReadItemList(FileReader* reader, const void* directory, Handle list, const IdMap& clipMap, LeftOut* leftOut) {
    int32_t offset = FindChunk(directory, kChunkPROJ, 0);
    if (offset == 0) return kErrNone;
    uint16_t count = 0;
    HostErr err = SeekTo(reader, offset);
    if (err == kErrNone) err = ReadU16(reader, &count);
    if (err != kErrNone) return err;

    // One entry per list being read: the window's list, then each open folder,
    // so any depth the file holds costs heap, not stack. No count allocates
    // anything: each entry is read only when its bytes are there.
    bool listTooLong = false;
    std::vector<PendingList> pending{StartList(list, count)};
    while (!pending.empty()) {
        PendingList& top = pending.back();
        if (top.kept == 0 && top.skipped == 0) {
            pending.pop_back();
            continue;
        }
        Handle into = 0;
        if (top.kept > 0) {
            --top.kept;
            into = top.list;
        } else {
            --top.skipped;
            if (top.list) listTooLong = true;
            ++leftOut->entries;
        }

        ListItem item;
        Handle comments = 0;
        err = ReadItemRecord(reader, &item);
        if (err == kErrNone) err = ReadBlock(reader, &comments);
        if (err == kErrNone) err = DecodeStoredTextBlock(comments);
        if (err != kErrNone) {
            HostDisposeHandle(comments);
            break;
        }
        item.comments = comments;
        if (item.kind == kKindClip) {
            if (into) {
                err = AppendClip(&item, into, clipMap, leftOut);
            } else {
                HostDisposeHandle(item.comments);
            }
        } else {
            err = AppendFolder(reader, &item, into);
            if (err == kErrNone) err = ReadU16(reader, &count);
            if (err == kErrNone) pending.push_back(StartList(item.subItems, count));
        }
        if (err != kErrNone) break;
    }
    if (listTooLong) HostAlert(0, 0, kAlertStrings, kAlertListTooLong, 0, 0);
    return err;
}
