// Open files: read-only, one per file reference, read through a buffer so
// that the many small reads of a record reader do not each reach the system.
#include "core/clips.h"
#include "core/file_refs.h"
#include "core/file_replace.h"
#include "core/paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kv {
namespace {

// Each open file takes a numbered slot in one shared table, and the number returned by
// HostOpenFile is what seeking, reading and asking for the length need. Those calls look the slot
// up through ByNumber and work on its position, length and buffered window. Closing goes by file
// reference instead, and then applies stored names to the clips created since the open.
// HostWriteWholeFile stands apart from the table: it goes by path and hands the bytes to the
// replacement code.
constexpr int kMaxOpenFiles = 64;
constexpr size_t kReadBuffer = 64 * 1024;

struct OpenFile {
    bool open = false;
    FileRef file = 0;
    int fd = -1;
    // Taken once at open; seeks and end-of-file checks go by this value, not by the file's present
    // size.
    int64_t length = 0;
    int64_t position = 0;     // where the next HostRead starts
    int64_t bufferStart = 0;  // file offset of buffer[0]
    // Only this many bytes of buffer hold file data, so a short read leaves the rest unused.
    size_t bufferFill = 0;
    std::vector<uint8_t> buffer;
};

struct FilesState {
    OpenFile files[kMaxOpenFiles + 1];  // file numbers 1 to kMaxOpenFiles
    int open = 0;
    int64_t systemReads = 0;
};

FilesState& State() {
    static FilesState state;
    return state;
}

// Null for a number out of range or a slot that is closed, so callers need only the one check.
// Slot 0 exists but is never given out.
OpenFile* ByNumber(int16_t number) {
    if (number < 1 || number > kMaxOpenFiles) return nullptr;
    OpenFile& f = State().files[number];
    return f.open ? &f : nullptr;
}

// Call it only on an open slot, since the count drops regardless. The reset also frees the buffer
// and puts the position back to 0 for the slot's next file.
void Close(OpenFile& f) {
    if (f.fd >= 0) ::close(f.fd);
    f = OpenFile{};
    --State().open;
}

}  // namespace

int OpenFileCount() { return State().open; }


int64_t FileSystemReads() { return State().systemReads; }

void CloseFilesOf(FileRef file) {
    for (OpenFile& f : State().files) {
        if (f.open && f.file == file) Close(f);
    }
}

void StopFiles() {
    for (OpenFile& f : State().files) {
        if (f.open) Close(f);
    }
}

}  // namespace kv

int16_t HostOpenFile(FileRef file, int16_t mode) {
    if (mode != 0) return -kErrAccessDenied;  // the host opens files for reading only
    kv::FilesState& s = kv::State();
    // A second open of the same file gets the same number, so both users share one position, and a
    // single HostCloseFile ends it for both.
    for (int16_t n = 1; n <= kv::kMaxOpenFiles; ++n) {
        if (s.files[n].open && s.files[n].file == file) return n;
    }
    HostFileInfo* info = kv::FileInfo(file);
    if (!info) return -kErrBadFile;
    std::string path = kv::FilePath(file);
    if (path.empty()) return -kErrFileNotFound;
    int16_t number = 0;
    for (int16_t n = 1; n <= kv::kMaxOpenFiles && !number; ++n) {
        if (!s.files[n].open) number = n;
    }
    if (!number) return -kErrTooManyFiles;
    int fd = kv::OpenRegularFile(path);
    if (fd < 0) return errno == EACCES ? -kErrAccessDenied : -kErrFileNotFound;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return -kErrFileNotFound;
    }
    // The slot is filled only after every check has passed, so a failed open leaves the table and
    // the count unchanged.
    kv::OpenFile& f = s.files[number];
    f.open = true;
    f.file = file;
    f.fd = fd;
    f.length = st.st_size;
    f.buffer.resize(kv::kReadBuffer);
    ++s.open;
    kv::WatchCreatedClips(file);
    return number;
}

void HostCloseFile(FileRef file) {
    kv::CloseFilesOf(file);
    std::vector<ClipId> created = kv::TakeCreatedClips(file);
    if (!created.empty()) kv::ApplyStoredClipNames(kv::FilePath(file), created);
}

