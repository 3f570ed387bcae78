// Sorting one list in place with the run-time library's quicksort, by name
// or by one comment column. Equal records may end up in either order.
#include "model/sorting.h"

#include "core/host_library.h"
#include "model/item_list.h"
#include "model/item_texts.h"

#include <win16/dos.h>

namespace {

// qsort's comparison takes no context, so the column lives here for the
// length of one SortItems. That is safe: the module runs on one thread, and a
// comparison only reads names and texts, so no second sort can start while
// one is running.
int16_t currentSortColumn = 0;

int CompareForSort(const void* a, const void* b) {
    const auto* left = static_cast<const ListItem*>(a);
    const auto* right = static_cast<const ListItem*>(b);
    if (currentSortColumn == 0) return CompareByName(left, right);
    return CompareByComment(left, right, static_cast<int16_t>(currentSortColumn - 1));
}

uint16_t ClipNumber(ClipId clip) {
    const HostClipRecord* record = HostGetClipRecord(clip);
    return record ? record->clipNumber : 0;
}

// Appends the NUL that lstrcmp needs; false when the block cannot grow.
bool Terminate(Handle text) {
    int32_t length = HostGetHandleSize(text);
    if (HostSetHandleSize(text, length + 1) != kErrNone) return false;
    static_cast<char*>(HostHandlePtr(text))[length] = 0;
    return true;
}

}  // namespace

void SortItems(Handle list, int16_t sortColumn) {
    int16_t records = RecordCount(list);
    if (records < 2) return;
    LockedBlock<ListItem> items(list);
    currentSortColumn = sortColumn;
    qsort(items.get(), static_cast<size_t>(records), kListItemSize, CompareForSort);
    currentSortColumn = 0;
}

int CompareByName(const ListItem* a, const ListItem* b) {
    char nameA[kNameBufferSize];
    char nameB[kNameBufferSize];
    uint8_t flag = 0;
    GetItemName(a, nameA, &flag);
    GetItemName(b, nameB, &flag);
    int order = lstrcmp(nameA, nameB);
    if (order != 0) return order;
    if (IsFolder(*a) || IsFolder(*b)) return 0;
    uint16_t numberA = ClipNumber(a->clipId);
    uint16_t numberB = ClipNumber(b->clipId);
    if (numberA == numberB) return 0;
    return numberA < numberB ? -1 : 1;
}

int CompareByComment(const ListItem* a, const ListItem* b, int16_t column) {
    TempHandle textA(GetCommentText(a->comments, column));
    TempHandle textB(GetCommentText(b->comments, column));
    // Without memory for the texts the pair compares by name: it never
    // depends on which side failed, and the name order is itself consistent.
    if (!textA || !textB) return CompareByName(a, b);
    int32_t lengthA = HostGetHandleSize(textA.get());
    int32_t lengthB = HostGetHandleSize(textB.get());
    if (lengthA == 0 && lengthB == 0) return CompareByName(a, b);
    if (lengthA == 0) return 1;  // an empty comment sorts after every other
    if (lengthB == 0) return -1;
    if (!Terminate(textA.get()) || !Terminate(textB.get())) return CompareByName(a, b);
    int order = lstrcmp(static_cast<const char*>(HostHandlePtr(textA.get())),
                        static_cast<const char*>(HostHandlePtr(textB.get())));
    return order != 0 ? order : CompareByName(a, b);
}
