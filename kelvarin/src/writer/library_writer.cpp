// The library file writer: chunks in the canonical order behind a directory
// with room for ten entries. The layout is documented in library_writer.h.
#include <kelvarin/library_writer.h>

#include "writer/byte_writer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace kv {

namespace {

// An absent block and an empty one stay apart: no block is stored as length -1, a block of no
// bytes as length 0, and neither has bytes after it.
void WriteBlock(ByteWriter& out, const LibraryBlock& block) {
    if (!block) {
        out.i32(-1);
        return;
    }
    out.i32(static_cast<int32_t>(block->size()));
    out.raw(*block);
}

std::vector<uint8_t> FileChunk(const std::vector<LibraryMediaFile>& files) {
    ByteWriter out;
    out.u16(static_cast<uint16_t>(files.size()));
    for (const LibraryMediaFile& f : files) {
        out.u16(f.fileId);
        out.raw(f.stamp);
        out.u32(f.type);
        out.u16(f.reserved18);
        // The stored length counts the closing zero, so "a.avi" gives 6: five characters and the
        // zero. An empty path is length 0 with no zero after it, which is why the loop goes on
        // here.
        if (f.path.empty()) {
            out.u16(0);
            continue;
        }
        // Written as given, even beyond the 260 a reader accepts: fixtures need such names.
        size_t n = std::min<size_t>(f.path.size() + 1, 0xFFFF);
        out.u16(static_cast<uint16_t>(n));
        // The text is cut to n - 1 bytes so that, with the zero, exactly the n bytes announced
        // follow; a mismatch would shift every later record.
        out.text(std::string_view(f.path).substr(0, n - 1));
        out.u8(0);
    }
    return out.take();
}

// No lengths are written between the fields, so a reader finds them by position alone. Changing
// the order or width of one moves all that follow.
std::vector<uint8_t> ClipChunk(const std::vector<LibraryClip>& clips) {
    ByteWriter out;
    out.u16(static_cast<uint16_t>(clips.size()));
    for (const LibraryClip& c : clips) {
        out.u16(c.clipId);
        out.u16(c.fileId);
        out.raw(c.bytes4);
        for (int32_t m : c.markers) out.i32(m);
        out.raw(c.bytes56);
        out.u8(c.attributeByte);
        out.u8(c.attributeBits);
        out.raw(c.bytes66);
        out.u16(c.clipNumber);
        out.u16(c.clipWord);
        out.raw(c.settings);
        out.u16(c.speed);
    }
    return out.take();
}

// Writes the fixed part of one item only; ItemChunk adds the comments, the folder name and the
// children behind it.
void WriteItemRecord(ByteWriter& out, const LibraryItem& item) {
    if (item.oldRecord) {
        // Old layout: clip id at 0, flags clear at 3, kind as given at 8,
        // selection in bit 3 of byte 15, free position at 17.
        uint8_t record[kLibraryOldItemRecordSize] = {};
        record[0] = static_cast<uint8_t>(item.clipId);
        record[1] = static_cast<uint8_t>(item.clipId >> 8);
        // The full flag is taken out even if the caller left it set; the other flag bits pass
        // through.
        uint16_t flags = item.recordFlags & static_cast<uint16_t>(~kRecordFlagFull);
        record[2] = static_cast<uint8_t>(flags);
        record[3] = static_cast<uint8_t>(flags >> 8);
        record[8] = static_cast<uint8_t>(item.kind);
        record[9] = static_cast<uint8_t>(static_cast<uint16_t>(item.kind) >> 8);
        if (item.selected) record[15] |= 0x08;
        // Low byte first, with the cast making the shift work on the 16-bit pattern: a posX of -2
        // is 0xFFFE and is stored as FE FF.
        record[17] = static_cast<uint8_t>(item.posX);
        record[18] = static_cast<uint8_t>(static_cast<uint16_t>(item.posX) >> 8);
        record[19] = static_cast<uint8_t>(item.posY);
        record[20] = static_cast<uint8_t>(static_cast<uint16_t>(item.posY) >> 8);
        out.raw(record);
        return;
    }
    // The number in a reserved field's name is its offset: two 16-bit fields put reserved4 at byte
    // 4, and the window fields end at byte 42, where reserved42 starts. The stored... values are
    // written as given and are not derived from the item's comments, name or children.
    out.u16(item.clipId);
    out.u16(item.recordFlags);
    out.u32(item.reserved4);
    out.i16(item.kind);
    out.u32(item.reserved10);
    out.u32(item.storedComments);
    out.u8(item.selected);
    out.u8(item.folderView);
    out.i16(item.posX);
    out.i16(item.posY);
    out.u32(item.storedSubItems);
    out.u16(item.storedFolderWindow);
    out.u32(item.storedFolderName);
    out.i16(item.windowLeft);
    out.i16(item.windowTop);
    out.i16(item.windowWidth);
    out.i16(item.windowHeight);
    out.raw(item.reserved42);
}

// Clips (kind 0) and old records end after their comments; children set on such an item are not
// written.
bool HasFolderData(const LibraryItem& item) { return !item.oldRecord && item.kind != 0; }

// Iterative, so that a tree nested far deeper than the stack can still be written.
std::vector<uint8_t> ItemChunk(const std::vector<LibraryItem>& items) {
    ByteWriter out;
    // Each entry is a list and the index of its next item. A folder's whole subtree is written
    // before its next sibling: folder A holding B, followed by C, comes out as A, B, C.
    std::vector<std::pair<const std::vector<LibraryItem>*, size_t>> lists;
    out.u16(static_cast<uint16_t>(items.size()));
    lists.emplace_back(&items, 0);
    while (!lists.empty()) {
        auto& [list, next] = lists.back();
        if (next == list->size()) {
            lists.pop_back();
            continue;
        }
        // The index is advanced before the push below, which may move the stack's entries and
        // leave list and next dangling. The item itself lies in the caller's tree, so its
        // reference stays good.
        const LibraryItem& item = (*list)[next++];
        WriteItemRecord(out, item);
        WriteBlock(out, item.comments);
        if (HasFolderData(item)) {
            WriteBlock(out, item.folderName);
            out.u16(static_cast<uint16_t>(item.children.size()));
            lists.emplace_back(&item.children, 0);
        }
    }
    return out.take();
}

std::vector<uint8_t> PlacementChunk(const LibraryPlacement& p) {
    ByteWriter out;
    out.i16(p.left);
    out.i16(p.top);
    out.i16(p.width);
    out.i16(p.height);
    out.u8(p.state);
    out.u8(p.reserved);
    return out.take();
}

// Chunks are built whole before anything is laid out, because the directory needs each one's size
// and offset.
struct Chunk {
    TypeCode type;
    TypeCode identifier;
    std::vector<uint8_t> bytes;
};

}  // namespace

