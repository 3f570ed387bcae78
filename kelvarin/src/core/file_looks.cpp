/*
 * Keeps what was found at file paths and directories in one shared static object, which answers
 * from memory only between OpenLooks and ForgetLooks. A file's result enters through RememberLook,
 * or through RecalledLook when it takes one from a look made ahead, and in both cases its batch
 * number must match the current one. Directories are looked at on first request instead.
 */
#include "core/file_looks.h"

#include "media/decoded_media.h"

#include <functional>
#include <unordered_map>

namespace kv {

namespace {

struct DirectoryLook {
    bool found = false;
    struct stat st {};
};

// Looked up by the module's own text, without making a string of it.
struct PathHash {
    using is_transparent = void;
    size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
};

struct Looks {
    bool open = false;
    uint64_t batch = 0;
    std::unordered_map<std::string, FoundPath, PathHash, std::equal_to<>> files;
    std::unordered_map<std::string, DirectoryLook> directories;
};

Looks& TheLooks() {
    static Looks looks;
    return looks;
}

}  // namespace

uint64_t OpenLooks() {
    Looks& l = TheLooks();
    if (!l.open) {
        l.open = true;
        // Grows only when a closed state opens: if batch 3 has ended, the next open gives 4, and
        // results still marked 3 are turned away.
        ++l.batch;
    }
    return l.batch;
}

void RememberLook(const std::string& path, const FoundPath& found, uint64_t batch) {
    Looks& l = TheLooks();
    if (l.open && batch == l.batch) l.files.insert_or_assign(path, found);
}

const FoundPath* RecalledLook(std::string_view path) {
    Looks& l = TheLooks();
    if (!l.open) return nullptr;
    if (auto it = l.files.find(path); it != l.files.end()) return &it->second;
    std::optional<LookAhead> ahead = TakeLookAhead(std::string(path));
    // A result from an earlier batch is dropped, since the file may have changed in between.
    if (!ahead || ahead->batch != l.batch) return nullptr;
    return &l.files.insert_or_assign(std::string(path), std::move(ahead->found)).first->second;
}

bool RecallLook(std::string_view path, FoundPath* found) {
    const FoundPath* recalled = RecalledLook(path);
    if (recalled) *found = *recalled;
    return recalled != nullptr;
}

bool DirectoryStatus(const std::string& directory, struct stat* st) {
    Looks& l = TheLooks();
    if (!l.open) return ::stat(directory.c_str(), st) == 0;
    auto [it, added] = l.directories.try_emplace(directory);
    // A failed stat is kept too, so a missing directory is asked for once per batch.
    if (added) it->second.found = ::stat(directory.c_str(), &it->second.st) == 0;
    *st = it->second.st;
    return it->second.found;
}

void ForgetLooks() {
    Looks& l = TheLooks();
    if (!l.open) return;
    l.open = false;
    l.files.clear();
    l.directories.clear();
}

}  // namespace kv
