// The item record's helpers: releasing what a record owns, and the marker
// times a new clip of a file starts with.
#include <kelvarin/item_record.h>

#include "core/file_refs.h"
#include "host/host_state.h"

#include <cstring>
#include <vector>

namespace kv {

// Works out the marker times of a new clip and frees what an item record owns. NewClipTimes reads
// the file's record and media, while ReleaseItemRecord walks nested items depth first.
void NewClipTimes(FileRef file, int32_t markers[12]) {
    for (int i = 0; i < 12; ++i) markers[i] = -1;
    int16_t rate = Host().globals.projectFrameRate > 0 ? Host().globals.projectFrameRate : 30;
    // One frame in units of 1/600 second: 20 at 30 frames, 25 at 24. The end marker is the start
    // of the last frame, so length 6000 at 30 frames gives 5980.
    int32_t ticks = 600 / rate;
    HostFileInfo* info = FileInfo(file);
    if (info && (info->defaultDuration || (info->fileFlags & 1))) {
        markers[0] = 0x400000;
        // With a count of 150 at 30 frames this is 0x400000 + 149 * 20, which is 2980 past the
        // start.
        markers[1] = 0x400000 + (Host().globals.defaultDurationCount - 1) * ticks;
        return;
    }
    const MediaInfo* media = KnownMedia(file);
    markers[0] = 0;
    markers[1] = media && media->length > ticks ? media->length - ticks : 0;
}

// One record at a time from a stack, so that a tree of any depth costs heap, not stack.
void ReleaseItemRecord(const ListItem& item) {
    std::vector<ListItem> pending{item};
    while (!pending.empty()) {
        ListItem record = pending.back();
        pending.pop_back();
        if (record.kind == 0) {
            if (record.clipId) HostDisposeClip(record.clipId);
        } else if (record.subItems) {
            int32_t count = HostGetHandleSize(record.subItems) / kListItemSize;
            for (int32_t i = 0; i < count; ++i) {
                ListItem child;
                std::memcpy(&child, static_cast<const uint8_t*>(HostHandlePtr(record.subItems)) + i * kListItemSize,
                            sizeof child);
                pending.push_back(child);
            }
            HostDisposeHandle(record.subItems);
        }
        HostDisposeHandle(record.comments);
        HostDisposeHandle(record.folderName);
    }
}

}  // namespace kv
