// New entries: records made whole or not at all.
#include "model/new_entries.h"

#include <cstring>

namespace {

Handle TextBlock(const char* text) {
    if (!text || !*text) return HostNewHandle(0);
    return HostNewHandleFromData(text, static_cast<int32_t>(std::strlen(text)));
}

}  // namespace

bool NewClipRecord(ClipId clip, const char* comment, ListItem* record) {
    std::memset(record, 0, sizeof *record);
    record->clipId = clip;
    record->recordFlags = kRecordFlagFull;
    record->comments = TextBlock(comment);
    return record->comments != 0;
}

bool NewFolderRecord(Handle name, ListItem* folder) {
    *folder = ListItem{};
    folder->recordFlags = kRecordFlagFull;
    folder->kind = kKindFolder;
    folder->comments = HostNewHandle(0);
    folder->subItems = HostNewHandle(0);
    Handle nameCopy = name;
    folder->folderName = (name && HostHandToHand(&nameCopy) == kErrNone) ? nameCopy : 0;
    if (!folder->comments || !folder->subItems || !folder->folderName) {
        HostDisposeHandle(folder->comments);
        HostDisposeHandle(folder->subItems);
        HostDisposeHandle(folder->folderName);
        *folder = ListItem{};
        return false;
    }
    return true;
}

Handle AppendNewFolder(const char* name, Handle list) {
    ListItem folder{};
    folder.recordFlags = kRecordFlagFull;
    folder.kind = kKindFolder;
    folder.comments = HostNewHandle(0);
    folder.subItems = HostNewHandle(0);
    if (name) folder.folderName = HostNewHandleFromData(name, static_cast<int32_t>(std::strlen(name) + 1));
    if (!folder.comments || !folder.subItems || (name && !folder.folderName) ||
        HostInsertRecord(kAppendIndex, list, kListItemSize, &folder) != kErrNone) {
        HostDisposeHandle(folder.comments);
        HostDisposeHandle(folder.subItems);
        HostDisposeHandle(folder.folderName);
        return 0;
    }
    return folder.subItems;
}
