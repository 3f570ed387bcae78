// The clipboard: a transfer block of entries, or a single clip. The
// clipboard's transfer block is a deep copy: its own clip references and its
// own copies of the texts, all host-owned.
#include "core/clips.h"
#include "core/memory.h"
#include "core/transfer_record.h"

#include <kelvarin/host.h>

#include <cstring>
#include <map>
#include <vector>

namespace kv {
namespace {

// At most one of the two is set by the functions here: SetClipboardClip and HostPutItemScrap both
// clear the old contents first.
struct ClipboardState {
    Handle items = 0;  // host-owned transfer block
    ClipId clip = 0;
};

ClipboardState& State() {
    static ClipboardState state;
    return state;
}

// A zero or dead handle counts as empty, so the loops built on this count never touch it. The
// division drops an incomplete record at the end, and the limit caps the rest.
int RecordCount(Handle block) {
    if (!block || !IsLiveHandle(block)) return 0;
    int count = HostGetHandleSize(block) / static_cast<int>(sizeof(TransferRecord));
    return count > kTransferRecordLimit ? kTransferRecordLimit : count;
}

// Gives a copy, so a change to it reaches the block only through WriteRecord.
TransferRecord RecordAt(Handle block, int index) {
    TransferRecord r;
    std::memcpy(&r, static_cast<const uint8_t*>(HostHandlePtr(block)) + index * sizeof(TransferRecord), sizeof r);
    return r;
}

void WriteRecord(Handle block, int index, const TransferRecord& r) {
    std::memcpy(static_cast<uint8_t*>(HostHandlePtr(block)) + index * sizeof(TransferRecord), &r, sizeof r);
}

// A text block that a transfer record names: live, or treated as none.
Handle LiveText(Handle h) { return h && IsLiveHandle(h) ? h : 0; }

// Gives back what the records hold, then the block itself, which must go last because the records
// are read from it. A clip named by two records gives up two references. The check for a live clip
// is needed because HostDisposeClip treats a dead id as misuse.
void Release(Handle block) {
    int count = RecordCount(block);
    for (int i = 0; i < count; ++i) {
        TransferRecord r = RecordAt(block, i);
        if (r.kind == 0 && r.clipId && HostGetClipRecord(r.clipId)) HostDisposeClip(r.clipId);
        if (LiveText(r.comments)) HostDisposeHandle(r.comments);
        if (LiveText(r.name)) HostDisposeHandle(r.name);
    }
    HostDisposeHandle(block);
}

Handle HostCopy(Handle h) {
    h = LiveText(h);
    if (!h) return 0;
    return NewHostBlockFromData(HostHandlePtr(h), HostGetHandleSize(h));
}

}  // namespace

// Finds the clips that live only through the clipboard's block. If two records name clip 5 and its
// count is 2, the result has {5, 2}; with a count of 3 something else holds it too, and it is left
// out.
std::vector<ClipboardHold> ClipboardHolds() {
    std::map<ClipId, int> held;
    Handle block = State().items;
    int count = RecordCount(block);
    for (int i = 0; i < count; ++i) {
        TransferRecord r = RecordAt(block, i);
        if (r.kind == 0 && r.clipId && HostGetClipRecord(r.clipId)) ++held[r.clipId];
    }
    std::vector<ClipboardHold> holds;
    for (auto [clip, references] : held) {
        if (ClipReferences(clip) == static_cast<uint32_t>(references)) holds.push_back({clip, references});
    }
    return holds;
}

// Only the id is kept: unlike the records of a transfer block, it takes no reference to the clip.
void SetClipboardClip(ClipId clip) {
    ClearClipboard();
    State().clip = clip;
}

void ClearClipboard() {
    ClipboardState& s = State();
    if (s.items) Release(s.items);
    s.items = 0;
    s.clip = 0;
}

// Drops the handle and the id without releasing anything; ClearClipboard is the one that gives the
// references and texts back.
void ForgetClipboard() {
    State().items = 0;
    State().clip = 0;
}

}  // namespace kv

using kv::TransferRecord;

