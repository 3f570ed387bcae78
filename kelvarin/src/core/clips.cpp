// Clips: 16-bit ids with a reference count and the host's clip record. A clip
// holds one reference to its file while it lives. Times are kept in 1/600 s
// and converted to a caller's time scale by t * scale / 600, truncated.
#include "core/clips.h"

#include "core/file_refs.h"
#include "core/id_table.h"
#include "core/memory.h"
#include "core/texts.h"
#include "data/tables.h"
#include "host/host_state.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace kv {
namespace {

// Keeps the live clips in a table by id, each with a heap record that callers read and change in
// place. Creating and duplicating both build a record and hand it to AddClip, which numbers it
// among the clips of its name, gives it an id and takes the file reference. Retain and dispose
// move a 32-bit count, and the last dispose undoes what AddClip did. Getters answer a dead id with
// a neutral value, while retain and dispose report it as misuse. The table and the name index must
// change together, or later clips get wrong numbers.
constexpr int32_t kTicksPerSecond = 600;

struct ClipEntry {
    // Held by pointer so that the address HostGetClipRecord hands out stays put when entries move;
    // it dies with the last reference.
    std::unique_ptr<HostClipRecord> record;
    uint32_t count = 1;  // the record shows it as a 16-bit field, stopping at 65535
    std::string key;     // the name folded to lower case
};

struct ClipState {
    IdTable<ClipEntry, 65535> clips;
    // Clips created while each watched file was open.
    std::map<FileRef, std::vector<ClipId>> createdWhileOpen;
    // The numbers of the live clips of each name (number -> clips with it).
    std::unordered_map<std::string, std::map<uint16_t, int>> numbersByName;
};

std::string NameKey(const char* name) {
    return FoldCase(name);
}

ClipState& State() {
    static ClipState state;
    return state;
}

HostClipRecord* Record(ClipId clip) {
    ClipEntry* e = State().clips.find(clip);
    return e ? e->record.get() : nullptr;
}

// For calls where a dead id is the caller's error. The dereference relies on MemoryMisuse not
// returning.
ClipEntry& LiveEntry(ClipId clip, const char* operation) {
    ClipEntry* e = State().clips.find(clip);
    if (!e) MemoryMisuse(operation, "not a live clip:", clip);
    return *e;
}

// Call this after a change of count, since the record's field is only a copy: 70000 references
// show as 65535.
void ShowCount(ClipEntry& e) {
    e.record->refCount = static_cast<uint16_t>(e.count < UINT16_MAX ? e.count : UINT16_MAX);
}

// A scale of zero or less means the record's own 600 units, so the time passes through unchanged.
int16_t Scale(int16_t timeScale) { return timeScale > 0 ? timeScale : kTicksPerSecond; }

// The product needs 64 bits: a still's 8388608 ticks times 600 is past the 32-bit range. At scale
// 30, 1010 ticks give 50.5 and so 50.
int32_t ToScale(int32_t ticks, int16_t timeScale) {
    return static_cast<int32_t>(static_cast<int64_t>(ticks) * Scale(timeScale) / kTicksPerSecond);
}

// Results out of range are clamped, not wrapped. Truncation both ways can lose a little: 101 at
// scale 1000 becomes 60 ticks, which read back as 100.
int32_t FromScale(int32_t time, int16_t timeScale) {
    int64_t ticks = static_cast<int64_t>(time) * kTicksPerSecond / Scale(timeScale);
    if (ticks > INT32_MAX) return INT32_MAX;
    if (ticks < INT32_MIN + 1) return INT32_MIN + 1;
    return static_cast<int32_t>(ticks);
}

bool IsStill(FileRef file) {
    HostFileInfo* info = FileInfo(file);
    return info && (info->defaultDuration != 0 || (info->fileFlags & 1));
}

int16_t ProjectRate() {
    int16_t rate = Host().globals.projectFrameRate;
    return rate > 0 ? rate : 30;
}

// The clip's name: the file's name without directory and extension.
void NameFromFile(FileRef file, char name[32]) {
    std::memset(name, 0, 32);
    HostFileInfo* info = FileInfo(file);
    if (!info) return;
    char base[260];
    std::strncpy(base, HostPathFileName(info->spec.path), sizeof base - 1);
    base[sizeof base - 1] = '\0';
    HostStripExtension(base);
    if (!base[0]) {
        // A file without a disk file is named after its type.
        char key[16];
        HostGetTypeKey(info->fileType, key);
        std::strncpy(base, FindNamedText(kTypeSTRN, key), sizeof base - 1);
    }
    // At most 31 bytes, cut between characters.
    lstrcpyn(name, base, 32);
}

// 0 for the only clip of a name (no number is shown for it); otherwise one
// more than the highest number among the live clips of the name.
uint16_t NextClipNumber(const std::string& key) {
    // The inner map is ordered, so its last key is the highest number. With 0 and 2 live the next
    // clip gets 3; the gap at 1 is not filled.
    auto it = State().numbersByName.find(key);
    if (it == State().numbersByName.end() || it->second.empty()) return 0;
    return static_cast<uint16_t>(it->second.rbegin()->first + 1);
}

// Takes one clip off a number. A name left without numbers is erased, so its next clip starts
// again at 0.
void ForgetNumber(const std::string& key, uint16_t number) {
    auto named = State().numbersByName.find(key);
    if (named == State().numbersByName.end()) return;
    auto numbered = named->second.find(number);
    if (numbered != named->second.end() && --numbered->second == 0) named->second.erase(numbered);
    if (named->second.empty()) State().numbersByName.erase(named);
}

ClipId AddClip(const HostClipRecord& record) {
    ClipState& s = State();
    if (s.clips.live() >= s.clips.kLimit) return 0;
    ClipEntry entry;
    entry.record = std::make_unique<HostClipRecord>(record);
    entry.key = NameKey(record.name);
    entry.record->refCount = 1;
    // One look at the name's numbers: the next one after the highest in use.
    auto& [key, numbers] = *s.numbersByName.try_emplace(entry.key).first;
    const auto number = static_cast<uint16_t>(numbers.empty() ? 0 : numbers.rbegin()->first + 1);
    entry.record->clipNumber = number;
    ++numbers[number];
    int id = s.clips.add(std::move(entry));
    if (!id) {
        ForgetNumber(key, number);
        return 0;
    }
    s.clips.find(id)->record->clipId = static_cast<ClipId>(id);
    HostRetainFileRef(record.fileRef);
    for (auto& [file, created] : s.createdWhileOpen) created.push_back(static_cast<ClipId>(id));
    return static_cast<ClipId>(id);
}

}  // namespace

