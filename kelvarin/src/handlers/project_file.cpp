// The host's project file: a text file, one entry per line, fields
// separated by tabs, lines ended by LF or CR LF.
//
//   KVPROJ 1                                     the first line
//   name<TAB>name                                the project's name (none: the file's name stands for it)
//   clip<TAB>path<TAB>comment 1<TAB>comment 2<TAB>comment 3
//   folder<TAB>name                              the entries up to its "end" are the folder's
//   end
//   rate<TAB>N                                   the project's frame rate (24, 25, 30)
//   use<TAB>N<TAB>picture|sound|both<TAB>in<TAB>out[<TAB>path]
//                                                one use of the construction, in order: the
//                                                clip of the Nth clip line (from 0), or with
//                                                N -1 the media at path (a clip not in the bin);
//                                                in and out in 1/600 s, out not included
//
// A relative path is taken from the project file's directory. In comments
// and names "\t", "\n" and "\\" stand for a tab, a line break and a
// backslash; paths are taken as they are. Missing fields are empty. Lines
// that cannot be read (unknown entry, a file that is not there or not
// media) are skipped; an "end" without its folder is ignored and folders
// left open at the end of the file are closed there.
//
// Import modes (COMP 33, p3): -2 takes the clips only, the contents of
// folders put in their place; any other mode keeps the folders. Mode 0 is
// the project window's own reading: only it fills the construction (when
// the construction window is open); an import takes the bin alone. A use whose clip line was skipped is dropped.
//
// The host writes the file (WriteProjectFile) with absolute paths.
#include "handlers/comp_state.h"
#include "handlers/handlers.h"
#include <kelvarin/item_record.h>

#include "core/file_refs.h"
#include "core/paths.h"
#include "host/host_state.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <fstream>
#include <string>
#include <vector>

namespace kv {
namespace {

constexpr const char* kProjectMagic = "KVPROJ 1";
constexpr size_t kLineLimit = 8192;
constexpr size_t kFolderDepthLimit = 64;
constexpr int kEntryLimit = 100000;
constexpr size_t kNameLimit = 31;
constexpr int16_t kProjectNameLimit = 28;  // the new-project dialog's, in bytes
constexpr int16_t kClipsOnly = -2;
constexpr int16_t kOwnProject = 0;

bool IsAbsolute(const std::string& path) { return !path.empty() && (path[0] == '/' || IsDosPath(path.c_str())); }

struct UseLine {
    long clipLine;
    std::string path;
    ClipUse use;
};

bool ParseUse(const std::vector<std::string>& fields, UseLine* line) {
    if (fields.size() < 5) return false;
    char* end = nullptr;
    line->clipLine = std::strtol(fields[1].c_str(), &end, 10);
    if (end == fields[1].c_str() || *end) return false;
    const std::string& kinds = fields[2];
    line->use.kinds = kinds == "both" ? kUseBoth : kinds == "picture" ? kUsePicture : kinds == "sound" ? kUseSound : 0;
    long in = std::strtol(fields[3].c_str(), &end, 10);
    if (end == fields[3].c_str() || *end) return false;
    long out = std::strtol(fields[4].c_str(), &end, 10);
    if (end == fields[4].c_str() || *end) return false;
    constexpr long kMostTicks = 0x7FFFFFFF / 2;
    if (!line->use.kinds || in < 0 || out <= in || out > kMostTicks) return false;
    line->use.in = static_cast<int32_t>(in);
    line->use.out = static_cast<int32_t>(out);
    if (fields.size() >= 6) line->path = fields[5];
    return line->clipLine >= 0 || !line->path.empty();
}

// The construction of the project just read: its uses, the clips of the bin they name.
void FillConstruction(const std::vector<UseLine>& lines, const std::vector<ClipId>& clipLines, const std::string& base) {
    Sequence& sequence = Comp().sequence;
    for (const UseLine& line : lines) {
        ClipUse use = line.use;
        if (line.clipLine >= 0) {
            if (static_cast<size_t>(line.clipLine) >= clipLines.size() || !clipLines[static_cast<size_t>(line.clipLine)]) continue;
            use.clip = clipLines[static_cast<size_t>(line.clipLine)];
            InsertUse(sequence, sequence.uses.size(), use);
            continue;
        }
        std::string media = IsAbsolute(line.path) ? line.path : base + line.path;
        FileRef file = HostOpenFileRef(media.c_str(), 0, 0, 0);
        if (!file) continue;
        int32_t markers[12];
        NewClipTimes(file, markers);
        use.clip = HostCreateClip(file, markers);
        if (!use.clip) {
            HostReleaseFileRef(file);
            continue;
        }
        InsertUse(sequence, sequence.uses.size(), use);
        HostDisposeClip(use.clip);  // the sequence holds it
    }
    RedrawConstruction();
}

std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else out += c;
    }
    return out;
}