HostErr HostSetFilePos(int16_t fileNumber, int16_t mode, int32_t offset) {
    kv::OpenFile* f = kv::ByNumber(fileNumber);
    if (!f) return kErrBadFile;
    int64_t base;
    switch (mode) {
        case 1: base = 0; break;               // from the start
        case 2: base = f->length; break;       // from the end
        case 3: base = f->position; break;     // from the current position
        default: return kErrSeek;
    }
    // Summed in 64 bits, so a large file cannot overflow it. With length 1000, mode 2 and offset
    // -100 give 900, while +1 gives kErrEndOfFile; exactly 1000 is allowed. The buffer stays, as
    // HostRead checks it against the position.
    int64_t target = base + offset;
    if (target < 0) return kErrSeek;
    if (target > f->length) return kErrEndOfFile;
    f->position = target;
    return kErrNone;
}

HostErr HostRead(int16_t fileNumber, int32_t count, void* buffer) {
    kv::OpenFile* f = kv::ByNumber(fileNumber);
    if (!f) return kErrBadFile;
    if (count < 0 || (count > 0 && !buffer)) return kErrRead;
    auto* out = static_cast<uint8_t*>(buffer);
    int32_t done = 0;
    while (done < count) {
        // With bufferStart 65536 and a full buffer, position 70000 gives 4464 and leaves 61072
        // bytes to take. Position 60000 gives a negative value, so the buffer is refilled from
        // there.
        int64_t inBuffer = f->position - f->bufferStart;
        if (inBuffer >= 0 && inBuffer < static_cast<int64_t>(f->bufferFill)) {
            size_t take = std::min(static_cast<size_t>(count - done), f->bufferFill - static_cast<size_t>(inBuffer));
            std::memcpy(out + done, f->buffer.data() + inBuffer, take);
            done += static_cast<int32_t>(take);
            f->position += static_cast<int64_t>(take);
            continue;
        }
        if (f->position >= f->length) return kErrEndOfFile;
        size_t want = static_cast<size_t>(count - done);
        // The test is on what remains: 100000 bytes with 10000 buffered leave 90000, read
        // directly; 70000 would leave 60000 and refill the buffer.
        if (want >= f->buffer.size()) {
            // A large read goes straight into the caller's buffer.
            ++kv::State().systemReads;
            ssize_t got = ::pread(f->fd, out + done, want, f->position);
            if (got < 0) return kErrRead;
            if (got == 0) return kErrEndOfFile;
            done += static_cast<int32_t>(got);
            f->position += got;
            continue;
        }
        ++kv::State().systemReads;
        ssize_t got = ::pread(f->fd, f->buffer.data(), f->buffer.size(), f->position);
        if (got < 0) return kErrRead;
        // The file can have become shorter since it was opened; without this return the loop would
        // never end.
        if (got == 0) return kErrEndOfFile;
        f->bufferStart = f->position;
        f->bufferFill = static_cast<size_t>(got);
    }
    return kErrNone;
}

int32_t HostGetFileLength(int16_t fileNumber) {
    kv::OpenFile* f = kv::ByNumber(fileNumber);
    if (!f) return -kErrBadFile;
    // A file of 3 GiB reports 2147483647, since negative results are errors.
    return f->length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(f->length);
}

namespace {

HostErr WriteError(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR: return kErrPathNotFound;
    case ENOSPC:
    case EDQUOT: return kErrDiskFull;
    case EACCES:
    case EPERM: return kErrWriteDenied;
    case EROFS: return kErrReadOnlyDisk;
    default: return kErrWrite;
    }
}

}  // namespace

HostErr HostWriteWholeFile(const char* path, const void* data, int32_t size) {
    if (!path || !*path || size < 0 || (size > 0 && !data)) return kErrModule;
    kv::SaveTarget target = kv::InspectTarget(kv::LinuxPath(path));
    if (target.kind == kv::TargetKind::Directory) return kErrIsFolder;
    if (target.kind == kv::TargetKind::Special) return kErrNotAFile;
    // Done before the write, so that an interrupted earlier save is settled first and its copy is
    // not later put over the new contents.
    kv::TidyDeadSaves(target.path);
    std::span<const uint8_t> bytes(static_cast<const uint8_t*>(data), static_cast<size_t>(size));
    int error = kv::ReplaceFileContents(target, bytes, kv::WriteHooks{}, nullptr);
    return error ? WriteError(error) : kErrNone;
}
