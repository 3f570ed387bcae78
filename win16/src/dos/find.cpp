// _dos_findfirst and _dos_findnext on the Linux file system.
//
// The path is this system's own ("/media/*.*"): '/' separates and '\' is a
// character of a name. A path that starts with a drive letter is a DOS path
// ("C:\MEDIA\*.*"): the drive is dropped and '\' separates too. A directory
// component that does not exist as written is matched case-blind in its
// parent, as on a DOS disk. The last
// component is the pattern: '*' matches any run of characters, '?' any one,
// case-blind; "*.*" matches every name, and "NAME.*" also matches NAME
// without an extension.
//
// Attributes select besides the normal files: _A_SUBDIR directories (with
// "." and ".."), _A_HIDDEN names starting with '.', _A_SYSTEM entries that
// are neither files nor directories. Entries come in name order.
//
// The search state lives here, named by a number stored in find_t.reserved.
// A search that ends releases it; at most kMaxOpenSearches searches left
// unfinished are kept, the oldest is dropped beyond that.
#include <win16/dos.h>

#include "dos/dos_search.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <deque>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace w16 {
namespace {

// Reads the whole directory in _dos_findfirst, keeps the wanted matches as a sorted list and hands
// them out one per call. The caller's find_t carries only a mark and a search number; the list and
// the position in it stay in Searches(), where _dos_findnext looks them up. Because the list is a
// snapshot, files made or deleted later do not change a running search. A search goes away when a
// call finds its list used up, when it is the oldest at the limit, or when all are released.
constexpr size_t kMaxOpenSearches = 256;
constexpr uint32_t kSearchMagic = 0x46494E44;  // "FIND"
constexpr unsigned kNoMoreFiles = 18;          // the DOS error code

struct FoundEntry {
    std::string name;
    unsigned attributes = 0;
    unsigned short time = 0;
    unsigned short date = 0;
    long size = 0;
};

struct Search {
    // 0 stands for no search and is never given to a stored one.
    uint32_t number = 0;
    std::vector<FoundEntry> entries;
    // The index of the entry to hand out next; equal to the size once all have been given.
    size_t next = 0;
};

// Kept in order of age: new searches go to the back, so the front is the oldest.
std::deque<Search>& Searches() {
    static std::deque<Search> searches;
    return searches;
}

// Not reset by ReleaseDosSearches, so a find_t left from before a release does not pick up a newer
// search.
uint32_t& LastSearchNumber() {
    static uint32_t number = 0;
    return number;
}

// The cast matters: toupper is undefined for a negative char, which a name byte above 127 can be.
char Fold(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool SameNameCaseBlind(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Fold(a[i]) != Fold(b[i])) return false;
    }
    return true;
}

bool MatchFrom(const char* pattern, const char* name) {
    for (;;) {
        if (*pattern == 0) return *name == 0;
        if (*pattern == '*') {
            while (*pattern == '*') ++pattern;
            if (*pattern == 0) return true;
            // Tries the rest of the pattern at each later place in the name. For "A*C" and "ABC"
            // the rest "C" fails at "BC" and matches at "C".
            for (const char* n = name; *n; ++n) {
                if (MatchFrom(pattern, n)) return true;
            }
            return MatchFrom(pattern, name + std::strlen(name));
        }
        // '?' needs a character to stand for: "A?" does not match "A".
        if (*name == 0) return false;
        if (*pattern != '?' && Fold(*pattern) != Fold(*name)) return false;
        ++pattern;
        ++name;
    }
}

bool IsDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The directory as it exists on disk, each missing component matched case-blind.
std::string ResolveDirectory(const std::vector<std::string>& components, bool absolute) {
    std::string path = absolute ? "/" : "";
    for (const std::string& component : components) {
        std::string candidate = path + component;
        // A directory spelled exactly as asked wins over one that differs in case; among several
        // of the latter, the first that readdir gives is taken.
        if (!IsDirectory(candidate) && component != "." && component != "..") {
            if (DIR* dir = opendir(path.empty() ? "." : path.c_str())) {
                while (dirent* e = readdir(dir)) {
                    if (SameNameCaseBlind(e->d_name, component) && IsDirectory(path + e->d_name)) {
                        candidate = path + e->d_name;
                        break;
                    }
                }
                closedir(dir);
            }
        }
        // A component with no match is kept as written, so opendir fails later and the search
        // finds nothing.
        path = candidate + "/";
    }
    // The result ends in '/' in either case, and ListMatches relies on that when it appends names.
    return path.empty() ? "./" : path;
}

