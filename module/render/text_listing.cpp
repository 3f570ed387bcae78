/*
 * Turns a tree of list items into text and saves it where the user chooses. TextListing walks the
 * tree and AppendEntry adds one line an item: depth, kind, name, clip number, path and three
 * comments, eight fields parted by tabs. Text fields pass through AppendEscaped, so the tabs and
 * line ends left in the output are separators alone. ExportTextListing proposes a name, asks, and
 * builds the listing once the dialog is accepted.
 */
#include "render/text_listing.h"

#include "render/window_titles.h"
#include "model/item_list.h"

#include <kelvarin/kelvarin.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kPathRoom = 260;
constexpr int kClipNameRoom = 64;

void AppendEscaped(std::string* out, const char* text, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        switch (text[i]) {
        case '\t':
            *out += "\\t";
            break;
        case '\n':
            *out += "\\n";
            break;
        case '\r':
            *out += "\\r";
            break;
        // Doubling the backslash keeps the escapes reversible: a backslash and t typed in a name
        // come out as two backslashes and t, a real tab as one backslash and t.
        case '\\':
            *out += "\\\\";
            break;
        default:
            *out += text[i];
        }
    }
}

// String n of a comment list, in place: strings end at a NUL or at the end of the block.
void AppendComment(std::string* out, Handle comments, int n) {
    int32_t size = HostGetHandleSize(comments);
    if (size <= 0) return;
    const char* p = static_cast<const char*>(HostHandlePtr(comments));
    const char* end = p + size;
    // Steps over n strings. In a block of "ab", NUL, "cd", n = 1 moves p to offset 3 and takes
    // "cd" up to the block's end; n = 2 finds no second NUL and adds nothing, leaving the field
    // empty.
    for (int i = 0; i < n; ++i) {
        const void* nul = std::memchr(p, 0, static_cast<size_t>(end - p));
        if (!nul) return;
        p = static_cast<const char*>(nul) + 1;
    }
    const void* nul = std::memchr(p, 0, static_cast<size_t>(end - p));
    AppendEscaped(out, p, static_cast<size_t>((nul ? static_cast<const char*>(nul) : end) - p));
}

void AppendEntry(std::string* out, const ListItem& item, int depth) {
    char number[16];
    std::snprintf(number, sizeof number, "%d\t", depth);
    *out += number;
    if (IsClip(item)) {
        *out += "clip\t";
        char name[kClipNameRoom] = {};
        uint8_t flag = 0;
        HostGetClipName(item.clipId, name, &flag);
        name[kClipNameRoom - 1] = '\0';
        AppendEscaped(out, name, std::strlen(name));
        const HostClipRecord* clip = HostGetClipRecord(item.clipId);
        // A clip without a record gets 0, the value folders also carry in this field.
        std::snprintf(number, sizeof number, "\t%u\t", clip ? static_cast<unsigned>(clip->clipNumber) : 0u);
        *out += number;
        FileSpec spec{};
        HostGetFileSpec(HostGetClipFile(item.clipId), &spec);
        spec.path[sizeof spec.path - 1] = '\0';
        AppendEscaped(out, spec.path, std::strlen(spec.path));
    } else {
        *out += "folder\t";
        int32_t size = HostGetHandleSize(item.folderName);
        if (size > 0) {
            const char* name = static_cast<const char*>(HostHandlePtr(item.folderName));
            // The name need not end in a NUL; the block's size then sets its length.
            const void* nul = std::memchr(name, 0, static_cast<size_t>(size));
            AppendEscaped(out, name,
                          nul ? static_cast<size_t>(static_cast<const char*>(nul) - name) : static_cast<size_t>(size));
        }
        *out += "\t0\t";
    }
    // All three fields are written even when comments are missing, so the columns stay in place.
    for (int n = 0; n < 3; ++n) {
        *out += '\t';
        AppendComment(out, item.comments, n);
    }
    *out += '\n';
}

// The proposed name: the document's file name with the listing's extension.
void ProposedName(const WindowInstance* instance, const char* extension, char* name) {
    name[0] = '\0';
    if (instance->fileRef > 0) {
        FileSpec spec{};
        HostGetFileSpec(instance->fileRef, &spec);
        spec.path[sizeof spec.path - 1] = '\0';
        std::snprintf(name, kPathRoom, "%s", HostPathFileName(spec.path));
    }
    if (!name[0]) DocumentName(instance->fileRef, name);
    HostStripExtension(name);
    size_t length = std::strlen(name);
    // name holds kPathRoom bytes: after a stem of 4 characters 256 are left, and a longer
    // extension is cut.
    std::snprintf(name + length, static_cast<size_t>(kPathRoom) - length, "%s", extension);
}

}  // namespace

std::string TextListing(Handle items) {
    std::string out;
    ItemWalk walk(items, walkFolders | walkNested);
    ListItem item;
    while (walk.Next(&item)) AppendEntry(&out, item, walk.depth() - 1);
    return out;
}

void ExportTextListing(HWND, WindowInstance* instance) {
    if (!instance) return;
    char prompt[64];
    char extension[64];
    HostGetIndString(prompt, kSavePromptStrings, kSavingListing);
    HostGetIndString(extension, kExtensionStrings, kSavingListing);
    prompt[63] = extension[63] = '\0';
    char name[kPathRoom];
    ProposedName(instance, extension, name);
    const TypeCode types[1] = {kTypeTEXT};
    // name carries the proposal in and is afterwards the path written to; a false result leaves
    // before anything is built.
    if (!HostFileDialog(1, types, name, prompt, kSaveDialog)) return;

    std::string listing = TextListing(instance->items);
    HostErr error = HostWriteWholeFile(name, listing.data(), static_cast<int32_t>(listing.size()));
    if (error != kErrNone)
        HostAlertWithText(0, 0, kAlertStrings, kAlertListingNotSaved, kFileErrorStrings, error, name);
}