std::vector<ListItem> Records(Handle list) {
    std::vector<ListItem> records;
    int32_t count = list ? HostGetHandleSize(list) / kListItemSize : 0;
    for (int32_t i = 0; i < count; ++i) {
        ListItem r;
        std::memcpy(&r, static_cast<const uint8_t*>(HostHandlePtr(list)) + i * kListItemSize, sizeof r);
        records.push_back(r);
    }
    return records;
}

std::string BlockText(Handle block, size_t skip) {
    int32_t size = block ? HostGetHandleSize(block) : 0;
    const char* text = size > 0 ? static_cast<const char*>(HostHandlePtr(block)) : nullptr;
    size_t at = 0;
    for (size_t n = 0; n < skip && text; ++n) {
        while (at < static_cast<size_t>(size) && text[at]) ++at;
        ++at;
    }
    if (!text || at >= static_cast<size_t>(size)) return "";
    return std::string(text + at, strnlen(text + at, static_cast<size_t>(size) - at));
}

// A path with a tab or a line break cannot stand in a line: *unwritable is set.
void WriteList(Handle list, std::string* out, std::map<ClipId, long>* lineOfClip, long* clipLines, int depth,
               bool* unwritable) {
    for (const ListItem& r : Records(list)) {
        if (r.kind == 0) {
            if (!r.clipId) continue;
            std::string path = FilePath(HostGetClipFile(r.clipId));
            if (path.empty() || path.find_first_of("\t\n\r") != std::string::npos) {
                *unwritable = true;
                continue;
            }
            *out += "clip\t" + path;
            for (size_t i = 0; i < 3; ++i) *out += "\t" + Escape(BlockText(r.comments, i));
            *out += "\n";
            lineOfClip->emplace(r.clipId, (*clipLines)++);
        } else if (depth < static_cast<int>(kFolderDepthLimit) - 1) {
            *out += "folder\t" + Escape(BlockText(r.folderName, 0)) + "\n";
            WriteList(r.subItems, out, lineOfClip, clipLines, depth + 1, unwritable);
            *out += "end\n";
        }
    }
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return fields;
}