int LiveClips() { return State().clips.live(); }

uint32_t ClipReferences(ClipId clip) {
    ClipEntry* e = State().clips.find(clip);
    return e ? e->count : 0;
}

void StartClips() { StopClips(); }

void StopClips() {
    State().clips.clear();
    State().numbersByName.clear();
    State().createdWhileOpen.clear();
}

bool RenameClip(ClipId clip, const char* name) {
    ClipEntry* e = State().clips.find(clip);
    if (!e) return false;
    char fresh[256] = "";
    if (name) {
        std::strncpy(fresh, name, sizeof fresh - 1);
        HostCleanText(fresh, -1);
        // Cut at a character's first byte, never inside a UTF-8 sequence.
        size_t cut = std::strlen(fresh);
        if (cut > kClipNameLimit) {
            cut = kClipNameLimit;
            while (cut > 0 && (static_cast<unsigned char>(fresh[cut]) & 0xC0) == 0x80) --cut;
            fresh[cut] = '\0';
            HostCleanText(fresh, -1);
        }
    }
    if (!fresh[0]) NameFromFile(e->record->fileRef, fresh);
    std::string key = NameKey(fresh);
    if (key != e->key) {
        ForgetNumber(e->key, e->record->clipNumber);
        e->key = key;
        e->record->clipNumber = NextClipNumber(key);
        ++State().numbersByName[key][e->record->clipNumber];
    }
    std::memset(e->record->name, 0, sizeof e->record->name);
    std::memcpy(e->record->name, fresh, std::strlen(fresh));
    return true;
}

std::string ClipOwnName(ClipId clip) {
    HostClipRecord* r = Record(clip);
    if (!r) return "";
    char fromFile[32];
    NameFromFile(r->fileRef, fromFile);
    std::string name(r->name, strnlen(r->name, sizeof r->name));
    return name == fromFile ? "" : name;
}

