// What a save must not lose of what was read. A library whose reading left
// part of its file out of the window (HIDE 116: an error, entries or media
// files the reader could not take, a file that is no library) still holds
// that part on the disk; a save over that very file, as it was when it was
// read, would write back less and lose the part for good. The save asks
// first: Save offers Save As instead, Save As onto the file asks before it
// replaces it. A file that changed since (saved over, or replaced) no longer
// holds the part, and is saved without the question.
#include "handlers/handlers.h"

#include "core/dialogs.h"
#include "core/file_refs.h"

#include <string>
#include <sys/stat.h>

namespace kv {
namespace {

std::string Text(int16_t index, int32_t count = 0) {
    char text[256];
    HostGetIndString(text, kSaveAlertStrings, index);
    std::string out = text;
    if (size_t at = out.find("^0"); at != std::string::npos) out.replace(at, 2, std::to_string(count));
    return out;
}

// "12 entries, the clips of 2 media files and the rest of the file".
std::string WhatWasLeftOut(const UnreadPart& part) {
    std::vector<std::string> parts;
    if (part.cut & kReadingNothing) {
        parts.push_back(Text(kUnreadWholeFile));
    } else {
        if (part.entries > 0)
            parts.push_back(part.entries == 1 ? Text(kUnreadOneEntry) : Text(kUnreadEntries, part.entries));
        if (part.files > 0) parts.push_back(part.files == 1 ? Text(kUnreadOneFile) : Text(kUnreadFiles, part.files));
        if (part.cut & kReadingStopped) parts.push_back(Text(kUnreadRestOfFile));
    }
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += Text(i + 1 == parts.size() ? kUnreadListAnd : kUnreadListComma);
        out += parts[i];
    }
    return out;
}

bool IsFileAsRead(const UnreadPart& part, const struct stat& st) {
    return part.device == static_cast<uint64_t>(st.st_dev) && part.inode == static_cast<uint64_t>(st.st_ino) &&
           part.size == static_cast<int64_t>(st.st_size) && part.modifiedSeconds == st.st_mtim.tv_sec &&
           part.modifiedNanoseconds == st.st_mtim.tv_nsec;
}

}  // namespace

void NoteIncompleteReading(const HandlerMessage& m) {
    FileRef file = static_cast<FileRef>(m.p1);
    std::string path = FilePath(file);
    struct stat st;
    // An empty file or one that is not there holds nothing a save could lose.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || st.st_size == 0) return;
    UnreadPart part;
    part.entries = static_cast<int32_t>(m.p2);
    part.files = static_cast<int32_t>(m.p3);
    part.cut = static_cast<int32_t>(m.p4);
    part.device = static_cast<uint64_t>(st.st_dev);
    part.inode = static_cast<uint64_t>(st.st_ino);
    part.size = static_cast<int64_t>(st.st_size);
    part.modifiedSeconds = st.st_mtim.tv_sec;
    part.modifiedNanoseconds = st.st_mtim.tv_nsec;
    NoteUnreadPart(file, part);
}

SaveGuard GuardWhatWasRead(FileRef document, const std::string& target, bool pathAsked) {
    const UnreadPart* part = UnreadPartOf(document);
    struct stat st;
    if (!part || ::stat(target.c_str(), &st) != 0 || !IsFileAsRead(*part, st)) return SaveGuard::Go;
    const UnreadPart copy = *part;  // the alert runs the host's messages
    int16_t answer = AlertWithTexts(1, kSaveAlertStrings, pathAsked ? kReplaceLosesUnread : kSaveLosesUnread,
                                    WhatWasLeftOut(copy), target);
    if (answer != 1) return SaveGuard::Stop;
    return pathAsked ? SaveGuard::Replace : SaveGuard::SaveAs;
}

}  // namespace kv
