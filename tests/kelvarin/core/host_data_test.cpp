// The host's texts, tables, globals and input polling as the module reads them.
#include "support/host_fixture.h"

#include <kelvarin/host.h>
#include <win16/headless.h>

#include <cstring>
#include <string>

namespace {

// Reads back the data a module gets from the host: texts by list and index, name helpers, the
// tables behind the global block, key translation and polled input. Most checks run a small table
// of inputs against expected results. The global block test follows handles to packed byte tables,
// copies entries out and compares them with the lookup functions. The input test depends on its
// order, because queued steps are used up as they are polled.
class HostDataTest : public HostTest {};

TEST_F(HostDataTest, StringListsGiveTheModulesTexts) {
    struct Case {
        int16_t list, index;
        const char* text;
    };
    // The last two rows ask for an index and a list that do not exist, and both must give an empty
    // string.
    const Case cases[] = {
        {kTitlePrefixStrings, kTitlePrefixProject, "Project: "},
        {kTitlePrefixStrings, kTitlePrefixLibrary, "Library: "},
        {kTitlePrefixStrings, kTitlePrefixFolder, "Folder: "},
        {kTextStrings, 11, " ("},
        {kTextStrings, 12, ")"},
        {kTextStrings, kUntitledName, "Untitled"},
        {kTextStrings, 27, " item"},
        {kTextStrings, 28, "s"},
        {kAudioStrings, kAudioStereoText, "stereo"},
        {kExtensionStrings, kSavingListing, ".txt"},
        {kHeaderStrings, 1, "Name"},
        {kHeaderStrings, 9, "s"},
        {kTextStrings, 999, ""},
        {7777, 1, ""},
    };
    for (const Case& c : cases) {
        char buffer[256];
        // Filling the buffer with 'x' leaves no terminator in it, so a call that writes nothing
        // cannot pass, not even for the rows that expect an empty text.
        std::memset(buffer, 'x', sizeof buffer);
        HostGetIndString(buffer, c.list, c.index);
        EXPECT_STREQ(buffer, c.text) << c.list << "/" << c.index;
    }
    char second[18];
    HostGetIndString(second, kTextStrings, 15);
    EXPECT_LT(std::strlen(second), sizeof second) << "the project window's second title fits its buffer";
}

TEST_F(HostDataTest, NamesAreComparedCleanedAndShownAsTheHostDoes) {
    // A display name keeps the case its file has: Linux names are not DOS names.
    char name[64] = "beach walk";
    // Source and destination are the same buffer, so the copy has to work in place.
    HostCopyDisplayName(name, name);
    EXPECT_STREQ(name, "beach walk");
    char to[64];
    HostCopyDisplayName("\xe6\x97\xa5\xe6\x9c\xac", to);
    EXPECT_STREQ(to, "\xe6\x97\xa5\xe6\x9c\xac") << "a CJK name keeps its bytes";
    EXPECT_TRUE(HostTextEqual("Beach", "bEACH"));
    // These bytes are not valid UTF-8. In Latin-1 C9 and E9 are the upper and lower case of one
    // letter, so case is folded for single-byte text as well as for the UTF-8 pairs below.
    EXPECT_TRUE(HostTextEqual("\xc9t\xe9", "\xe9T\xc9"));
    EXPECT_TRUE(HostTextEqual("CAF\xc3\x89", "caf\xc3\xa9")) << "UTF-8 case pairs";
    EXPECT_TRUE(HostTextEqual("\xce\xa3\xce\x9f\xce\xa6", "\xcf\x83\xce\xbf\xcf\x86")) << "Greek";
    EXPECT_FALSE(HostTextEqual("Beach", "Beach2"));

    struct Case {
        const char* in;
        int16_t max;
        const char* out;
    };
    // Control characters are dropped, not turned into spaces. The last row shows the order:
    // cutting "ab  cd" to 3 leaves "ab " and the space at the end is trimmed afterwards, giving
    // "ab".
    const Case cases[] = {{"  name  ", 31, "name"}, {"a\tb\nc", 31, "abc"}, {"abcdef", 3, "abc"},
                          {"   ", 31, ""},          {"ab  cd", 3, "ab"}};
    for (const Case& c : cases) {
        char text[64];
        std::strcpy(text, c.in);
        HostCleanText(text, c.max);
        EXPECT_STREQ(text, c.out) << c.in;
    }
    char number[16];
    HostNumToString(-1234, number);
    EXPECT_STREQ(number, "-1234");
}

TEST_F(HostDataTest, TheTablesOfTheGlobalBlock) {
    HostGlobals* g = HostGetGlobals();
    EXPECT_EQ(g->frameWindow, HostGetFrameWindow());
    EXPECT_EQ(g->hostInstance, HostGetInstance());
    EXPECT_EQ(g->projectFrameRate, 30);
    EXPECT_GT(g->headerTextHeight, 0);
    EXPECT_TRUE(IsWindow(g->clipWindow));
    EXPECT_EQ(int{g->defaultDurationCount}, 150);  // at the odd offset 85: read by value
    EXPECT_NE(g->defaultMediaDirectory[0], '\0');
    EXPECT_EQ(GetWindowWord(HostGetFrameWindow(), GWW_HINSTANCE), HostGetInstance());

    const auto* types = static_cast<const uint8_t*>(HostHandlePtr(g->fileTypeTable));
    // The table opens with the index of its last entry, not a count, so the loop includes that
    // index: a value of 2 would mean three entries.
    uint16_t last;
    std::memcpy(&last, types, 2);
    std::string importable;
    for (int i = 0; i <= last; ++i) {
        HostFileTypeEntry e;
        // Entries are 14 bytes each after the 2-byte head, so entry 1 starts at offset 16 and
        // entry 2 at 30. Copying the bytes out avoids reading fields at unaligned addresses.
        std::memcpy(&e, types + 2 + i * 14, 14);
        char key[16];
        HostGetTypeKey(e.type, key);
        // Bit 0x4000 marks a type as importable and the low ten bits hold its media kinds.
        if (e.classBits & 0x4000) {
            importable += std::string(key) + " ";
            EXPECT_NE(e.classBits & 0x3FF, 0) << key << ": every importable type is a media kind";
        }
        EXPECT_EQ(HostGetTypeClass(e.type), e.classBits);
    }
    // The keys are joined in table order with a space after each, so moving, adding or removing an
    // importable type changes this string.
    EXPECT_EQ(importable, "AVIV WAVE DIBF MPG4 MOOV MKVV WEBM MPTS MPGS FLVV ASFF MXFF OGGF MP3A AACA FLAC AIFF PNGF "
                          "JPEG TIFF ");
    for (TypeCode media : {kTypeAVIV, kTypeWAVE, kTypeDIBF, kTypeCOLR, kTypeLAYR, kTypePSFX})
        EXPECT_NE(HostGetTypeClass(media) & 0x3FF, 0) << "every media type has a class bit in 0 to 9";
    // 0x43FF joins the importable bit and the ten media bits, so documents must have none of them.
    for (TypeCode document : {kTypePROJ, kTypeLIBR, kTypeTEXT}) EXPECT_EQ(HostGetTypeClass(document) & 0x43FF, 0);

    const auto* names = static_cast<const uint8_t*>(HostHandlePtr(g->formatNameTable));
    uint16_t count;
    std::memcpy(&count, names, 2);
    // Here the head is a true count: 10 names of 27 bytes would make a block of 272 bytes.
    EXPECT_EQ(HostGetHandleSize(g->formatNameTable), 2 + count * 27);
    EXPECT_EQ(kv::TakeCensus().handles, 0) << "the host's tables are not the module's blocks";

    Handle text = HostGetNamedText(kTypeSTRN, "WAVE");
    ASSERT_NE(text, 0u);
    EXPECT_STREQ(static_cast<const char*>(HostHandlePtr(text)), "Sound");
    // The text comes in a block that the caller disposes of. An unknown name gives 0, which leaves
    // nothing to free.
    HostDisposeHandle(text);
    EXPECT_EQ(HostGetNamedText(kTypeSTRN, "NONE"), 0u);
}

TEST_F(HostDataTest, TheKeyTableAndTheTimeBase) {
    EXPECT_EQ(HostTranslateKey(VK_ADD, kListKeyTable), kCmdBiggerPictures);
    EXPECT_EQ(HostTranslateKey(VK_SUBTRACT, kListKeyTable), kCmdSmallerPictures);
    // 0xBB and 0xBD are the plus and minus keys of the main keyboard, and they act like those of
    // the number pad.
    EXPECT_EQ(HostTranslateKey(0xBB, kListKeyTable), kCmdBiggerPictures);
    EXPECT_EQ(HostTranslateKey(0xBD, kListKeyTable), kCmdSmallerPictures);
    // An unassigned key and an unknown table both give -1.
    EXPECT_EQ(HostTranslateKey(VK_INSERT, kListKeyTable), -1);
    EXPECT_EQ(HostTranslateKey(VK_ADD, kListKeyTable + 1), -1);
    EXPECT_EQ(HostTimeBaseValue(25), 2500);
}

TEST_F(HostDataTest, InputPollingReadsTheScript) {
    POINT start{100, 100};
    struct Near {
        int16_t x, y;
        bool near;
    };
    // A distance of 4 on either axis is still near and 5 is not: (104, 96) passes, while (100, 95)
    // fails on y alone.
    for (const Near& n : {Near{100, 100, true}, Near{104, 96, true}, Near{105, 100, false}, Near{100, 95, false}})
        EXPECT_EQ(HostNearPoint(POINT{n.x, n.y}, start) != 0, n.near) << n.x << "," << n.y;

    // Each call takes one step: the press and the move report the button down, and the release
    // reports it up.
    w16::QueueInput({w16::Press(50, 60), w16::MoveTo(55, 60), w16::Release(55, 60)});
    EXPECT_NE(HostMouseStillDown(), 0);
    EXPECT_NE(HostMouseStillDown(), 0);
    EXPECT_EQ(HostMouseStillDown(), 0);
    EXPECT_EQ(HostMouseStillDown(), 0) << "the script ran dry";

    EXPECT_EQ(HostAbortRequested(), 0);
    w16::QueueInput({w16::KeyDownStep(VK_CONTROL)});
    w16::PumpMessages();
    EXPECT_NE(HostKeyDown(VK_CONTROL), 0);
    // Three steps need three polls: the first lets go of Control, the other two press and release
    // Escape. Escape is up again by the time of the abort check, so the press has to be remembered
    // until it is asked for, and asking clears it.
    w16::QueueInput({w16::KeyUpStep(VK_CONTROL), w16::KeyDownStep(VK_ESCAPE), w16::KeyUpStep(VK_ESCAPE)});
    w16::PollInput();
    EXPECT_EQ(HostKeyDown(VK_CONTROL), 0);
    w16::PollInput();
    w16::PollInput();
    EXPECT_NE(HostAbortRequested(), 0);
    EXPECT_EQ(HostAbortRequested(), 0) << "once per press";
}

}  // namespace