// The date packs years since 1980, month and day into 7, 4 and 5 bits; the time packs hour, minute
// and half seconds into 5, 6 and 5. 15 March 1995 gives 15 * 512 + 3 * 32 + 15 = 7791, and
// 13:45:30 gives 13 * 2048 + 45 * 32 + 15 = 28079.
void DosDateTime(time_t when, unsigned short* date, unsigned short* time) {
    struct tm local;
    localtime_r(&when, &local);
    int year = local.tm_year + 1900;
    if (year < 1980) {
        *date = (1 << 5) | 1;  // 1 January 1980
        *time = 0;
        return;
    }
    // Seven bits of year reach 1980 + 127 = 2107; a later year would spill out of the 16-bit date.
    if (year > 2107) year = 2107;
    *date = static_cast<unsigned short>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    *time = static_cast<unsigned short>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
}

// The requested bits only let more kinds in: plain files pass even with 0, and the read-only and
// archive bits are not looked at.
bool Wanted(const std::string& name, unsigned attributes, unsigned wanted) {
    if (name == "." || name == "..") return (wanted & _A_SUBDIR) != 0;
    if ((attributes & _A_SUBDIR) && !(wanted & _A_SUBDIR)) return false;
    if ((attributes & _A_HIDDEN) && !(wanted & _A_HIDDEN)) return false;
    if ((attributes & _A_SYSTEM) && !(wanted & _A_SYSTEM)) return false;
    return true;
}

std::vector<FoundEntry> ListMatches(const std::string& directory, const std::string& pattern, unsigned wanted) {
    std::vector<FoundEntry> found;
    DIR* dir = opendir(directory.c_str());
    if (!dir) return found;
    const bool everything = pattern == "*.*" || pattern == "*";
    std::string withoutExtension;
    // "README.*" leaves "README", which is tried below on names without a dot. The size test keeps
    // a bare ".*" from leaving an empty pattern.
    if (pattern.size() > 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0) {
        withoutExtension = pattern.substr(0, pattern.size() - 2);
    }
    while (dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        const bool matches = everything || MatchFrom(pattern.c_str(), name.c_str()) ||
                             (!withoutExtension.empty() && name.find('.') == std::string::npos &&
                              MatchFrom(withoutExtension.c_str(), name.c_str()));
        if (!matches) continue;
        struct stat st;
        // stat follows symbolic links, so a link to a directory counts as a directory and a
        // dangling link is skipped.
        if (stat((directory + name).c_str(), &st) != 0) continue;
        FoundEntry entry;
        entry.name = name;
        if (S_ISDIR(st.st_mode)) entry.attributes |= _A_SUBDIR;
        else if (S_ISREG(st.st_mode)) entry.attributes |= _A_ARCH;
        else entry.attributes |= _A_SYSTEM;
        if (name[0] == '.' && name != "." && name != "..") entry.attributes |= _A_HIDDEN;
        if (!(st.st_mode & S_IWUSR)) entry.attributes |= _A_RDONLY;
        if (!Wanted(name, entry.attributes, wanted)) continue;
        // Leaves room for the terminator; Advance copies the name without a check of its own. A
        // longer name is left out, as a cut one would not name the file.
        if (name.size() >= sizeof(find_t::name)) continue;
        entry.size = S_ISREG(st.st_mode) ? static_cast<long>(st.st_size) : 0;
        DosDateTime(st.st_mtime, &entry.date, &entry.time);
        found.push_back(std::move(entry));
    }
    closedir(dir);
    // readdir promises no order. The comparison is by bytes, so "B" comes before "a".
    std::sort(found.begin(), found.end(), [](const FoundEntry& a, const FoundEntry& b) { return a.name < b.name; });
    return found;
}

