/*
 * Draws the cell that describes one clip: its name and number, format and speed, duration, frame
 * size, sound and two marks. DrawClipInfoCell collects the data from the host, draws the marks,
 * clears what lies between the fields and then calls one function for each text field. Each field
 * asks the host layout for its rectangle and draws nothing when that is empty, so the layout
 * decides what appears. Erasing is done only on a screen DC.
 */
#include "render/info_cell.h"

#include "base/bounded_text.h"
#include "base/host_library.h"

#include <cstring>

namespace {

constexpr int16_t kFieldName = 1;
constexpr int16_t kFieldFormat = 2;
constexpr int16_t kFieldDuration = 3;
constexpr int16_t kFieldVideo = 4;
constexpr int16_t kFieldAudio = 5;
constexpr int16_t kFieldFirstMark = 6;
constexpr int16_t kFieldSecondMark = 7;
// Must stay equal to the highest field number. EraseUncoveredCell counts up to it, and a field
// beyond it would be erased as if it were background.
constexpr int16_t kFieldCount = 7;

constexpr int16_t kFirstMarkPicture = 31;
constexpr int16_t kSecondMarkPicture = 32;
constexpr int16_t kNumberOpen = 11;
constexpr int16_t kNumberClose = 12;
constexpr int16_t kFileMissing = 73;
constexpr int kFieldTextSize = 128;

// False means that the layout gives this field no area; the callers then skip it.
bool FieldRect(int16_t layout, int16_t field, POINT origin, RECT* rect) {
    HostGetLayoutFieldRect(layout, field, rect, origin);
    return !HostIsRectEmpty(rect);
}

// The font and, on the display, the text background every field draws with;
// both are given back when the field is done.
class FieldDrawing {
public:
    // The text background is changed only on a screen DC, and screen_ remembers this so that the
    // destructor restores only what was set.
    explicit FieldDrawing(HDC dc) : dc_(dc), screen_(HostIsScreenDC(dc) != FALSE) {
        font_ = SelectObject(dc, HostGetFont(kFontNormal));
        if (screen_) background_ = SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    }
    ~FieldDrawing() {
        if (screen_) SetBkColor(dc_, background_);
        SelectObject(dc_, font_);
    }
    // A copy would put the old font and background back a second time, possibly in the middle of
    // another field.
    FieldDrawing(const FieldDrawing&) = delete;
    FieldDrawing& operator=(const FieldDrawing&) = delete;
    bool screen() const { return screen_; }

private:
    HDC dc_;
    bool screen_;
    HGDIOBJ font_ = 0;
    COLORREF background_ = 0;
};

// Clears a field the clip has nothing for, so that what an earlier clip showed there does not
// remain.
void EraseField(HDC dc, int16_t layout, int16_t field, POINT origin) {
    RECT r;
    if (FieldRect(layout, field, origin, &r)) HostEraseRect(dc, &r);
}

// The part of the cell that no field covers, erased on the display.
void EraseUncoveredCell(HDC dc, const RECT& cell, int16_t layout, POINT origin) {
    // Starts empty and grows by one rectangle per field; the cell minus this union is what gets
    // erased. In a cell from 0 to 100 with fields at 0 to 40 and 60 to 100, only 40 to 60 is
    // cleared.
    HRGN fields = CreateRectRgn(0, 0, 0, 0);
    HRGN rest = CreateRectRgnIndirect(&cell);
    if (fields && rest) {
        for (int16_t field = 1; field <= kFieldCount; ++field) {
            RECT r;
            if (!FieldRect(layout, field, origin, &r)) continue;
            HRGN one = CreateRectRgnIndirect(&r);
            CombineRgn(fields, fields, one, RGN_OR);
            DeleteObject(one);
        }
        CombineRgn(rest, rest, fields, RGN_DIFF);
        HostEraseRgn(dc, rest);
    }
    if (fields) DeleteObject(fields);
    if (rest) DeleteObject(rest);
}

}  // namespace

// Looks the code up in the host's table: a two-byte count, low byte first, then the entries. The
// first matching entry wins, so their order matters. Without a match out is an empty text; it must
// have room for a whole entry name.
void FormatName(TypeCode formatCode, char* out) {
    out[0] = 0;
    Handle table = HostGetGlobals()->formatNameTable;
    int32_t size = HostGetHandleSize(table);
    if (!table || size < 2) return;
    int32_t classBits = static_cast<int16_t>(HostGetTypeClass(formatCode));
    LockedBlock<uint8_t> bytes(table);
    uint16_t count = static_cast<uint16_t>(bytes.get()[0] | (bytes.get()[1] << 8));
    int32_t fit = (size - 2) / static_cast<int32_t>(sizeof(HostFormatNameEntry));
    // The count is cut to the entries the block really has room for, so a count of 5 in a block
    // with three entries reads three.
    if (count > fit) count = static_cast<uint16_t>(fit);
    for (uint16_t i = 0; i < count; ++i) {
        HostFormatNameEntry entry;
        // Entries start two bytes into the block, so each is copied out rather than read in place,
        // where it might not be aligned.
        std::memcpy(&entry, bytes.get() + 2 + i * sizeof entry, sizeof entry);
        // A class entry matches when it shares at least one bit with the code's class; other
        // entries need exactly the same code.
        bool match = entry.classEntry != 0 ? (entry.key & static_cast<uint32_t>(classBits)) != 0 : entry.key == formatCode;
        if (match) {
            std::memcpy(out, entry.name, sizeof entry.name);
            out[sizeof entry.name - 1] = 0;
            return;
        }
    }
}