std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            char c = text[++i];
            out += c == 't' ? '\t' : c == 'n' ? '\n' : c;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string Directory(const std::string& path) {
    size_t slash = path.find_last_of(IsDosPath(path.c_str()) ? "/\\" : "/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}


Handle TextBlock(const std::string& text) {
    return HostNewHandleFromData(text.c_str(), static_cast<int32_t>(text.size() + 1));
}

Handle CommentsBlock(const std::vector<std::string>& fields) {
    std::string texts;
    for (size_t i = 2; i < 5; ++i) {
        if (i < fields.size()) texts += Unescape(fields[i]);
        texts += '\0';
    }
    return HostNewHandleFromData(texts.data(), static_cast<int32_t>(texts.size()));
}

// A clip record for a media path, or false when the path is no media the host can read.
bool MakeClipItem(const std::string& path, const std::vector<std::string>& fields, ListItem* item, HostErr* err) {
    FileRef file = HostOpenFileRef(path.c_str(), 0, 0, 0);
    if (!file) return false;
    MediaInfo media;
    if (HostGetMediaInfo(file, &media, 0) != kErrNone || !(HostGetTypeClass(HostGetFileType(file)) & 0x3FF)) {
        HostReleaseFileRef(file);
        return false;
    }
    int32_t markers[12];
    NewClipTimes(file, markers);
    ClipId clip = HostCreateClip(file, markers);
    if (!clip) {
        HostReleaseFileRef(file);
        *err = kErrNoMemory;
        return false;
    }
    Handle comments = CommentsBlock(fields);
    if (!comments) {
        HostDisposeClip(clip);
        *err = kErrNoMemory;
        return false;
    }
    *item = ListItem{};
    item->clipId = clip;
    item->recordFlags = kRecordFlagFull;
    item->comments = comments;
    return true;
}

struct OpenFolder {
    Handle list;
    bool kept;  // false: a folder whose entries go to the list above (clips only)
};

}  // namespace

bool IsProjectFile(const char* linuxPath) {
    std::ifstream in(linuxPath, std::ios::binary);
    char head[16] = {};
    in.read(head, static_cast<std::streamsize>(std::strlen(kProjectMagic)));
    return in.gcount() == static_cast<std::streamsize>(std::strlen(kProjectMagic)) &&
           std::memcmp(head, kProjectMagic, std::strlen(kProjectMagic)) == 0;
}

TypeCode DocumentFileType(const char* path) {
    return path && IsProjectFile(LinuxPath(path).c_str()) ? kTypePROJ : kTypeLIBR;
}

HostErr ReadProjectFile(FileRef file, Handle list, int16_t mode) {
    std::string path = FilePath(file);
    std::ifstream in(path, std::ios::binary);
    if (path.empty() || !in) return kErrFileNotFound;
    std::string line;
    if (!std::getline(in, line)) return kErrEndOfFile;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line != kProjectMagic) return kErrBadFile;

    std::string base = Directory(HostGetFileInfo(file) ? FileInfo(file)->spec.path : "");
    std::vector<OpenFolder> folders{{list, true}};
    HostErr err = kErrNone;
    int entries = 0;
    std::vector<ClipId> clipLines;
    std::vector<UseLine> uses;
    int16_t rate = 0;
    std::string projectName;
    while (err == kErrNone && entries < kEntryLimit && std::getline(in, line)) {
        if (line.size() > kLineLimit) continue;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields = Fields(line);
        Handle target = folders.back().list;
        ListItem item{};
        if (fields[0] == "clip" && fields.size() >= 2 && !fields[1].empty()) {
            std::string media = IsAbsolute(fields[1]) ? fields[1] : base + fields[1];
            clipLines.push_back(0);
            if (!MakeClipItem(media, fields, &item, &err)) continue;
            clipLines.back() = item.clipId;
        } else if (fields[0] == "folder") {
            if (folders.size() >= kFolderDepthLimit) {
                err = kErrBadFile;
                break;
            }
            if (mode == kClipsOnly) {
                folders.push_back({target, false});
                continue;
            }
            std::string name = fields.size() >= 2 ? Unescape(fields[1]) : "";
            if (name.size() > kNameLimit) name.resize(kNameLimit);
            item.recordFlags = kRecordFlagFull;
            item.kind = 1;
            item.comments = HostNewHandleFromData("\0\0\0", 3);
            item.folderName = TextBlock(name);
            item.subItems = HostNewHandle(0);
            if (!item.comments || !item.folderName || !item.subItems) {
                ReleaseItemRecord(item);
                err = kErrNoMemory;
                break;
            }
        } else if (fields[0] == "end") {
            if (folders.size() > 1) folders.pop_back();
            continue;
        } else if (fields[0] == "use") {
            UseLine use{};
            if (uses.size() < kSequenceLimit && ParseUse(fields, &use)) uses.push_back(use);
            continue;
        } else if (fields[0] == "name" && fields.size() >= 2) {
            char name[kLineLimit + 1] = {};
            std::snprintf(name, sizeof name, "%s", Unescape(fields[1]).c_str());
            HostCleanText(name, kProjectNameLimit);
            projectName = name;
            continue;
        } else if (fields[0] == "rate" && fields.size() >= 2) {
            int value = std::atoi(fields[1].c_str());
            if (value == 24 || value == 25 || value == 30) rate = static_cast<int16_t>(value);
            continue;
        } else {
            continue;
        }
        err = HostInsertRecord(kAppendIndex, target, kListItemSize, &item);
        if (err != kErrNone) {
            ReleaseItemRecord(item);
            break;
        }
        ++entries;
        if (item.kind == 1) folders.push_back({item.subItems, true});
    }
    // Only a project window's own reading fills the construction, which it opened first.
    if (mode == kOwnProject && err == kErrNone && Comp().window && IsWindow(Comp().window)) {
        if (rate) Comp().rate = rate;
        Comp().name = projectName;
        std::string name = projectName;
        if (name.empty()) {
            name = HostPathFileName(path.c_str());
            size_t dot = name.find_last_of('.');
            if (dot != std::string::npos && dot > 0) name.resize(dot);
        }
        SetWindowText(Comp().window, ("Construction: " + name).c_str());
        FillConstruction(uses, clipLines, base);
    }
    return err;
}

std::string ProjectFileText(Handle items) {
    std::string text = std::string(kProjectMagic) + "\n";
    if (!ProjectName().empty()) text += "name\t" + Escape(ProjectName()) + "\n";
    std::map<ClipId, long> lineOfClip;
    long clipLines = 0;
    bool unwritable = false;
    WriteList(items, &text, &lineOfClip, &clipLines, 0, &unwritable);
    text += "rate\t" + std::to_string(ConstructionRate()) + "\n";
    for (const ClipUse& use : Comp().sequence.uses) {
        const char* kinds = use.kinds == kUseBoth ? "both" : use.kinds == kUsePicture ? "picture" : "sound";
        auto line = lineOfClip.find(use.clip);
        text += "use\t" + std::to_string(line == lineOfClip.end() ? -1 : line->second) + "\t" + kinds + "\t" +
                std::to_string(use.in) + "\t" + std::to_string(use.out);
        if (line == lineOfClip.end()) {
            std::string path = FilePath(HostGetClipFile(use.clip));
            if (path.empty() || path.find_first_of("\t\n\r") != std::string::npos) unwritable = true;
            text += "\t" + path;
        }
        text += "\n";
    }
    return unwritable ? std::string() : text;
}

}  // namespace kv
