#include "library_file/library_reader.h"

#include "base/window_instance.h"
#include "library_file/chunk_directory.h"
#include "library_file/clip_chunk.h"
#include "library_file/file_chunk.h"
#include "library_file/file_reader.h"
#include "library_file/id_map.h"
#include "library_file/item_list_chunk.h"
#include "library_file/left_out.h"
#include "library_file/reader_limits.h"
#include "library_file/view_chunks.h"

namespace {

bool IsLibraryHeader(const LibraryHeader& header) {
    return header.magic == kLibraryMagic &&
           (header.version == kLibraryVersionOld || header.version == kLibraryVersion) && header.directoryOffset != 0;
}

// Gives up the creation references: clips and files that no item took are
// gone afterwards.
void ReleaseCreationReferences(const IdMap& clipMap, const IdMap& fileMap) {
    // Goes by pair and not by key, so a value added under a repeated key is released too. An item
    // took its own reference when it was appended, so its clip outlives this.
    for (int32_t i = 0; i < clipMap.count; ++i) HostDisposeClip(IdMapPairAt(clipMap, i).value);
    for (int32_t i = 0; i < fileMap.count; ++i) HostReleaseFileRef(static_cast<FileRef>(IdMapPairAt(fileMap, i).value));
}

HostErr ReadChunks(FileReader* reader, const void* directory, HWND window, Handle itemList,
                   const WindowInstance* instance, IdMap* clipMap, IdMap* fileMap, LeftOut* leftOut) {
    // Each chunk lies where the directory says, so a chunk that ends too early
    // keeps what it held and the next chunk is still read; the first error is
    // the one reported. Any other error ends the reading.
    HostErr err = ReadFileChunk(reader, directory, fileMap, kTypeLIBR, leftOut);
    HostErr first = err;
    if (err == kErrNone || err == kErrLibraryDamaged) {
        err = ReadClipChunk(reader, directory, clipMap, *fileMap, instance->frameRate);
        if (first == kErrNone) first = err;
    }
    if (err == kErrNone || err == kErrLibraryDamaged) {
        err = ReadItemList(reader, directory, itemList, *clipMap, leftOut);
        if (first == kErrNone) first = err;
    }
    ReleaseCreationReferences(*clipMap, *fileMap);
    if (first != kErrNone) return first;
    err = ReadPrefChunk(reader, directory, kTypeLIBR);
    if (err == kErrNone) err = ReadPlacementChunk(reader, directory, kTypeLIBR, ShowPlacedWindow::Yes, window);
    return err;
}

HostErr ReadOpenFile(FileReader* reader, HWND window, Handle itemList, const WindowInstance* instance, IdMap* clipMap,
                     IdMap* fileMap, LeftOut* leftOut) {
    LibraryHeader header;
    HostErr err = ReadRecord(reader, &header);
    if (err != kErrNone) return err;
    // Not a library, or no room for its directory: the window opens empty.
    leftOut->cut |= kReadingNothing;
    if (!IsLibraryHeader(header)) return kErrNone;
    void* directory = nullptr;
    err = ReadChunkDirectory(reader, header.directoryOffset, &directory);
    if (err != kErrNone || !directory) return err;
    leftOut->cut &= ~kReadingNothing;
    err = ReadChunks(reader, directory, window, itemList, instance, clipMap, fileMap, leftOut);
    HostDisposePtr(directory);
    return err;
}

}  // namespace

HostErr ReadLibraryFile(HWND window, FileRef fileRef, Handle itemList, const WindowInstance* instance) {
    HostErr err = kErrNoMemory;  // until the maps are made
    LeftOut leftOut;
    IdMap clipMap;
    IdMap fileMap;
    if (NewIdMap(&clipMap)) {
        if (NewIdMap(&fileMap)) {
            err = kErrReaderFailed;
            int16_t fileNumber = HostOpenFile(fileRef, 0);
            if (fileNumber >= 0) {
                FileReader reader;
                err = StartFileReader(fileNumber, &reader)
                          ? ReadOpenFile(&reader, window, itemList, instance, &clipMap, &fileMap, &leftOut)
                          : kErrSeek;
                HostCloseFile(fileRef);
                HostBusyStep(0, 0);
            } else {
                err = static_cast<HostErr>(-fileNumber);  // the host's reason: not there, may not be read, ...
            }
            DisposeIdMap(&fileMap);
        }
        DisposeIdMap(&clipMap);
    }
    if (err != kErrNone) {
        HostAlert(0, 0, kAlertStrings, kAlertCannotRead, kFileErrorStrings, err);
        leftOut.cut |= kReadingStopped;
    }
    // The host's save asks before it writes less over the file than the file holds.
    if (leftOut.any())
        HostSendHandlerMessage(kTypeHIDE, kMsgReadingIncomplete, fileRef, leftOut.entries, leftOut.files, leftOut.cut);
    return err;
}