// The number, between its opening and closing texts, takes the right end of the field, and the
// name is shortened to fit what is left. Number 0 means no number, and the name gets nearly the
// full width.
void DrawNameField(HDC dc, POINT origin, int32_t number, const char* text, int16_t layout, bool emphasis) {
    RECT r;
    if (!FieldRect(layout, kFieldName, origin, &r)) return;

    char open[256];
    char close[256];
    HostGetIndString(open, kTextStrings, kNumberOpen);
    HostGetIndString(close, kTextStrings, kNumberClose);
    char digits[16];
    HostNumToString(number, digits);
    char suffix[kFieldTextSize];
    JoinText(suffix, sizeof suffix, {open, digits, close});

    FieldDrawing drawing(dc);
    r.right = static_cast<int16_t>(r.right - 3);
    int nameRight;
    if (number != 0) {
        HostDrawTextJustified(dc, suffix, static_cast<int16_t>(std::strlen(suffix)), &r, -1);
        // Measured while the normal font is still selected, the one the number was drawn in. With
        // the field from 10 to 200, the right edge is now 197; a number 30 wide gives 165, the
        // name then ends at 162 and is fitted to 151.
        nameRight = r.right - HostTextWidth(dc, suffix) - 2;
    } else {
        nameRight = r.right - 2;
    }

    // The font returned here can be ignored: drawing already holds the one from before the field
    // and puts that back at the end.
    SelectObject(dc, HostGetFont(emphasis ? kFontNameEmphasised : kFontName));
    r.right = static_cast<int16_t>(nameRight - 3);
    char fitted[kFieldTextSize];
    HostFitText(dc, text, fitted, static_cast<int16_t>(r.right - r.left - 1));
    fitted[kFieldTextSize - 1] = 0;
    HostDrawTextJustified(dc, fitted, static_cast<int16_t>(std::strlen(fitted)), &r, 0);
}

void DrawFormatField(HDC dc, POINT origin, TypeCode formatCode, ClipId clip, int16_t layout) {
    RECT r;
    if (!FieldRect(layout, kFieldFormat, origin, &r)) return;
    char name[sizeof(HostFormatNameEntry::name)];
    FormatName(formatCode, name);
    int32_t speed = HostGetClipSpeed(clip);
    // A reversed clip gets a negative speed, so one at 100 becomes -100, differs from the plain
    // case below and has its speed shown.
    if (HostIsClipReversed(clip)) speed = -speed;
    FieldDrawing drawing(dc);
    HostDrawFormattedText(dc, speed == 100 ? kFormatName : kFormatNameAndSpeed, &r, 0, 0,
                          reinterpret_cast<intptr_t>(name), speed);
}

// The format field of an offline clip: its media file is missing.
static void DrawMissingField(HDC dc, POINT origin, int16_t layout) {
    RECT r;
    if (!FieldRect(layout, kFieldFormat, origin, &r)) return;
    char text[256];
    HostGetIndString(text, kTextStrings, kFileMissing);
    FieldDrawing drawing(dc);
    // Cleared first so that no rest of an earlier format text stays beside the message.
    if (drawing.screen()) HostEraseRect(dc, &r);
    HostDrawTextInRect(dc, text, static_cast<int16_t>(std::strlen(text)), &r, 0);
}

// Does no conversion: the duration must already be counted at the frame rate the caller wants.
void DrawDurationField(HDC dc, POINT origin, int32_t duration, int16_t timeFormat, int16_t layout) {
    RECT r;
    if (!FieldRect(layout, kFieldDuration, origin, &r)) return;
    FieldDrawing drawing(dc);
    HostDrawFormattedText(dc, kFormatDuration, &r, 0, timeFormat, duration);
}

void DrawVideoField(HDC dc, POINT origin, int32_t width, int32_t height, int16_t depth, int16_t layout) {
    RECT r;
    if (!FieldRect(layout, kFieldVideo, origin, &r)) return;
    FieldDrawing drawing(dc);
    // Only a depth of exactly 32 has a text of its own; every other value, 0 included, gets the
    // common one.
    HostDrawFormattedText(dc, depth == 32 ? kFormatFrameSize32 : kFormatFrameSize, &r, 0, 0, width, height);
}

