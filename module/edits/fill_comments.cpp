// The header command that fills one comment column of every clip of a
// window's own list with the name the host files under the clip's file type.
#include "edits/fill_comments.h"

#include "model/item_texts.h"

#include "base/host_library.h"
#include "base/window_instance.h"
#include "edits/adding.h"
#include "model/item_list.h"
#include "model/undo.h"
#include "edits/mark_modified.h"

#include <cstring>

namespace {

constexpr int16_t kLastCommentColumn = 2;

// A block with the host's named text for the clip's file type, without its
// NUL; empty when the host has none. 0 when no block can be allocated.
Handle FileTypeText(ClipId clip) {
    FileRef file = HostGetClipFile(clip);
    TypeCode format = HostGetFileFormat(file);
    char key[16] = {};
    HostGetTypeKey(format, key);
    key[sizeof key - 1] = 0;
    TempHandle named(HostGetNamedText(kTypeSTRN, key));
    int32_t size = HostGetHandleSize(named.get());
    int32_t length = 0;
    if (size > 0) {
        const void* bytes = HostHandlePtr(named.get());
        const void* nul = std::memchr(bytes, 0, size);
        length = nul ? static_cast<int32_t>(static_cast<const char*>(nul) - static_cast<const char*>(bytes)) : size;
    }
    Handle text = HostNewHandle(length);
    if (text && length > 0) std::memcpy(HostHandlePtr(text), HostHandlePtr(named.get()), length);
    return text;
}

}  // namespace

void FillCommentFromFileType(int16_t column, HWND window) {
    if (column < 0 || column > kLastCommentColumn) return;
    WindowInstance* instance = GetInstance(window);
    if (!instance) return;
    TakeUndoSnapshot(0, instance);

    for (int16_t i = 0; i < RecordCount(instance->items); ++i) {
        ListItem item;
        ReadRecord(instance->items, i, &item);
        if (!IsClip(item)) continue;
        TempHandle text(FileTypeText(item.clipId));
        if (!text) continue;  // no memory: this clip keeps its comment
        Handle comments = item.comments;
        ReplaceCommentText(&comments, column, text.get());
        item.comments = comments;
        WriteRecord(instance->items, i, item);
    }
    InvalidateRect(window, nullptr, TRUE);
    MarkModified(window);
}