// The closing zero is part of the block, so empty text gives a block of one byte, not an absent
// one.
LibraryBlock TextBlock(std::string_view text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// Each part keeps its zero even when empty, so the parts keep their places: "a", "" and "b" give
// a, 0, 0, b, 0.
LibraryBlock CommentBlock(std::string_view first, std::string_view second, std::string_view third) {
    std::vector<uint8_t> bytes;
    for (std::string_view s : {first, second, third}) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        bytes.push_back(0);
    }
    return bytes;
}

// Four bytes of size, then eight of time, low byte first: a size of 258 begins 02 01 00 00.
FileStamp FileStampOf(uint32_t size, int64_t modificationTime) {
    FileStamp stamp{};
    for (int i = 0; i < 4; ++i) stamp[i] = static_cast<uint8_t>(size >> (8 * i));
    auto t = static_cast<uint64_t>(modificationTime);
    for (int i = 0; i < 8; ++i) stamp[4 + i] = static_cast<uint8_t>(t >> (8 * i));
    return stamp;
}

bool MakeFileStamp(const std::string& path, FileStamp* stamp) {
    struct stat st{};
    // Links are followed, and a directory or device counts as no file. On failure the caller's
    // stamp is left as it was.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    *stamp = FileStampOf(static_cast<uint32_t>(st.st_size), static_cast<int64_t>(st.st_mtime));
    return true;
}

void AddMediaFile(LibraryDescription& library, uint16_t fileId, const std::string& path, TypeCode type) {
    LibraryMediaFile file;
    file.fileId = fileId;
    file.path = path;
    file.type = type;
    // The result is not looked at: a path with no regular file is still added, with the stamp the
    // record started with.
    MakeFileStamp(path, &file.stamp);
    library.files.push_back(file);
}

void AddClipOfFile(LibraryDescription& library, uint16_t clipId, uint16_t fileId, int32_t in, int32_t out) {
    LibraryClip clip;
    clip.clipId = clipId;
    clip.fileId = fileId;
    clip.markers[0] = in;
    clip.markers[1] = out;
    library.clips.push_back(clip);
}