void DrawAudioField(HDC dc, POINT origin, const MediaInfo& media, int16_t layout) {
    RECT r;
    if (!FieldRect(layout, kFieldAudio, origin, &r)) return;
    // The rate is 16.16 fixed point, and 65536000 is 65536 times 1000, so this gives whole
    // kilohertz, rounded down: 44100 Hz becomes 44 and 22050 Hz becomes 22.
    int32_t kiloHertz = static_cast<int32_t>(media.sampleRate / 65536000u);
    int32_t bits = (media.audioFlags & kAudio16Bit) ? 16 : 8;
    // Holds the constant of a text, not a number of channels.
    int32_t channels = (media.audioFlags & kAudioStereo) ? kAudioStereoText : kAudioMonoText;
    FieldDrawing drawing(dc);
    HostDrawFormattedText(dc, kFormatAudio, &r, 0, kAudioStrings, kiloHertz, bits, channels);
}

// Draws nothing at all when the clip has no record. With notLibrary false the marks are left out,
// and on the display their places are cleared.
void DrawClipInfoCell(HDC dc, const RECT& cell, ClipId clip, int16_t frameRate, int16_t timeFormat,
                      int16_t layoutIndex, bool notLibrary) {
    const HostClipRecord* record = HostGetClipRecord(clip);
    if (!record) return;
    // Both values are copied at once, so the record pointer is not used again after the host calls
    // that follow.
    uint16_t clipNumber = record->clipNumber;
    FileRef file = record->fileRef;
    MediaInfo media{};
    HostGetMediaInfo(file, &media, 0);
    Handle info = HostGetFileInfo(file);
    TypeCode mediaFormat = 0;
    uint16_t mediaFlags = 0;
    uint16_t colourDepth = 0;
    // Without file info the format, flags and depth stay 0, so the video and audio fields are
    // treated as absent. The lock lasts only for this copying and is gone before any drawing.
    if (info) {
        LockedBlock<HostFileInfo> fileInfo(info);
        mediaFormat = fileInfo->mediaFormat;
        mediaFlags = fileInfo->mediaFlags;
        colourDepth = fileInfo->colourDepth;
    }

    int16_t layout = static_cast<int16_t>(kFirstTextLayout + layoutIndex);
    POINT origin{cell.left, cell.top};
    bool screen = HostIsScreenDC(dc) != FALSE;

    RECT first;
    RECT second;
    bool hasFirst = FieldRect(layout, kFieldFirstMark, origin, &first);
    bool hasSecond = FieldRect(layout, kFieldSecondMark, origin, &second);
    if (hasFirst || hasSecond) {
        // Asked only when the layout has room for a mark. Bit 0 of the answer stands for the first
        // mark and bit 1 for the second: an answer of 2 draws the second and, on the display,
        // clears the first.
        int16_t marks = HostSendHandlerMessage(kTypeCOMP, kMsgHoldsClip, clip, 0, 0, 0);
        if (hasFirst) {
            if ((marks & 1) && notLibrary) {
                HostDrawPicture(kFirstMarkPicture, dc, first.left, first.top, 0, 0, 1);
            } else if (screen) {
                HostEraseRect(dc, &first);
            }
        }
        if (hasSecond) {
            if ((marks & 2) && notLibrary) {
                HostDrawPicture(kSecondMarkPicture, dc, second.left, second.top, 0, 0, 0);
            } else if (screen) {
                HostEraseRect(dc, &second);
            }
        }
    }
    // Can follow the marks because it spares all the field rectangles, theirs included.
    if (screen) EraseUncoveredCell(dc, cell, layout, origin);

    char name[256] = {0};
    uint8_t nameFlag = 0;
    HostGetClipName(clip, name, &nameFlag);
    name[31] = 0;
    DrawNameField(dc, origin, clipNumber, name, layout, nameFlag != 0);
    // A missing file changes only the format field; the duration, video and audio fields are still
    // handled as usual.
    if (IsFileOffline(file)) {
        DrawMissingField(dc, origin, layout);
    } else {
        DrawFormatField(dc, origin, mediaFormat, clip, layout);
    }
    DrawDurationField(dc, origin, HostGetClipDuration(clip, frameRate), timeFormat, layout);
    if (mediaFlags & kClipHasVideo) {
        // The rectangle is ordered left, top, right, bottom: 0, 0, 640, 480 gives a width of 640
        // and a height of 480.
        DrawVideoField(dc, origin, media.frameRect[2] - media.frameRect[0], media.frameRect[3] - media.frameRect[1],
                       static_cast<int16_t>(colourDepth), layout);
    } else if (screen) {
        EraseField(dc, layout, kFieldVideo, origin);
    }
    if (mediaFlags & kClipHasAudio) {
        DrawAudioField(dc, origin, media, layout);
    } else if (screen) {
        EraseField(dc, layout, kFieldAudio, origin);
    }
}