uint16_t ClipNameTag(const HostClipRecord& record) {
    return static_cast<uint16_t>(record.settings[kClipNameTagOffset] | record.settings[kClipNameTagOffset + 1] << 8);
}

void SetClipNameTag(HostClipRecord& record, uint16_t tag) {
    record.settings[kClipNameTagOffset] = static_cast<uint8_t>(tag);
    record.settings[kClipNameTagOffset + 1] = static_cast<uint8_t>(tag >> 8);
}

void WatchCreatedClips(FileRef file) { State().createdWhileOpen[file]; }

std::vector<ClipId> TakeCreatedClips(FileRef file) {
    auto it = State().createdWhileOpen.find(file);
    if (it == State().createdWhileOpen.end()) return {};
    std::vector<ClipId> created = std::move(it->second);
    State().createdWhileOpen.erase(it);
    return created;
}

// The kinds of media a clip shows: those its file holds, or for a file the
// host cannot read or cannot find (offline), those its type promises, so
// that its row shows the host's grey box where the pictures would be.
uint16_t ClipFlagsOf(FileRef file) {
    auto flags = static_cast<uint16_t>(FileInfo(file)->mediaFlags & (kClipHasVideo | kClipHasAudio));
    MediaInfo media;
    HostErr error = flags == 0 ? HostGetMediaInfo(file, &media, 0) : kErrNone;
    if (error != kErrNone) {  // missing, unreadable for any reason, or damaged
        uint16_t kinds = HostGetTypeClass(HostGetFileType(file));
        if (kinds & (kClassVideo | kClassStill)) flags |= kClipHasVideo;
        if (kinds & kClassAudio) flags |= kClipHasAudio;
    }
    return flags;
}

void RefreshClipsOfFile(FileRef file) {
    const MediaInfo* media = KnownMedia(file);
    int32_t length = IsStill(file) ? kStillLength : (media ? media->length : 0);
    uint16_t flags = ClipFlagsOf(file);
    State().clips.forEach([&](int, ClipEntry& e) {
        if (e.record->fileRef != file) return;
        e.record->length = length;
        e.record->flags = flags;
    });
}

}  // namespace kv

ClipId HostCreateClip(FileRef file, const int32_t markers[12]) {
    if (!kv::IsLiveFileRef(file)) return 0;
    HostClipRecord record{};
    record.fileRef = file;
    for (int i = 0; i < 12; ++i) record.markers[i] = markers ? markers[i] : -1;
    const MediaInfo* media = kv::KnownMedia(file);
    record.length = kv::IsStill(file) ? kv::kStillLength : (media ? media->length : 0);  // 0 while offline
    record.flags = kv::ClipFlagsOf(file);
    record.speed = 100;
    kv::NameFromFile(file, record.name);
    return kv::AddClip(record);
}

void HostRetainClip(ClipId clip) {
    if (clip == 0) return;
    kv::ClipEntry& e = kv::LiveEntry(clip, "HostRetainClip");
    // One more would wrap the count to 0 while holders remain.
    if (e.count == UINT32_MAX) kv::MemoryMisuse("HostRetainClip", "too many references to clip", clip);
    ++e.count;
    kv::ShowCount(e);
}

void HostDisposeClip(ClipId clip) {
    if (clip == 0) return;
    kv::ClipEntry& e = kv::LiveEntry(clip, "HostDisposeClip");
    if (--e.count > 0) {
        kv::ShowCount(e);
        return;
    }
    // Read before the removal, which destroys the record it comes from.
    FileRef file = e.record->fileRef;
    kv::ForgetNumber(e.key, e.record->clipNumber);
    kv::State().clips.remove(clip);
    HostReleaseFileRef(file);
}

ClipId HostDuplicateClip(ClipId clip) {
    HostClipRecord* source = kv::Record(clip);
    if (!source || !kv::IsLiveFileRef(source->fileRef)) return 0;
    // The copy keeps the markers, length, speed and flags. Its name is the same too, so AddClip
    // gives it the next number of that name.
    HostClipRecord copy = *source;
    return kv::AddClip(copy);
}

HostClipRecord* HostGetClipRecord(ClipId clip) { return kv::Record(clip); }