void HostPutItemScrap(Handle block) {
    int count = kv::RecordCount(block);
    std::vector<TransferRecord> records;
    // Read out before ClearClipboard, which frees the old block along with its texts and clip
    // references.
    for (int i = 0; i < count; ++i) records.push_back(kv::RecordAt(block, i));
    kv::ClearClipboard();
    Handle copy = kv::NewHostBlock(static_cast<int32_t>(count * sizeof(TransferRecord)));
    for (int i = 0; i < count; ++i) {
        TransferRecord r = records[static_cast<size_t>(i)];
        if (r.kind == 0 && r.clipId) {
            // Tested after the clearing, which may have dropped a clip's last reference. Such a
            // record stays with clip 0, so the records after it keep their indices.
            if (HostGetClipRecord(r.clipId)) {
                HostRetainClip(r.clipId);
            } else {
                r.clipId = 0;
            }
        }
        // The record gets handles of its own, and the caller's texts stay with the caller.
        r.comments = kv::HostCopy(r.comments);
        r.name = kv::HostCopy(r.name);
        kv::WriteRecord(copy, i, r);
    }
    kv::State().items = copy;
    kv::NoteClipboardChanged();
}

// The block still belongs to the clipboard, and the next ClearClipboard frees it.
Handle HostGetItemScrap() { return kv::State().items; }

void HostReleaseItemScrap(Handle block) {
    if (!block) return;
    // The clipboard's own block goes through ClearClipboard, so that the state does not keep a
    // freed handle.
    if (block == kv::State().items) {
        kv::ClearClipboard();
        return;
    }
    kv::Release(block);
}

// Kind 3 counts all records, kind 2 those with a clip: a clip, a record of another kind and a clip
// give 3 and 2.
int16_t HostCountTransferRecords(int16_t kind, Handle block) {
    int count = kv::RecordCount(block);
    if (kind == 3) return static_cast<int16_t>(count);
    if (kind != 2) return 0;
    int clips = 0;
    for (int i = 0; i < count; ++i) {
        TransferRecord r = kv::RecordAt(block, i);
        if (r.kind == 0 && r.clipId) ++clips;
    }
    return static_cast<int16_t>(clips);
}

// The index counts within the kind asked for, from 0. The caller's dest must have room for a
// TransferRecord with kind 3 and for a TransferClipElement with kind 2.
HostErr HostGetTransferRecord(int16_t index, int16_t kind, void* dest, Handle block) {
    int count = kv::RecordCount(block);
    if (!dest || index < 0) return kErrModule;
    if (kind == 3) {
        if (index >= count) return kErrModule;
        TransferRecord r = kv::RecordAt(block, index);
        std::memcpy(dest, &r, sizeof r);
        return kErrNone;
    }
    if (kind != 2) return kErrModule;
    int seen = 0;
    for (int i = 0; i < count; ++i) {
        TransferRecord r = kv::RecordAt(block, i);
        if (r.kind != 0 || !r.clipId) continue;
        // With clip, other, clip and index 1, record 0 raises seen to 1, record 1 is passed over,
        // and record 2 matches with recordIndex 2.
        if (seen++ != index) continue;
        kv::TransferClipElement e{};
        e.recordIndex = static_cast<uint16_t>(i);
        e.clipId = r.clipId;
        e.x = r.x;
        e.y = r.y;
        e.clipFlags = HostGetClipFlags(r.clipId);
        std::memcpy(dest, &e, sizeof e);
        return kErrNone;
    }
    return kErrModule;
}

// Returns the 2 bytes of the clip id written to the resized block, or -1 when there is no single
// clip, the type differs or the block cannot be resized.
int32_t HostGetScrap(Handle block, TypeCode type, int32_t* offset) {
    if (offset) *offset = 0;
    ClipId clip = kv::State().clip;
    if (type != kTypeCLIP || !clip || !block) return -1;
    if (HostSetHandleSize(block, 2) != kErrNone) return -1;
    std::memcpy(HostHandlePtr(block), &clip, 2);
    return 2;
}
