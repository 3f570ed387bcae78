// Comment texts: a TextList is NUL-terminated strings back to back. String n
// starts after the n-th NUL and ends at the next NUL or at the end of the
// block; a string the block does not reach is empty. Blocks from files and
// old records may lack the final NUL or hold more or fewer than three strings.
#include "model/item_texts.h"

#include "base/host_library.h"

#include <cstring>

namespace {

constexpr int16_t kCommentCount = 3;

struct Span {
    int32_t start;
    int32_t end;
};

// Where string n lies in the block's bytes.
Span FindString(const uint8_t* bytes, int32_t size, int16_t n) {
    int32_t start = 0;
    for (int16_t seen = 0; seen < n; ++seen) {
        const void* nul = start < size ? std::memchr(bytes + start, 0, size - start) : nullptr;
        if (!nul) return {size, size};
        start = static_cast<int32_t>(static_cast<const uint8_t*>(nul) - bytes) + 1;
    }
    const void* nul = start < size ? std::memchr(bytes + start, 0, size - start) : nullptr;
    int32_t end = nul ? static_cast<int32_t>(static_cast<const uint8_t*>(nul) - bytes) : size;
    return {start, end};
}

Span StringOf(Handle textList, int16_t n) {
    if (n < 0) return {0, 0};
    int32_t size = HostGetHandleSize(textList);
    if (size <= 0) return {0, 0};
    return FindString(static_cast<const uint8_t*>(HostHandlePtr(textList)), size, n);
}

// Length of a new text: its characters up to its first NUL, which would
// otherwise split it into two strings and shift the later columns.
int32_t TextLength(Handle text) {
    int32_t size = HostGetHandleSize(text);
    if (size <= 0) return 0;
    const void* bytes = HostHandlePtr(text);
    const void* nul = std::memchr(bytes, 0, size);
    return nul ? static_cast<int32_t>(static_cast<const uint8_t*>(nul) - static_cast<const uint8_t*>(bytes)) : size;
}

}  // namespace

std::string_view CommentTextView(Handle textList, int16_t n) {
    Span span = StringOf(textList, n);
    if (span.end <= span.start) return {};
    return {static_cast<const char*>(HostHandlePtr(textList)) + span.start, static_cast<size_t>(span.end - span.start)};
}

Handle GetCommentText(Handle textList, int16_t n) {
    Span span = StringOf(textList, n);
    Handle text = HostNewHandle(span.end - span.start);
    if (!text) return 0;
    if (span.end > span.start) {
        // The new block was allocated after the span was found; neither block moves on another's allocation.
        std::memcpy(HostHandlePtr(text), static_cast<const uint8_t*>(HostHandlePtr(textList)) + span.start,
                    span.end - span.start);
    }
    return text;
}

void ReplaceCommentText(Handle* textList, int16_t n, Handle newText) {
    if (!textList) return;
    // Callers pass the field of a packed record, so the handle is read and
    // written bytewise.
    Handle old;
    std::memcpy(&old, textList, sizeof old);
    Span spans[kCommentCount];
    int32_t total = 0;
    for (int16_t i = 0; i < kCommentCount; ++i) {
        spans[i] = i == n ? Span{0, TextLength(newText)} : StringOf(old, i);
        total += spans[i].end - spans[i].start + 1;
    }
    Handle result = HostNewHandle(total);
    if (!result) return;

    {
        LockedBlock<uint8_t> out(result);
        LockedBlock<const uint8_t> oldBytes(old);
        LockedBlock<const uint8_t> newBytes(newText);
        int32_t at = 0;
        for (int16_t i = 0; i < kCommentCount; ++i) {
            int32_t length = spans[i].end - spans[i].start;
            if (length > 0) {
                const uint8_t* from = (i == n ? newBytes.get() : oldBytes.get()) + spans[i].start;
                std::memcpy(out.get() + at, from, length);
            }
            at += length;
            out.get()[at++] = 0;
        }
    }
    HostDisposeHandle(old);
    std::memcpy(textList, &result, sizeof result);
}