bool kv::IsLiveClip(ClipId clip) { return kv::Record(clip) != nullptr; }

uint16_t HostGetClipFlags(ClipId clip) {
    HostClipRecord* r = kv::Record(clip);
    return r ? r->flags : 0;
}

FileRef HostGetClipFile(ClipId clip) {
    HostClipRecord* r = kv::Record(clip);
    return r ? r->fileRef : 0;
}

void HostGetClipName(ClipId clip, char* name, uint8_t* flag) {
    HostClipRecord* r = kv::Record(clip);
    if (name) {
        std::memset(name, 0, 32);
        if (r) std::memcpy(name, r->name, 31);
    }
    // A marked clip's name shows in the name font of the flag.
    if (flag) *flag = r ? static_cast<uint8_t>(r->nameFlag | (r->attributeBits & kv::kClipMarked)) : 0;
}

int32_t HostGetClipLength(ClipId clip, int16_t timeScale) {
    HostClipRecord* r = kv::Record(clip);
    return r ? kv::ToScale(r->length, timeScale) : 0;
}

int32_t HostGetClipMarker(ClipId clip, int16_t index, int16_t timeScale) {
    HostClipRecord* r = kv::Record(clip);
    if (!r || index < 0 || index >= 12 || r->markers[index] == -1) return -1;
    return kv::ToScale(r->markers[index], timeScale);
}

void HostSetClipMarker(ClipId clip, int16_t index, int32_t time, int16_t timeScale) {
    HostClipRecord* r = kv::Record(clip);
    if (!r || index < 0 || index >= 12) return;
    // -1 must bypass the conversion: at scale 30 it would become -20 and read as a set marker.
    r->markers[index] = time == -1 ? -1 : kv::FromScale(time, timeScale);
}

int32_t HostGetClipDefaultTime(ClipId clip, int16_t timeScale) {
    int32_t in = HostGetClipMarker(clip, 0, timeScale);
    return in == -1 ? 0 : in;
}

// Markers 0 and 1 are the in and out points, and the out frame itself counts. At rate 30, in 600
// and out 1180 become frames 30 and 59, which makes 30 frames. Each end is truncated to a frame
// before the subtraction.
int32_t HostGetClipDuration(ClipId clip, int16_t frameRate) {
    HostClipRecord* r = kv::Record(clip);
    if (!r) return 0;
    int16_t rate = frameRate > 0 ? frameRate : kv::ProjectRate();
    bool still = kv::IsStill(r->fileRef);
    int32_t in = r->markers[0];
    int32_t out = r->markers[1];
    if (in == -1 && out == -1) {
        // A still without an out point takes the host's default count as it stands, whatever the
        // rate.
        if (still) return kv::Host().globals.defaultDurationCount;
        return kv::ToScale(r->length, rate);
    }
    int32_t inFrame = in == -1 ? 0 : kv::ToScale(in, rate);
    if (out == -1) {
        if (still) return kv::Host().globals.defaultDurationCount;
        return kv::ToScale(r->length, rate) - inFrame;
    }
    int32_t frames = kv::ToScale(out, rate) - inFrame + 1;
    // An out point before the in point gives 0, not a negative count.
    return frames > 0 ? frames : 0;
}

int16_t HostGetClipSpeed(ClipId clip) {
    HostClipRecord* r = kv::Record(clip);
    return r ? static_cast<int16_t>(r->speed) : 100;
}

BOOL HostIsClipReversed(ClipId clip) {
    HostClipRecord* r = kv::Record(clip);
    return r && (r->attributeBits & kClipReversed) ? TRUE : FALSE;
}

// The mark lives in an attribute bit as well, which a library keeps.
int16_t HostGetClipMark(ClipId clip) {
    HostClipRecord* r = kv::Record(clip);
    if (!r) return 0;
    return r->mark ? r->mark : (r->attributeBits & kv::kClipMarked) ? 1 : 0;
}

void HostSetClipMark(ClipId clip, int16_t mark) {
    HostClipRecord* r = kv::Record(clip);
    if (!r) return;
    r->mark = mark;
    r->attributeBits = static_cast<uint8_t>(mark ? r->attributeBits | kv::kClipMarked : r->attributeBits & ~kv::kClipMarked);
}
