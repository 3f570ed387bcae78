// Sorting one list in place with the run-time library's quicksort, by name
// or by one comment column. Equal records may end up in either order.
#include "model/sorting.h"

#include "base/host_library.h"
#include "model/item_list.h"
#include "model/item_texts.h"

#include <win16/dos.h>

#include <cstring>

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

// One comment of a record as a NUL-terminated text for lstrcmp. A string
// that ends with its NUL inside the block is used where it lies (a
// comparison moves no block); the last string of a block without a final
// NUL is copied, into a small buffer or, when long, a block of its own.
class CommentKey {
public:
    CommentKey(Handle textList, int16_t n) {
        if (n < 0) {
            text_ = "";
            return;
        }
        int32_t size = HostGetHandleSize(textList);
        const char* bytes = size > 0 ? static_cast<const char*>(HostHandlePtr(textList)) : nullptr;
        int32_t start = 0;
        for (int16_t seen = 0; seen < n && start < size; ++seen) {
            const void* nul = std::memchr(bytes + start, 0, size - start);
            start = nul ? static_cast<int32_t>(static_cast<const char*>(nul) - bytes) + 1 : size;
        }
        if (start >= size) {
            text_ = "";
            return;
        }
        if (std::memchr(bytes + start, 0, size - start)) {
            text_ = bytes + start;
            return;
        }
        int32_t length = size - start;
        if (length < static_cast<int32_t>(sizeof small_)) {
            std::memcpy(small_, bytes + start, length);
            small_[length] = 0;
            text_ = small_;
            return;
        }
        copy_ = HostNewHandle(length + 1);
        if (!copy_) return;  // text_ stays null: no text
        char* out = static_cast<char*>(HostLockHandle(copy_));
        std::memcpy(out, static_cast<const char*>(HostHandlePtr(textList)) + start, length);
        out[length] = 0;
        text_ = out;
    }
    ~CommentKey() {
        if (copy_) {
            HostUnlockHandle(copy_);
            HostDisposeHandle(copy_);
        }
    }
    CommentKey(const CommentKey&) = delete;
    CommentKey& operator=(const CommentKey&) = delete;

    bool valid() const { return text_ != nullptr; }
    bool empty() const { return text_[0] == 0; }
    const char* text() const { return text_; }

private:
    const char* text_ = nullptr;
    char small_[256];
    Handle copy_ = 0;
};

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
    CommentKey keyA(a->comments, column);
    CommentKey keyB(b->comments, column);
    // Without memory for a text the pair compares by name: that never depends
    // on which side failed, and the name order is itself consistent.
    if (!keyA.valid() || !keyB.valid()) return CompareByName(a, b);
    if (keyA.empty() && keyB.empty()) return CompareByName(a, b);
    if (keyA.empty()) return 1;  // an empty comment sorts after every other
    if (keyB.empty()) return -1;
    int order = lstrcmp(keyA.text(), keyB.text());
    return order != 0 ? order : CompareByName(a, b);
}