void StoreNumber(find_t* state, uint32_t number) {
    std::memset(state->reserved, 0, sizeof state->reserved);
    std::memcpy(state->reserved, &kSearchMagic, 4);
    std::memcpy(state->reserved + 4, &number, 4);
}

uint32_t ReadNumber(const find_t* state) {
    uint32_t magic = 0;
    uint32_t number = 0;
    std::memcpy(&magic, state->reserved, 4);
    std::memcpy(&number, state->reserved + 4, 4);
    // The mark tells a find_t filled in here from one that never was, whose bytes could look like
    // a number.
    return magic == kSearchMagic ? number : 0;
}

void Release(uint32_t number) {
    auto& searches = Searches();
    searches.erase(std::remove_if(searches.begin(), searches.end(),
                                  [number](const Search& s) { return s.number == number; }),
                   searches.end());
}

// Fills the next entry of the search; non-zero (and released) when there is none.
unsigned Advance(Search& search, find_t* state) {
    if (search.next >= search.entries.size()) {
        // Copied first because Release erases the element that search refers to; search must not
        // be used after it.
        const uint32_t number = search.number;
        StoreNumber(state, 0);
        Release(number);
        return kNoMoreFiles;
    }
    const FoundEntry& entry = search.entries[search.next++];
    state->attrib = static_cast<char>(entry.attributes);
    state->wr_time = entry.time;
    state->wr_date = entry.date;
    state->size = entry.size;
    // The zero bytes left after the copied name are its terminator.
    std::memset(state->name, 0, sizeof state->name);
    std::memcpy(state->name, entry.name.data(), entry.name.size());
    return 0;
}

}  // namespace

size_t OpenDosSearches() { return Searches().size(); }

void dos::ReleaseDosSearches() { Searches().clear(); }

}  // namespace w16

unsigned _dos_findfirst(const char* path, unsigned attributes, find_t* state) {
    using namespace w16;
    if (!state) return kNoMoreFiles;
    StoreNumber(state, 0);
    if (!path) return kNoMoreFiles;

    std::string text = path;
    if (text.size() >= 2 && text[1] == ':' && std::isalpha(static_cast<unsigned char>(text[0]))) {
        text.erase(0, 2);
        std::replace(text.begin(), text.end(), '\\', '/');
    }
    const bool absolute = !text.empty() && text[0] == '/';
    std::vector<std::string> components;
    size_t start = 0;
    while (start <= text.size()) {
        size_t slash = text.find('/', start);
        if (slash == std::string::npos) slash = text.size();
        if (slash > start) components.push_back(text.substr(start, slash - start));
        else if (slash == text.size()) components.push_back("");
        start = slash + 1;
    }
    std::string pattern = components.empty() ? "" : components.back();
    if (!components.empty()) components.pop_back();
    if (pattern.empty()) return kNoMoreFiles;

    Search search;
    search.entries = ListMatches(ResolveDirectory(components, absolute), pattern, attributes);
    if (search.entries.empty()) return kNoMoreFiles;
    search.number = ++LastSearchNumber();
    if (search.number == 0) search.number = ++LastSearchNumber();

    auto& searches = Searches();
    if (searches.size() >= kMaxOpenSearches) searches.pop_front();
    searches.push_back(std::move(search));
    StoreNumber(state, searches.back().number);
    return Advance(searches.back(), state);
}

unsigned _dos_findnext(find_t* state) {
    using namespace w16;
    if (!state) return kNoMoreFiles;
    const uint32_t number = ReadNumber(state);
    if (number == 0) return kNoMoreFiles;
    for (Search& search : Searches()) {
        // Must return at once: Advance may erase from the deque this loop walks.
        if (search.number == number) return Advance(search, state);
    }
    // The search was dropped or released meanwhile; with the number cleared, later calls stop
    // before looking.
    StoreNumber(state, 0);
    return kNoMoreFiles;
}
