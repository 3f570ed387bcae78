/*
 * Resolves a missing path by trying its file name in a growing list of directories, then by asking
 * the user. The list is one block of fixed-size slots whose count follows from the block's size. A
 * directory the user picks from is appended to it, so later calls with the same list can find
 * neighbouring files without a dialog. The skip flag outlives a call and silences the dialog, not
 * the search.
 */
#include "library_file/locate_file.h"

#include "base/host_library.h"
#include "library_file/reader_limits.h"

#include <cstring>

namespace {

// A bigger buffer than a path needs, for whatever the dialog answers.
constexpr int kChosenPathSize = 2 * kPathBufferSize;

int32_t SlotCount(Handle searchDirectories) { return HostGetHandleSize(searchDirectories) / kSearchDirectorySize; }

// Copies the slot's directory + "/" + name into path when it fits and the file is there.
bool FoundInSlot(Handle searchDirectories, int32_t slot, const char* name, char* path) {
    char candidate[kPathBufferSize];
    const char* directory = static_cast<const char*>(HostHandlePtr(searchDirectories)) + slot * kSearchDirectorySize;
    size_t directoryLength = strnlen(directory, kSearchDirectorySize);
    size_t nameLength = std::strlen(name);
    // An empty slot, a slot without a NUL, or a joined path that would leave no room for its NUL
    // counts as not found; path is untouched then.
    if (directoryLength == 0 || directoryLength == kSearchDirectorySize ||
        directoryLength + 1 + nameLength >= sizeof candidate)
        return false;
    std::memcpy(candidate, directory, directoryLength);
    candidate[directoryLength] = '/';
    std::memcpy(candidate + directoryLength + 1, name, nameLength + 1);
    if (!HostFileExists(candidate, 0, 0, 0)) return false;
    std::memcpy(path, candidate, sizeof candidate);
    return true;
}

// The types of the host's file-type table whose class bits meet mask, in table order.
int16_t CollectLocateTypes(uint16_t mask, TypeCode* types) {
    Handle table = HostGetGlobals()->fileTypeTable;
    int32_t size = HostGetHandleSize(table);
    if (size < 2) return 0;
    LockedBlock<uint8_t> bytes(table);
    uint16_t last = 0;
    std::memcpy(&last, bytes.get(), 2);
    // The table holds entries 0 to last; trust only what the block holds.
    int32_t entries = (size - 2) / static_cast<int32_t>(sizeof(HostFileTypeEntry));
    // The stored number is the last index, not a count: with last = 9 and room for 12 entries, 10
    // are read; with room for 8, only 8.
    if (last + 1 < entries) entries = last + 1;
    int16_t count = 0;
    for (int32_t i = 0; i < entries && count < kMaxLocateTypes; ++i) {
        HostFileTypeEntry entry;
        std::memcpy(&entry, bytes.get() + 2 + i * sizeof entry, sizeof entry);
        if (entry.classBits & mask) types[count++] = entry.type;
    }
    return count;
}

}  // namespace

Handle NewSearchDirectories(bool withDefaultMediaDirectory) {
    Handle list = HostNewHandle(0);
    if (list && withDefaultMediaDirectory) AddSearchDirectory(list, HostGetGlobals()->defaultMediaDirectory);
    return list;
}

void AddSearchDirectory(Handle searchDirectories, const char* directory) {
    size_t length = strnlen(directory, kSearchDirectorySize);
    if (!searchDirectories || length >= kSearchDirectorySize) return;
    int32_t slot = SlotCount(searchDirectories);
    // Growing by one slot keeps the earlier ones in place: with two slots the block goes from 520
    // to 780 bytes and the new one starts at byte 520. The pointer is taken only after the resize,
    // which may move the block.
    if (HostSetHandleSize(searchDirectories, (slot + 1) * kSearchDirectorySize) != kErrNone) return;
    char* dest = static_cast<char*>(HostHandlePtr(searchDirectories)) + slot * kSearchDirectorySize;
    std::memset(dest, 0, kSearchDirectorySize);
    std::memcpy(dest, directory, length);
}

int16_t LocateMissingFile(char* path, Handle searchDirectories, TypeCode* type, TypeCode notifyTarget,
                          uint8_t* skipFlag) {
    if (!skipFlag) skipFlag = &HostGetGlobals()->skipMissingFiles;
    char name[kPathBufferSize];
    std::strncpy(name, HostPathFileName(path), sizeof name - 1);
    name[sizeof name - 1] = '\0';
    // The search comes before the skip flag is checked, so a file in a known directory is found
    // even when asking is off. A path without a file name goes past the search.
    for (int32_t slot = 0; name[0] && slot < SlotCount(searchDirectories); ++slot) {
        if (FoundInSlot(searchDirectories, slot, name, path)) return kErrNone;
    }
    if (*skipFlag) return kErrFileSkipped;

    uint16_t mask = HostGetTypeClass(*type) & kTypeClassMediaMask;
    // A type with no media class bits would match no table entry, so all media kinds are offered
    // instead.
    if (mask == 0) mask = kTypeClassMediaMask;
    TypeCode types[kMaxLocateTypes];
    int16_t typeCount = CollectLocateTypes(mask, types);

    char chosen[kChosenPathSize] = {};
    if (HostLocateFileDialog(typeCount, types, type, chosen, path)) {
        chosen[sizeof chosen - 1] = '\0';
        // A chosen path that does not fit path with its NUL is not taken, and the file counts as
        // skipped.
        if (std::strlen(chosen) < kPathBufferSize) {
            std::memcpy(path, chosen, kPathBufferSize);
            path[kPathBufferSize - 1] = '\0';
            char directory[kPathBufferSize] = {};
            HostPathDirectory(path, directory);
            directory[sizeof directory - 1] = '\0';
            AddSearchDirectory(searchDirectories, directory);
            if (notifyTarget) HostSendHandlerMessage(notifyTarget, kMsgSetModified, 1, 0, 0, 0);
            return kErrNone;
        }
    } else if (GetAsyncKeyState(VK_CONTROL) & 0x8000) {
        *skipFlag = 1;
    }
    // A skipped file changes nothing: the reader keeps it, offline.
    return kErrFileSkipped;
}
