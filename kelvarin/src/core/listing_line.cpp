// One line of the text listing of entries, as `kvhost list` prints a tree and
// the desktop's clipboard offers copied rows as text.
#include <kelvarin/host.h>

#include <cstring>
#include <string>

namespace {

// Turns an entry into a single tab-separated line: depth, "folder" or "clip", name, clip number,
// file path and three comments, closed by a newline. ListingLine gathers the fields, and names,
// paths and comments pass through Escaped, so a tab or line break inside them cannot split a field
// or a line. A folder keeps its columns, with number 0 and an empty path.
constexpr size_t kClipNameRoom = 64;
constexpr int kCommentCount = 3;

std::string Escaped(const char* text, size_t length) {
    std::string out;
    for (size_t i = 0; i < length; ++i) {
        switch (text[i]) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        // The backslash is doubled too, so a name holding a backslash and a "t" stays distinct
        // from one holding a tab.
        case '\\':
            out += "\\\\";
            break;
        default:
            out += text[i];
        }
    }
    return out;
}

// The text of a block up to its first NUL or its end.
std::string BlockText(Handle block, size_t skipStrings = 0) {
    int32_t size = HostGetHandleSize(block);
    if (!block || size <= 0) return {};
    const char* p = static_cast<const char*>(HostLockHandle(block));
    const char* end = p + size;
    // Each round steps past one NUL. With "a\0b\0", skipping 1 starts at "b"; skipping 2 or more
    // leaves p at end, which gives an empty text.
    for (size_t i = 0; i < skipStrings && p < end; ++i) {
        const void* nul = std::memchr(p, 0, static_cast<size_t>(end - p));
        p = nul ? static_cast<const char*>(nul) + 1 : end;
    }
    const void* nul = std::memchr(p, 0, static_cast<size_t>(end - p));
    std::string text = Escaped(p, static_cast<size_t>((nul ? static_cast<const char*>(nul) : end) - p));
    HostUnlockHandle(block);
    return text;
}

}  // namespace

std::string kv::ListingLine(const ListingEntry& entry) {
    std::string name, file;
    unsigned number = 0;
    if (entry.folder) {
        name = BlockText(entry.folderName);
    } else {
        char clipName[kClipNameRoom] = {};
        uint8_t flag = 0;
        HostGetClipName(entry.clip, clipName, &flag);
        clipName[kClipNameRoom - 1] = '\0';
        name = Escaped(clipName, std::strlen(clipName));
        // A clip without a record is still listed, with number 0.
        if (const HostClipRecord* clip = HostGetClipRecord(entry.clip)) number = clip->clipNumber;
        FileSpec spec{};
        HostGetFileSpec(HostGetClipFile(entry.clip), &spec);
        spec.path[sizeof spec.path - 1] = '\0';
        file = Escaped(spec.path, std::strlen(spec.path));
    }
    std::string line = std::to_string(entry.depth) + '\t' + (entry.folder ? "folder" : "clip") + '\t' + name + '\t' +
                       std::to_string(number) + '\t' + file;
    // The comments lie back to back in one block, so comment n is found by skipping n strings.
    for (int n = 0; n < kCommentCount; ++n) line += '\t' + BlockText(entry.comments, static_cast<size_t>(n));
    return line + '\n';
}
