/*
 * Keeps one descriptor open for the object's life, with the size and time taken at opening; readAt
 * checks every request against that size.
 */
#include "media/media_file.h"

#include "core/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

MediaFile::MediaFile(const std::string& path) {
    struct stat st{};
    fd_ = OpenRegularFile(path, &st);
    if (fd_ < 0) return;
    size_ = static_cast<uint64_t>(st.st_size);
    mtime_ = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

MediaFile::~MediaFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool MediaFile::readAt(uint64_t offset, size_t count, void* out) const {
    // Subtracting cannot wrap as offset + count could: at size 100, offset 90 and count 11, 11 >
    // 10 fails.
    if (fd_ < 0 || offset > size_ || count > size_ - offset) return false;
    auto* p = static_cast<uint8_t*>(out);
    while (count > 0) {
        ssize_t n = ::pread(fd_, p, count, static_cast<off_t>(offset));
        if (n <= 0) return false;
        p += n;
        offset += static_cast<uint64_t>(n);
        count -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace kv
