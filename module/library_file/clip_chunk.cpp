/*
 * Creates host clips from the records of a library's CLIP chunk and maps each stored clip
 * identifier to its new clip. ReadClipChunk resolves a record's file, converts an old record,
 * creates the clip with its markers, then copies the other fields and limits the markers. The file
 * map has to be filled beforehand, since a record whose file is not in it is passed over.
 */
#include "library_file/clip_chunk.h"

#include "base/host_library.h"
#include "library_file/chunk_directory.h"

#include <cstring>

namespace {

void CopyClipFields(const LibraryClipRecord& record, HostClipRecord* clip) {
    clip->attributeByte = record.attributeByte;
    // Bits outside kCopiedAttributeBits keep the value the host gave the new clip.
    clip->attributeBits = static_cast<uint8_t>((clip->attributeBits & ~kCopiedAttributeBits) |
                                               (record.attributeBits & kCopiedAttributeBits));
    clip->clipNumber = record.clipNumber;
    clip->clipWord = record.clipWord;
    std::memcpy(clip->settings, record.settings, sizeof clip->settings);
    clip->speed = record.speed;
}

void ClampMarkers(ClipId clip, int16_t frameRate) {
    int32_t length = HostGetClipLength(clip, frameRate);
    for (int16_t j = 0; j < kClipMarkerCount; ++j) {
        int32_t time = HostGetClipMarker(clip, j, frameRate);
        // With a length of 100, a marker at 100 or later moves to 99; unset markers are left
        // alone.
        if (time != kMarkerUnset && time >= length) HostSetClipMarker(clip, j, length - 1, frameRate);
    }
}

}  // namespace

void ConvertOldClipRecord(LibraryClipRecord* record) {
    record->speed = kNormalSpeed;
    uint32_t first = 0;
    for (int j = 0; j < kClipMarkerCount; ++j) {
        int32_t value = record->markers[j];
        if (value == kMarkerUnset) {
            if (j == 0) first = static_cast<uint32_t>(value);
            continue;
        }
        uint32_t v = static_cast<uint32_t>(value);
        uint32_t converted;
        if (value <= kOldMarkerLimit) {
            converted = v * kOldMarkerFactor;
        } else if (j == 0) {
            converted = v;  // the origin of the others stays where it is
        } else {
            // Beyond the limit, the distance from marker 0 is scaled rather than the value itself:
            // with marker 0 at F, F + 3 becomes F + 3 * kOldMarkerFactor. Marker 0 must therefore
            // be handled first.
            converted = first + (v - first) * kOldMarkerFactor;
        }
        record->markers[j] = static_cast<int32_t>(converted);
        if (j == 0) first = converted;
    }
}

HostErr ReadClipChunk(FileReader* reader, const void* directory, IdMap* clipMap, const IdMap& fileMap,
                      int16_t frameRate) {
    int32_t offset = FindChunk(directory, kChunkCLIP, 0);
    // A library without the chunk simply has no clips; this is no error.
    if (offset == 0) return kErrNone;
    uint16_t count = 0;
    HostErr err = SeekTo(reader, offset);
    if (err == kErrNone) err = ReadU16(reader, &count);
    for (uint16_t i = 0; i < count && err == kErrNone; ++i) {
        LibraryClipRecord record;
        err = ReadRecord(reader, &record);
        if (err != kErrNone) break;
        FileRef file = static_cast<FileRef>(LookUpIdMap(fileMap, record.fileId));
        if (file == 0) continue;  // its file was skipped
        // Conversion has to precede the copying of markers and speed below, or the clip would be
        // created with the old units and speed 0.
        if (record.speed == 0) ConvertOldClipRecord(&record);
        int32_t markers[kClipMarkerCount];
        std::memcpy(markers, record.markers, sizeof markers);
        ClipId clip = HostCreateClip(file, markers);
        if (clip == 0) continue;
        // A clip that cannot be entered in the map would be out of the caller's reach, so it is
        // disposed of here. Clips mapped earlier stay in clipMap when an error ends the loop.
        if (!AddToIdMap(clipMap, record.clipId, clip)) {
            HostDisposeClip(clip);
            err = kErrNoMemory;
            break;
        }
        if (HostClipRecord* host = HostGetClipRecord(clip)) CopyClipFields(record, host);
        // An offline clip has no length to check against: its markers stay as the library has them.
        if (!IsFileOffline(file)) ClampMarkers(clip, frameRate);
    }
    return err;
}
