// Reading back what was read: media that stayed missing stay as offline
// clips (shown as missing, saved back as they were, online again once the
// file is found), and a save over a library that was read only in part says
// what it would lose before it loses anything.
#include "library_fixture.h"

#include "library_file/reader_limits.h"
#include "render/row_renderer.h"
#include "resources/control_ids.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace {

// The chunks of a library file by type (identifier ignored), as bytes.
std::map<uint32_t, std::vector<uint8_t>> ChunksOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        if (at + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    std::map<uint32_t, std::vector<uint8_t>> chunks;
    uint32_t directory = u32(8);
    uint32_t count = u32(directory + 4);
    for (uint32_t i = 0; i < count; ++i) {
        size_t entry = directory + 8 + 32 * i;
        uint32_t offset = u32(entry + 8);
        uint32_t length = u32(entry + 12);
        if (offset + length <= bytes.size())
            chunks[u32(entry)] = std::vector<uint8_t>(bytes.begin() + offset, bytes.begin() + offset + length);
    }
    return chunks;
}

// The CLIP chunk's records with the bytes a library does not carry masked:
// those the reader does not read (4 to 7, 56 to 63, 66 to 73) and the host's
// attribute bits 5 to 7.
std::vector<uint8_t> CarriedClipFields(std::vector<uint8_t> chunk) {
    for (size_t at = 2; at + kLibraryClipRecordSize <= chunk.size(); at += kLibraryClipRecordSize) {
        std::fill(chunk.begin() + at + 4, chunk.begin() + at + 8, 0);
        std::fill(chunk.begin() + at + 56, chunk.begin() + at + 64, 0);
        std::fill(chunk.begin() + at + 66, chunk.begin() + at + 74, 0);
        chunk[at + 65] &= 0x1F;
    }
    return chunk;
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ReadBackTest : public LibraryTest {
protected:
    // A library of a folder and three clips, already in the window's order,
    // ids in the order a save gives them: a sound and a picture that have
    // moved (under moved/), and a sound that is there. Every carried field
    // of the moved clips is set, their markers beyond any length.
    kv::LibraryDescription MovedMedia() {
        here_ = MakeWave(dir_.file("c_here.wav"));
        kv::LibraryDescription library = ClipsOf({moved_.file("a_take.wav"), moved_.file("b_shot.avi"), here_});
        library.files[1].type = kTypeAVIV;
        for (int i = 0; i < 2; ++i) {
            kv::LibraryMediaFile& file = library.files[i];
            for (size_t b = 0; b < file.stamp.size(); ++b) file.stamp[b] = static_cast<uint8_t>(0xA0 + i * 16 + b);
            kv::LibraryClip& clip = library.clips[i];
            clip.markers = {0, 900000, 120, -1, 5, 6, 7, 8, 9, 10, 11, 2000000};
            clip.attributeByte = static_cast<uint8_t>(0x5A + i);
            clip.attributeBits = 0x15;
            clip.clipNumber = static_cast<uint16_t>(3 + i);
            clip.clipWord = 0xBEEF;
            for (size_t b = 0; b < clip.settings.size(); ++b) clip.settings[b] = static_cast<uint8_t>(b * 7 + i);
            clip.speed = 150;
        }
        library.items[0].comments = kv::CommentBlock("first take", "keep", "");
        library.items[1].comments = kv::CommentBlock("", "wide", "dusk");
        library.items.insert(library.items.begin(),
                             kv::FolderItem("A", {kv::ClipItem(1, kv::CommentBlock("inside", "", ""))}));
        return library;
    }
    void MakeMovedMedia() {
        MakeWave(moved_.file("a_take.wav"));
        kv::AviSpec video;
        video.width = 80;
        video.height = 60;
        EXPECT_TRUE(kv::WriteAviFile(moved_.file("b_shot.avi"), video));
    }
    static bool Offline(ClipId clip) { return IsFileOffline(HostGetClipFile(clip)); }
    // The window's clips by name, first of each name.
    static std::map<std::string, ClipId> ClipsByName(HWND window) {
        std::map<std::string, ClipId> clips;
        for (const ListItem& r : Records(Items(window))) {
            if (!IsClip(r)) continue;
            char name[kNameBufferSize] = {};
            uint8_t flag = 0;
            GetItemName(&r, name, &flag);
            clips.emplace(name, r.clipId);
        }
        return clips;
    }
    static int16_t Save(HWND window) {
        return HostSendHandlerMessage(kTypeHIDE, kMsgSave, 0, Instance(window)->fileRef, window, 0);
    }
    static int16_t SaveAs(HWND window, const std::string& path) {
        w16::ScriptDialog(kSaveDialog, {w16::SetTextAction(kv::kDialogPathField, path), w16::PressAction(IDOK)});
        return HostSendHandlerMessage(kTypeHIDE, kMsgSaveAs, 0, Instance(window)->fileRef, window, 0);
    }
    static void AnswerAlert(int button) {
        w16::ScriptDialog(kv::kAlertDialog + 1, {w16::PressAction(button)});
    }
    static std::vector<kv::JournalEntry> AlertsOf(int16_t list, int16_t index) {
        std::vector<kv::JournalEntry> found;
        for (const kv::JournalEntry& e : Alerts())
            if (e.code == list && e.p[0] == index) found.push_back(e);
        return found;
    }

    TempDir moved_;  // where the moved media are found again
    std::string here_;
};

TEST_F(ReadBackTest, MovedMediaStayAsOfflineClipsWithEveryField) {
    std::string path = WriteLibrary(MovedMedia());
    CancelLocate();
    CancelLocate();
    HWND window = Open(path);
    EXPECT_EQ(Tree(Items(window)), (std::vector<std::string>{"[A]", "  a_take", "a_take", "b_shot", "c_here"}));
    std::map<std::string, ClipId> clips = ClipsByName(window);
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_TRUE(Offline(clips["a_take"]));
    EXPECT_TRUE(Offline(clips["b_shot"]));
    EXPECT_FALSE(Offline(clips["c_here"]));
    const HostClipRecord* take = HostGetClipRecord(clips["a_take"]);
    ASSERT_NE(take, nullptr);
    EXPECT_EQ(take->markers[1], 900000) << "no length to cut the markers to";
    EXPECT_EQ(take->markers[11], 2000000);
    EXPECT_EQ(take->speed, 150);
    EXPECT_EQ(take->clipNumber, 3);
    EXPECT_EQ(+take->attributeByte, 0x5A);
    std::vector<ListItem> records = Records(Items(window));
    EXPECT_EQ(BytesOf(records[1].comments), std::string("inside\0\0\0", 9));
    EXPECT_EQ(BytesOf(records[2].comments), std::string("first take\0keep\0\0", 17));
    EXPECT_TRUE(Alerts().empty());
    EXPECT_TRUE(kv::JournalMessages(kTypeHIDE, kMsgReadingIncomplete).empty()) << "nothing was left out";

    // Saved back over the same file: every carried byte as the library had it.
    ASSERT_EQ(Save(window), 1);
    EXPECT_TRUE(Alerts().empty()) << "nothing would be lost, so nothing is asked";
    std::map<uint32_t, std::vector<uint8_t>> before = ChunksOf(WriteLibrary(MovedMedia(), "original.lib"));
    std::map<uint32_t, std::vector<uint8_t>> after = ChunksOf(path);
    EXPECT_EQ(after[kChunkFILE], before[kChunkFILE]) << "paths, types and stamps";
    EXPECT_EQ(CarriedClipFields(after[kChunkCLIP]), CarriedClipFields(before[kChunkCLIP]));
    EXPECT_EQ(after[kChunkPROJ], before[kChunkPROJ]) << "entries and comments";
    HostCloseWindow(window);
    EXPECT_EQ(kv::LeakReport(baseline_), "");
}

TEST_F(ReadBackTest, AnOfflineClipShowsTheGreyBoxAndSaysItsFileIsMissing) {
    kv::LibraryDescription library = MovedMedia();
    library.items.erase(library.items.begin());  // rows: a_take, b_shot, c_here
    CancelLocate();
    CancelLocate();
    HWND window = Open(WriteLibrary(library));
    w16::EnableDrawJournal(true);
    w16::ClearDrawJournal();
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    w16::PumpMessages();
    int missing = 0;
    for (const std::string& line : w16::DrawJournal()) missing += line.find("File missing") != std::string::npos;
    w16::EnableDrawJournal(false);
    EXPECT_EQ(missing, 2) << "each offline row says so in its information cell";

    HWND listBox = GetDlgItem(window, kListBoxId);
    RECT row{};
    SendMessage(listBox, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
    POINT inPicture{static_cast<int16_t>(row.left + Instance(window)->thumbWidth / 2), static_cast<int16_t>(row.top + 2)};
    ClientToScreen(listBox, &inPicture);
    EXPECT_EQ(w16::ScreenPixel(inPicture.x, inPicture.y), RGB(192, 192, 192)) << "the picture's grey box";
    w16::SaveWindowPng(window, "/tmp/readback_offline.png");
    HostCloseWindow(window);
}

TEST_F(ReadBackTest, RelinkAndReopeningBringOfflineClipsOnline) {
    std::string path = WriteLibrary(MovedMedia());
    CancelLocate();
    CancelLocate();
    HWND window = Open(path);
    std::map<std::string, ClipId> clips = ClipsByName(window);
    ASSERT_TRUE(Offline(clips["b_shot"]));

    // Relink: the first moved file is located, the second is found beside it.
    MakeMovedMedia();
    w16::ScriptDialog(kv::kAlertDialog + 1, {w16::PressAction(IDOK)});
    AnswerLocate(moved_.file("a_take.wav"));
    CancelLocate();  // c_here is where it was: left as it is
    HostSelectWindow(window);
    kv::RunMenuCommand(kCmdRelinkFiles);
    EXPECT_FALSE(Offline(clips["a_take"]));
    EXPECT_FALSE(Offline(clips["b_shot"]));
    const HostClipRecord* shot = HostGetClipRecord(clips["b_shot"]);
    ASSERT_NE(shot, nullptr);
    EXPECT_GT(shot->length, 0) << "the clip has its media's length";
    EXPECT_EQ(shot->flags & kClipHasVideo, kClipHasVideo);
    EXPECT_EQ(shot->markers[2], 120) << "the markers stay";
    HostCloseWindow(window);

    // With the media back where the library says, a later open finds them.
    w16::ClearDialogRuns();
    window = Open(path);
    EXPECT_EQ(LocateDialogRuns(), 0);
    clips = ClipsByName(window);
    EXPECT_FALSE(Offline(clips["a_take"]));
    EXPECT_FALSE(Offline(clips["b_shot"]));
    HostCloseWindow(window);
}

// A library read only in part, each way a reading leaves something out: Save
// over it says what would be lost and offers Save As; Cancel keeps the file.
TEST_F(ReadBackTest, SavingOverALibraryReadInPartAsksFirst) {
    struct Case {
        const char* name;
        std::function<std::string()> make;  // the library's path
        const char* named;                               // in the alert's text
    };
    const std::vector<Case> cases = {
        {"files the host could not take",
         [this] {
             std::string path = WriteLibrary(ClipsOf({"f1.col", "f2.col", "f3.col", "f4.col", "f5.col"}, kTypeCOLR),
                                               "capacity.lib");
             kv::SetCapacityLeft(8);
             return path;
         },
         "3 entries and the clips of 3 media files"},
        {"a damaged file",
         [this] {
             std::string path = WriteLibrary(ClipsOf({"f1.col", "f2.col", "f3.col"}, kTypeCOLR), "damaged.lib");
             std::filesystem::resize_file(path, std::filesystem::file_size(path) - 70);
             return path;
         },
         "everything after a damaged part"},
        {"not a library",
         [this] { return WriteBytes(std::vector<uint8_t>(100, 'x'), "notes.lib"); },
         "all of it, as it is not a library file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = c.make();
        HWND window = Open(path);
        kv::SetCapacityLeft(4096);
        std::string before = FileBytes(path);
        ASSERT_EQ(kv::JournalMessages(kTypeHIDE, kMsgReadingIncomplete).size(), 1u);
        kv::ClearJournal();

        AnswerAlert(IDCANCEL);
        EXPECT_EQ(Save(window), 0) << "nothing saved";
        std::vector<kv::JournalEntry> asked = AlertsOf(kSaveAlertStrings, kSaveLosesUnread);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_NE(asked[0].text.find(c.named), std::string::npos) << asked[0].text;
        EXPECT_NE(asked[0].text.find(path), std::string::npos) << "names the file: " << asked[0].text;
        EXPECT_EQ(FileBytes(path), before) << "the file keeps what was not read";
        HostCloseWindow(window);
        kv::ClearJournal();
    }
}

// OK goes on as Save As: the window goes to the new file, the old one stays
// whole; the new file holds all the window has, so it is saved without a
// question; Save As back onto the old file asks before it replaces it.
TEST_F(ReadBackTest, SaveAsIsTheWayOutAndReplacingIsAskedFor) {
    std::string path = WriteLibrary(ClipsOf({"f1.col", "f2.col", "f3.col", "f4.col", "f5.col"}, kTypeCOLR));
    kv::SetCapacityLeft(8);
    HWND window = Open(path);
    kv::SetCapacityLeft(4096);
    std::string before = FileBytes(path);
    kv::ClearJournal();

    std::string other = dir_.file("kept.lib");
    AnswerAlert(IDOK);
    w16::ScriptDialog(kSaveDialog, {w16::SetTextAction(kv::kDialogPathField, other), w16::PressAction(IDOK)});
    EXPECT_EQ(Save(window), 1);
    EXPECT_EQ(AlertsOf(kSaveAlertStrings, kSaveLosesUnread).size(), 1u);
    EXPECT_EQ(FileBytes(path), before);
    ASSERT_TRUE(std::filesystem::exists(other));

    kv::ClearJournal();
    EXPECT_EQ(Save(window), 1) << "the new file holds everything the window has";
    EXPECT_TRUE(Alerts().empty());

    AnswerAlert(IDCANCEL);
    EXPECT_EQ(SaveAs(window, path), 0);
    EXPECT_EQ(AlertsOf(kSaveAlertStrings, kReplaceLosesUnread).size(), 1u);
    EXPECT_EQ(FileBytes(path), before);

    kv::ClearJournal();
    AnswerAlert(IDOK);
    EXPECT_EQ(SaveAs(window, path), 1) << "replaced, as the user said";
    EXPECT_NE(FileBytes(path), before);
    kv::ClearJournal();
    EXPECT_EQ(Save(window), 1) << "the file no longer holds a part the window lacks";
    EXPECT_TRUE(Alerts().empty());
    HostCloseWindow(window);
}

// A media path the host cannot hold (260 bytes or more, as stored or once an old library's Windows-1252 text is
// decoded) is never cut: its clips are left out with an alert naming the file, and a save over the library asks
// before it would drop them. A path of 259 bytes is kept whole, offline.
TEST_F(ReadBackTest, AMediaPathTooLongForTheHostIsRefusedNeverCut) {
    // A path of exactly bytes bytes under /nowhere/, ending in name.
    auto pathOf = [](size_t bytes, const std::string& name) {
        const std::string start = "/nowhere/";
        return start + std::string(bytes - start.size() - name.size() - 1, 'd') + "/" + name;
    };
    struct Case {
        const char* name;
        std::string path;  // as stored
        bool kept;
    };
    const std::string accents(200, '\xE9');  // Windows-1252: 400 bytes once decoded
    const Case cases[] = {
        {"259 bytes", pathOf(259, "edge_take.wav"), true},
        {"260 bytes", pathOf(260, "long_take.wav"), false},
        {"3000 bytes", pathOf(3000, "far_take.wav"), false},
        {"200 Windows-1252 accents", "/nowhere/" + accents + "/old_take.wav", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.path.size() >= 200);
        std::string path = WriteLibrary(ClipsOf({c.path, here_ = MakeWave(dir_.file("c_here.wav"))}), "long.lib");
        const std::string before = FileBytes(path);
        if (c.kept) CancelLocate();
        kv::ClearJournal();
        w16::ClearDialogRuns();
        HWND window = Open(path);
        std::map<std::string, ClipId> clips = ClipsByName(window);
        EXPECT_EQ(LocateDialogRuns(), c.kept ? 1 : 0) << "a refused path is looked for nowhere";
        std::vector<kv::JournalEntry> refused = AlertsOf(kAlertStrings, kAlertPathTooLong);
        if (c.kept) {
            EXPECT_TRUE(refused.empty());
            ASSERT_EQ(clips.size(), 2u);
            EXPECT_TRUE(Offline(clips["edge_take"]));
            EXPECT_EQ(FilePathOf(clips["edge_take"]), c.path);
            HostSetFileModified(Instance(window)->fileRef, 1);
            EXPECT_EQ(Save(window), 1);
            HostCloseWindow(window);
            EXPECT_NE(FileBytes(path).find(c.path), std::string::npos) << "saved whole";
            continue;
        }
        ASSERT_EQ(refused.size(), 1u);
        const std::string name = c.path.substr(c.path.rfind('/') + 1);
        EXPECT_NE(refused[0].text.find(name), std::string::npos) << "names the file: " << refused[0].text;
        EXPECT_NE(refused[0].text.find("/nowhere/"), std::string::npos) << refused[0].text;
        EXPECT_EQ(clips.size(), 1u) << "no clip under a cut path";
        EXPECT_EQ(clips.count("c_here"), 1u);
        ASSERT_EQ(kv::JournalMessages(kTypeHIDE, kMsgReadingIncomplete).size(), 1u);
        kv::ClearJournal();
        HostSetFileModified(Instance(window)->fileRef, 1);
        AnswerAlert(IDCANCEL);
        EXPECT_EQ(Save(window), 0);
        std::vector<kv::JournalEntry> asked = AlertsOf(kSaveAlertStrings, kSaveLosesUnread);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_NE(asked[0].text.find("the clips of one media file"), std::string::npos) << asked[0].text;
        EXPECT_EQ(FileBytes(path), before) << "the file keeps the path whole";
        HostCloseWindow(window);
    }
}

}  // namespace
