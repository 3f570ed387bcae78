#include "core/file_looks.h"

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
    std::unordered_map<std::string, FoundPath, PathHash, std::equal_to<>> files;
    std::unordered_map<std::string, DirectoryLook> directories;
};

Looks& TheLooks() {
    static Looks looks;
    return looks;
}

}  // namespace

void RememberLook(const std::string& path, const FoundPath& found) {
    Looks& l = TheLooks();
    l.open = true;
    l.files.insert_or_assign(path, found);
}

bool RecallLook(std::string_view path, FoundPath* found) {
    Looks& l = TheLooks();
    if (!l.open) return false;
    auto it = l.files.find(path);
    if (it == l.files.end()) return false;
    *found = it->second;
    return true;
}

bool DirectoryStatus(const std::string& directory, struct stat* st) {
    Looks& l = TheLooks();
    if (!l.open) return ::stat(directory.c_str(), st) == 0;
    auto [it, added] = l.directories.try_emplace(directory);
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