LibraryItem ClipItem(uint16_t clipId, LibraryBlock comments) {
    LibraryItem item;
    item.clipId = clipId;
    item.comments = std::move(comments);
    return item;
}

LibraryItem::~LibraryItem() {
    // The children are taken apart one level at a time, so that a tree of any
    // depth costs heap here, not stack.
    std::vector<LibraryItem> pending = std::move(children);
    while (!pending.empty()) {
        LibraryItem last = std::move(pending.back());
        pending.pop_back();
        // Moving the children into the heap list leaves last with emptied items only, so the
        // destructors run by clear and at the end of this pass find no subtree to descend into.
        for (LibraryItem& child : last.children) pending.push_back(std::move(child));
        last.children.clear();
    }
}

LibraryItem FolderItem(std::string_view name, std::vector<LibraryItem> children, LibraryBlock comments) {
    LibraryItem item;
    // A kind other than 0 is what makes ItemChunk write the name and the children.
    item.kind = 1;
    item.folderName = TextBlock(name);
    item.children = std::move(children);
    item.comments = std::move(comments);
    return item;
}

LibraryItem OldClipItem(uint16_t clipId, bool selected, int16_t posX, int16_t posY) {
    LibraryItem item;
    item.oldRecord = true;
    item.recordFlags = 0;
    item.clipId = clipId;
    item.selected = selected ? 1 : 0;
    item.posX = posX;
    item.posY = posY;
    return item;
}

std::vector<uint8_t> BuildLibraryFile(const LibraryDescription& library) {
    std::vector<Chunk> chunks;
    if (library.writeFileChunk) chunks.push_back({kChunkFILE, 0, FileChunk(library.files)});
    if (library.writeClipChunk) chunks.push_back({kChunkCLIP, 0, ClipChunk(library.clips)});
    if (library.writeItemChunk) chunks.push_back({kChunkPROJ, 0, ItemChunk(library.items)});
    if (library.viewSettings) {
        ByteWriter block;
        // The settings carry their own length inside the chunk, so the directory's size for it
        // also counts that length field.
        WriteBlock(block, library.viewSettings);
        chunks.push_back({kChunkPREF, library.windowType, block.take()});
    }
    if (library.placement) chunks.push_back({kChunkWHND, library.windowType, PlacementChunk(*library.placement)});
    for (const LibraryExtraChunk& extra : library.extraChunks) chunks.push_back({extra.type, extra.identifier, extra.bytes});

    // The directory grows only past its usual room: three chunks leave seven of the ten entries
    // zero, twelve chunks make room for twelve.
    int32_t room = std::max<int32_t>(kLibraryDirectoryRoom, static_cast<int32_t>(chunks.size()));
    ByteWriter out;
    out.u32(kLibraryMagic);
    out.i32(kLibraryVersion);
    out.i32(kLibraryDirectoryOffset);
    out.u32(0);
    out.i32(static_cast<int32_t>(chunks.size()));
    // The directory starts right after the header fields above. kLibraryDirectoryOffset is a
    // constant, so a field added to the header must be matched there.
    size_t entries = out.size();
    out.zeros(static_cast<size_t>(room) * kLibraryDirectoryEntrySize);
    for (size_t i = 0; i < chunks.size(); ++i) {
        size_t entry = entries + i * kLibraryDirectoryEntrySize;
        out.putU32At(entry, chunks[i].type);
        out.putU32At(entry + 4, chunks[i].identifier);
        // The offset is taken before the chunk's bytes are appended, so it names their first byte,
        // counted from the start of the file. Chunks follow one another without padding.
        out.putI32At(entry + 8, static_cast<int32_t>(out.size()));
        out.putI32At(entry + 12, static_cast<int32_t>(chunks[i].bytes.size()));
        out.raw(chunks[i].bytes);
    }
    return out.take();
}

// Opening empties a file already at the path, and a failed write leaves what was written so far.
// error may be null.
bool WriteBytesToFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = path + ": " + std::strerror(errno);
        return false;
    }
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Buffered bytes may reach the disk only on closing, so a full disk can show up first here;
    // the file is closed after a failed write too.
    if (std::fclose(f) != 0) ok = false;
    if (!ok && error) *error = path + ": the file could not be written";
    return ok;
}

bool WriteLibraryFile(const std::string& path, const LibraryDescription& library, std::string* error) {
    return WriteBytesToFile(path, BuildLibraryFile(library), error);
}

}  // namespace kv
