// KELVARIN: the host's support library, as a plug-in module sees it.
//
// Every operation the module may call is declared here with its contract in
// one line. Handles are 32-bit block references (0 = none) owned by whoever
// allocated them; clip ids, file references and windows are 16-bit.
// Messages carry pointer-sized parameters so that addresses travel whole.
//
// Index
//   1. Codes, records and the host's global block
//   2. Memory blocks and records
//   3. Handler messages and windows
//   4. Clips
//   5. File references, files and paths
//   6. Texts, resources and tables
//   7. Alerts and dialogs
//   8. Drawing: fonts, cursors, texts, pictures, clip frames and waveforms
//   9. Input polling
//  10. Clipboard and transfer blocks
//  11. Progress and capacity
#pragma once

#include <kelvarin/messages.h>
#include <kelvarin/resource_ids.h>
#include <win16/windows.h>

#include <cstddef>
#include <cstdint>

// ===========================================================================
// 1. Codes, records and the host's global block
// ===========================================================================

using Handle = uint32_t;   // a host block; 0 = none
using TypeCode = uint32_t; // four characters, the first in the top byte
using ClipId = uint16_t;   // 0 = none
using FileRef = int16_t;   // 0 = none; -1 = a document without a file
using HostErr = int16_t;   // 0 = success

constexpr TypeCode KvCode(const char (&s)[5]) {
    return (static_cast<TypeCode>(static_cast<uint8_t>(s[0])) << 24) |
           (static_cast<TypeCode>(static_cast<uint8_t>(s[1])) << 16) |
           (static_cast<TypeCode>(static_cast<uint8_t>(s[2])) << 8) | static_cast<TypeCode>(static_cast<uint8_t>(s[3]));
}

// Window and handler types.
constexpr TypeCode kTypePROJ = KvCode("PROJ");
constexpr TypeCode kTypeLIBR = KvCode("LIBR");
constexpr TypeCode kTypeFOLD = KvCode("FOLD");
constexpr TypeCode kTypeCOMP = KvCode("COMP");
constexpr TypeCode kTypeHIDE = KvCode("HIDE");
constexpr TypeCode kTypeSTAT = KvCode("STAT");
constexpr TypeCode kTypeCLIP = KvCode("CLIP");
// File types the host knows.
constexpr TypeCode kTypeAVIV = KvCode("AVIV");  // AVI with video (and sound)
constexpr TypeCode kTypeWAVE = KvCode("WAVE");  // RIFF WAVE, PCM
constexpr TypeCode kTypeDIBF = KvCode("DIBF");  // still image: uncompressed device-independent bitmap file
constexpr TypeCode kTypeTEXT = KvCode("TEXT");
constexpr TypeCode kTypeCOLR = KvCode("COLR");  // synthetic colour matte, no disk file
constexpr TypeCode kTypeLAYR = KvCode("LAYR");  // synthetic layer, no disk file
constexpr TypeCode kTypePSFX = KvCode("PSFX");
constexpr TypeCode kTypeSTRN = KvCode("STRN");  // named texts
constexpr TypeCode kTypeTHMB = KvCode("THMB");  // picture-size tables
constexpr TypeCode kCreatorKvLn = KvCode("KvLn");
constexpr TypeCode kTypeSfil = KvCode("sfil");

// Host error codes (16-bit). The module's own failure is 1.
constexpr HostErr kErrNone = 0;
constexpr HostErr kErrModule = 1;
constexpr HostErr kErrFileNotFound = 2;
constexpr HostErr kErrPathNotFound = 3;
constexpr HostErr kErrTooManyFiles = 4;
constexpr HostErr kErrAccessDenied = 5;
constexpr HostErr kErrBadFile = 6;       // not an open file number
constexpr HostErr kErrNoMemory = 8;
constexpr HostErr kErrSeek = 25;
constexpr HostErr kErrWrite = 29;
constexpr HostErr kErrRead = 30;
constexpr HostErr kErrDiskFull = 39;
constexpr HostErr kErrEndOfFile = 38;    // fewer bytes than asked
constexpr HostErr kErrBadMedia = 40;     // a media file of a kind the host reads, damaged
constexpr HostErr kErrCancelled = 41;
constexpr HostErr kErrIsFolder = 42;     // a file was to be written where a folder is
constexpr HostErr kErrNotAFile = 43;     // ... where a device, a pipe or another special file is
constexpr HostErr kErrEmptyMedia = 44;    // a media file of 0 bytes
constexpr HostErr kErrUnknownMedia = 45;  // a file of no kind the host reads
constexpr HostErr kErrMediaTooLarge = 46; // a picture larger than the host decodes
constexpr HostErr kErrWriteDenied = 47;   // a file or folder that may not be written to
constexpr HostErr kErrReadOnlyDisk = 48;  // a file system mounted read-only
constexpr HostErr kErrMediaTimedOut = 49; // a reading of media that took longer than its time bound
constexpr HostErr kErrPathTooLong = 206;  // longer than a file specification holds

// A message to a handler: the code, then pointer-sized parameters. A drag
// adds p5 (HandlerMessage5). Handlers may write answers into p1.
struct HandlerMessage {
    int32_t code;
    intptr_t p1;
    intptr_t p2;
    intptr_t p3;
    intptr_t p4;
};
struct HandlerMessage5 : HandlerMessage {
    intptr_t p5;
};

#pragma pack(push, 1)

// The host's record of one of the module's windows (HostNewWindowRecord).
//   OFFSET SIZE DESCRIPTION
//   0      4    signature 'Qmbl', written by the module
//   4      4    window type code, written by the module
//   8      8    size-limit rectangle (left, top, right, bottom), written by the module
//   16     1    3, written by the module
//   17     17   the host's
//   34     4    the WindowInstance handle, written by the module
//   38     26   the host's
struct HostWindowRecord {
    uint32_t signature;
    uint32_t windowType;
    int16_t sizeLimit[4];
    uint8_t byte16;
    uint8_t host17[17];
    Handle instance;
    uint8_t host38[26];
};
static_assert(sizeof(HostWindowRecord) == 64);
static_assert(offsetof(HostWindowRecord, instance) == 34);
constexpr uint32_t kWindowSignature = KvCode("Qmbl");

// The host's clip record (HostGetClipRecord). Bytes 0 to 93 mirror the clip
// record of a library file; the rest is the host's.
//   OFFSET SIZE DESCRIPTION
//   0      2    clip id
//   2      2    file reference of the clip's media
//   4      4    reserved
//   8      48   twelve marker times, 1/600 s; -1 = unset. 0 in point, 1 out point
//   56     4    media length, 1/600 s
//   60     2    clip flags: bit 0 video, 1 audio, 2 copy not added
//   62     2    mark (command 528)
//   64     1    attribute byte
//   65     1    attribute bits; bits 0-4 carried by library files, bit 5 = reversed
//   66     8    reserved
//   74     2    clip number: tells apart clips of one name
//   76     2    clip word
//   78     14   clip settings
//   92     2    speed, percent (100 = normal)
//   94     2    reference count
//   96     32   name, NUL-terminated (at most 31 characters)
//   128    1    name flag (1: draw the name emphasised)
//   129    15   reserved
struct HostClipRecord {
    ClipId clipId;
    FileRef fileRef;
    uint8_t reserved4[4];
    int32_t markers[12];
    int32_t length;
    uint16_t flags;
    int16_t mark;
    uint8_t attributeByte;
    uint8_t attributeBits;
    uint8_t reserved66[8];
    uint16_t clipNumber;
    uint16_t clipWord;
    uint8_t settings[14];
    uint16_t speed;
    uint16_t refCount;
    char name[32];
    uint8_t nameFlag;
    uint8_t reserved129[15];
};
static_assert(sizeof(HostClipRecord) == 144);
static_assert(offsetof(HostClipRecord, markers) == 8 && offsetof(HostClipRecord, attributeByte) == 64);
static_assert(offsetof(HostClipRecord, clipNumber) == 74 && offsetof(HostClipRecord, settings) == 78);
static_assert(offsetof(HostClipRecord, speed) == 92);
constexpr uint16_t kClipHasVideo = 0x0001;
constexpr uint16_t kClipHasAudio = 0x0002;
constexpr uint16_t kClipCopyNotAdded = 0x0004;
constexpr uint8_t kClipReversed = 0x20;  // in attributeBits

// A file specification (HostGetFileSpec): 266 bytes, the path text from byte 6.
//   OFFSET SIZE DESCRIPTION
//   0      2    volume, 0
//   2      4    reserved
//   6      260  path, NUL-terminated (DOS form with '\' or a Linux path)
struct FileSpec {
    uint16_t volume;
    uint8_t reserved2[4];
    char path[260];
};
static_assert(sizeof(FileSpec) == 266 && offsetof(FileSpec, path) == 6);

// The media information of a file (HostGetMediaInfo).
//   OFFSET SIZE DESCRIPTION
//   0      4    media format code (a file type)
//   4      2    media flags: bit 0 video, bit 1 audio
//   6      2    colour depth of the video, bits per pixel
//   8      4    length, 1/600 s
//   12     8    frame rectangle (left, top, right, bottom)
//   20     4    audio sample rate, Hz in 16.16 fixed point
//   24     2    audio flags: 0x100 stereo, 0x200 16-bit samples
//   26     2    video frames per second times 100
//   28     4    video frame count
//   32     4    audio sample frames
//   36     28   reserved
struct MediaInfo {
    TypeCode format;
    uint16_t mediaFlags;
    uint16_t colourDepth;
    int32_t length;
    int16_t frameRect[4];
    uint32_t sampleRate;
    uint16_t audioFlags;
    uint16_t videoRate100;
    uint32_t frameCount;
    uint32_t sampleFrames;
    uint8_t reserved36[28];
};
static_assert(sizeof(MediaInfo) == 64 && offsetof(MediaInfo, length) == 8);
constexpr uint16_t kAudioStereo = 0x0100;
constexpr uint16_t kAudio16Bit = 0x0200;

// The host's file information record (HostGetFileInfo, a host-owned handle).
//   OFFSET SIZE DESCRIPTION
//   0      266  file specification
//   266    4    file type
//   270    12   file stamp (opaque: size and modification time)
//   282    2    reference count
//   284    1    modified flag (documents)
//   285    1    reserved
//   286    4    media format code
//   290    2    colour depth
//   292    4    placeholder identity (files without a disk file)
//   296    4    reserved
//   300    2    0xFFFF for a PSFX file
//   302    2    0x00FF for a PSFX file
//   304    2    reserved
//   306    2    media flags: bit 0 video, bit 1 audio (4 for a PSFX file)
//   308    14   reserved
//   322    1    non-zero: the file takes the default duration (stills)
//   323    8    reserved
//   331    1    bit 0: the file takes the default duration; bit 1: offline, the
//                media file was not there when it was last looked for
//   332    4    reserved
//   336    64   media information
struct HostFileInfo {
    FileSpec spec;
    TypeCode fileType;
    uint8_t stamp[12];
    uint16_t refCount;
    uint8_t modified;
    uint8_t reserved285;
    TypeCode mediaFormat;
    uint16_t colourDepth;
    int32_t identity;
    uint8_t reserved296[4];
    uint16_t psfxWordA;
    uint16_t psfxWordB;
    uint8_t reserved304[2];
    uint16_t mediaFlags;
    uint8_t reserved308[14];
    uint8_t defaultDuration;
    uint8_t reserved323[8];
    uint8_t fileFlags;
    uint8_t reserved332[4];
    MediaInfo media;
};
static_assert(sizeof(HostFileInfo) == 400);
constexpr uint8_t kFileOffline = 0x02;  // HostFileInfo::fileFlags
static_assert(offsetof(HostFileInfo, psfxWordA) == 0x12C && offsetof(HostFileInfo, psfxWordB) == 0x12E);
static_assert(offsetof(HostFileInfo, mediaFlags) == 0x132 && offsetof(HostFileInfo, defaultDuration) == 322);
static_assert(offsetof(HostFileInfo, fileFlags) == 331 && offsetof(HostFileInfo, media) == 336);

// The open-file record of HostFindOpenFile: the file reference at byte 4.
struct HostOpenFileRecord {
    TypeCode fileType;
    FileRef fileRef;
    uint8_t reserved[10];
};
static_assert(offsetof(HostOpenFileRecord, fileRef) == 4);

// The host's global block (HostGetGlobals), fixed for the life of the host.
//   OFFSET SIZE DESCRIPTION
//   0      2    the host's main window
//   2      2    the host's instance handle
//   4      2    project time base, frames per second
//   6      2    header text height, pixels
//   8      1    cursor lock A (non-zero: leave the cursor alone)
//   9      1    cursor lock B
//   10     2    the clip window (shows single clips)
//   12     1    palette repaint: non-zero = repaint on palette changes
//   13     1    skip flag of the library reader: skip missing files
//   14     2    the host palette
//   16     2    printer setup: DEVMODE block
//   18     2    printer setup: DEVNAMES block
//   20     4    format-name table (handle): u16 count, 27-byte entries
//   24     30   reserved
//   54     4    file-type table (handle): u16 entries - 1, 14-byte entries
//   58     27   reserved
//   85     2    default duration of stills, frames
//   87     75   reserved
//   162    1    relink abort flag
//   163    1    reserved
//   164    260  default media directory, NUL-terminated
struct HostGlobals {
    HWND frameWindow;
    HINSTANCE hostInstance;
    int16_t projectFrameRate;
    int16_t headerTextHeight;
    uint8_t cursorLockA;
    uint8_t cursorLockB;
    HWND clipWindow;
    uint8_t paletteRepaint;
    uint8_t skipMissingFiles;
    HPALETTE hostPalette;
    HGLOBAL printerDevMode;
    HGLOBAL printerDevNames;
    Handle formatNameTable;
    uint8_t reserved24[30];
    Handle fileTypeTable;
    uint8_t reserved58[27];
    int16_t defaultDurationCount;
    uint8_t reserved87[75];
    uint8_t relinkAbort;
    uint8_t reserved163;
    char defaultMediaDirectory[260];
};
static_assert(offsetof(HostGlobals, fileTypeTable) == 54 && offsetof(HostGlobals, defaultDurationCount) == 85);
static_assert(offsetof(HostGlobals, relinkAbort) == 162 && offsetof(HostGlobals, defaultMediaDirectory) == 164);

// An entry of the file-type table: the type code at 0, its class bits at 12
// (byte 13 bit 6, class bit 14, marks the types the import dialog offers).
struct HostFileTypeEntry {
    TypeCode type;
    uint8_t reserved4[8];
    uint16_t classBits;
};
static_assert(sizeof(HostFileTypeEntry) == 14);

// An entry of the format-name table.
struct HostFormatNameEntry {
    uint32_t key;
    uint16_t classEntry;  // non-zero: key is a set of class bits
    char name[21];
};
static_assert(sizeof(HostFormatNameEntry) == 27);

struct HostExtent {
    int16_t width;
    int16_t height;
};

#pragma pack(pop)

// ===========================================================================
// 2. Memory blocks and records
// ===========================================================================

Handle HostNewHandle(int32_t size);                 // a block of size bytes, or 0
Handle HostNewHandleClear(int32_t size);            // a zero-filled block, or 0
Handle HostNewHandleFromData(const void* data, int32_t size);  // a block holding a copy of the bytes, or 0
void HostDisposeHandle(Handle h);                   // frees the block; 0 is ignored
int32_t HostGetHandleSize(Handle h);                // size in bytes; 0 for a null handle
HostErr HostSetHandleSize(Handle h, int32_t size);  // resizes, keeping the bytes that fit; the block may move
HostErr HostHandToHand(Handle* h);                  // *h replaced by a new handle holding a copy of its block
void* HostLockHandle(Handle h);                     // the block's bytes, valid until HostUnlockHandle
void HostUnlockHandle(Handle h);                    // ends a lock; resizing or freeing a locked block is misuse
void* HostHandlePtr(Handle h);                      // the block's bytes, valid until the next call that may move it
const volatile uint32_t* HostBlockMoveCount();       // a count the host raises whenever a block is resized or freed: while it stands still, no block has moved
void* HostNewPtr(int32_t size);                     // a fixed block, or null
void* HostNewPtrClear(int32_t size);                // a zero-filled fixed block, or null
void HostDisposePtr(void* p);                       // frees a fixed block; null is ignored
void HostClearMemory(void* p, int32_t size);        // zero-fills size bytes
constexpr int16_t kAppendIndex = 0x7fff;            // a record index beyond any end: HostInsertRecord appends
HostErr HostInsertRecord(int16_t index, Handle list, int16_t recordSize, const void* record);  // copy inserted before index; an index at or beyond the end appends
HostErr HostRemoveRecord(int16_t index, Handle list, int16_t recordSize);  // removes the record at index

// ===========================================================================
// 3. Handler messages and windows
// ===========================================================================

// The receiving handler's XMESSAGE (or the host's own handler) runs before these return.
int16_t HostSendHandlerMessage(TypeCode type, int32_t code, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4);  // to the frontmost window of the type, or a host handler; 0 when there is none
int16_t HostSendWindowMessage(HWND window, int32_t code, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4);   // to one window's handler
int16_t HostSendWindowRecordMessage(HWND window, HandlerMessage* message);  // the same with a record; the handler may change p1..p4
HWND HostFindHandlerWindow(TypeCode type);          // the frontmost window of the type, or 0
HostErr HostCreateHandlerWindow(TypeCode creator, int32_t reserved, TypeCode type, void* creationData, int16_t flag);  // opens a window of the type through its XNEW; it becomes the frontmost of its type
int16_t HostCloseWindow(HWND window);               // runs the window's XDISPOSE; non-zero = not closed
void HostSelectWindow(HWND window);                 // brings the window to the front and activates it
Handle HostNewWindowRecord(HWND window);            // makes the host's 64-byte record for a module window; the module frees it with HostDisposeHandle
Handle HostGetWindowData(HWND window);              // the window's HostWindowRecord, or 0
void HostRegisterWindow(HWND window);               // the window is complete and joins the host's window list
void HostUnregisterWindow(HWND window);             // the window leaves the host's window list
void HostNoteDocumentWindow(HWND window);           // the window shows a document
void HostNoteWindowClosing(HWND window);            // the window is about to close
void HostUpdateMenus();                             // the host refreshes its menu bar
void HostWindowActivated();                         // a module window became active
void HostWindowPlaced(HWND window);                 // the window's placement was restored
int16_t HostCountWindows();                         // open windows the host counts (documents and tools)
HWND HostGetFrameWindow();                          // the host's main window
HostGlobals* HostGetGlobals();                      // the host's global block
HINSTANCE HostGetInstance();                        // the host's instance (owner of the host's dialog templates and pictures)
HINSTANCE HostGetClassInstance();                   // the instance under which the host registers its window classes ("gedit")
HostExtent HostGetFrameExtra(HWND window);          // width and height the window's frame adds to a client size
void HostGetWindowPlacement(HWND window, int16_t values[4]);  // left, top (main window client coordinates), client width, height
void HostMoveWindow(HWND window, int16_t left, int16_t top, int16_t repaint);  // moves without resizing
void HostSetWindowSize(HWND window, int16_t width, int16_t height);           // resizes without moving
void HostMapRect(RECT* rect, HWND from, HWND to);   // maps a rectangle between client coordinate systems
HWND HostWindowFromPoint(int32_t screenPoint);      // the host window under (x low word, y high word) that takes drops, or 0
int16_t HostPreFilterWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);  // non-zero: the host handled it, return *result
void HostSetMenuItemText(HMENU menu, UINT id, const char* text);  // renames a command of the host's menu

// ===========================================================================
// 4. Clips
// ===========================================================================

ClipId HostCreateClip(FileRef file, const int32_t markers[12]);  // a new clip holding one reference, or 0
void HostRetainClip(ClipId clip);                   // takes one more reference
void HostDisposeClip(ClipId clip);                  // gives one reference up; the last frees the clip
ClipId HostDuplicateClip(ClipId clip);              // a new clip copied from clip (one reference), or 0
HostClipRecord* HostGetClipRecord(ClipId clip);     // the host's record of a live clip, or null
uint16_t HostGetClipFlags(ClipId clip);             // bit 0 video, bit 1 audio, bit 2 copy not added; 0 for no clip
FileRef HostGetClipFile(ClipId clip);               // the clip's media file reference
void HostGetClipName(ClipId clip, char* name, uint8_t* flag);  // name (at most 31 characters and a NUL) and name flag
int32_t HostGetClipLength(ClipId clip, int16_t timeScale);     // length of the clip's media in units of 1/timeScale s
int32_t HostGetClipMarker(ClipId clip, int16_t index, int16_t timeScale);  // marker time in 1/timeScale s, or -1
void HostSetClipMarker(ClipId clip, int16_t index, int32_t time, int16_t timeScale);
int32_t HostGetClipDefaultTime(ClipId clip, int16_t timeScale);  // the time shown when marker 2 is unset: the in point
int32_t HostGetClipDuration(ClipId clip, int16_t frameRate);     // frames from in point to out point inclusive
int16_t HostGetClipSpeed(ClipId clip);              // percent
BOOL HostIsClipReversed(ClipId clip);
int16_t HostGetClipMark(ClipId clip);
void HostSetClipMark(ClipId clip, int16_t mark);

// ===========================================================================
// 5. File references, files and paths
// ===========================================================================

FileRef HostOpenFileRef(const char* path, int32_t identity, int16_t mode, TypeCode type);  // a counted reference (count 1) to a file, or 0; identity non-zero names a file without disk file; mode kOpenOffline also takes a missing disk file
constexpr int16_t kOpenOffline = 1;  // HostOpenFileRef: a missing file gets an offline reference (file flag kFileOffline)
FileRef HostMakeFileRef(const void* spec, TypeCode type);  // the same from a file specification
void HostRetainFileRef(FileRef file);
void HostReleaseFileRef(FileRef file);              // the last release forgets the file
Handle HostFindOpenFile(const char* path, int32_t reserved, int16_t reserved2, TypeCode type);  // the host's open-file record (HostOpenFileRecord) of a referenced file, or 0; host-owned
void HostGetFileSpec(FileRef file, void* spec);     // fills a 266-byte FileSpec
void HostSetFileSpec(FileRef file, const void* spec);  // points the reference to another file
void HostSetFileStamp(FileRef file, const uint8_t stamp[12]);
TypeCode HostGetFileType(FileRef file);
TypeCode HostGetFileFormat(FileRef file);           // media format code
Handle HostGetFileInfo(FileRef file);               // the host's HostFileInfo block; host-owned, lock to read
HostErr HostGetMediaInfo(FileRef file, MediaInfo* info, int16_t refresh);  // refresh 1: probe the file afresh
void HostProbeFileAhead(const char* path);          // one of many files to be opened as media soon: the host may read it ahead of its HostGetMediaInfo,
                                                    // and what it finds at the path stands for every look at it until HostEndFilesAhead
void HostEndFilesAhead();                           // the files announced have been opened: the host looks at the disk afresh
int16_t HostIsFileModified(FileRef file);           // 8-bit flag of a document
void HostSetFileModified(FileRef file, uint8_t flag);
void HostFileChanged(FileRef file);                 // something of the file's clips changed
int16_t HostOpenFile(FileRef file, int16_t mode);   // mode 0: read; a file number, or negative on failure
void HostCloseFile(FileRef file);                   // closes the file opened for the reference
HostErr HostSetFilePos(int16_t fileNumber, int16_t mode, int32_t offset);  // mode 1: from the start
HostErr HostRead(int16_t fileNumber, int32_t count, void* buffer);         // exactly count bytes, or an error
int32_t HostGetFileLength(int16_t fileNumber);      // length in bytes of a file opened with HostOpenFile, or negative on failure
HostErr HostWriteWholeFile(const char* path, const void* data, int32_t size);  // replaces the file at path (after its links) whole, keeping its links, mode and owner; on failure an earlier one stays
BOOL HostFileExists(const char* path, int32_t, int32_t, int32_t);  // non-zero when a file exists at path
const char* HostPathFileName(const char* path);     // the file-name part of path (a pointer into it)
void HostPathDirectory(const char* path, char* out);  // the directory part, without the final separator
void HostStripExtension(char* name);                // removes ".ext" in place
void HostStripFileName(char* path);                 // cuts the last component (and its separator) off in place
TypeCode HostDetectFileType(const char* path);      // the file's type from its contents, or 0
uint16_t HostGetTypeClass(TypeCode type);           // class bits: 0-9 media kinds, 14 importable
void HostGetTypeKey(TypeCode type, char key[16]);   // the key under which the type's named texts are filed
Handle HostGetNamedText(TypeCode kind, const char* key);  // a new block with the NUL-terminated text, or 0; the caller frees it

// ===========================================================================
// 6. Texts, resources and tables
// ===========================================================================

void HostGetIndString(char* buffer, int16_t list, int16_t index);  // string of a host string list (at most 255 characters), empty if none
void HostCopyDisplayName(const char* from, char* to);  // display form of a name; from and to may be the same buffer
BOOL HostTextEqual(const char* a, const char* b);   // the host's name comparison: case-blind
void HostCleanText(char* text, int16_t maxLength);  // trims spaces, drops control characters, cuts to maxLength
void HostNumToString(int32_t value, char* out);     // decimal text
const void* HostGetResourcePtr(TypeCode type, int16_t id);  // a host resource's bytes, or null
HostErr HostReadResource(int16_t layoutId, int16_t count, void* dest);  // the first count bytes of a text layout
int16_t HostTranslateKey(int16_t key, int16_t table);  // the command bound to a key in a key table, or -1

// ===========================================================================
// 7. Alerts and dialogs
// ===========================================================================

int16_t HostAlert(int16_t reserved, int16_t buttons, int16_t list, int16_t index, int32_t p1, int32_t p2);  // buttons 0: OK, 1: OK and Cancel; 1 = OK, 2 = Cancel
int16_t HostAlertWithText(int16_t reserved, int16_t buttons, int16_t list, int16_t index, int16_t errorList, int32_t error, const char* text);
int16_t HostDialogBox(int16_t templateId, HWND owner, DLGPROC proc, LPARAM param, HINSTANCE instance);  // runs a host dialog modally; its result
void HostDialogInit(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, int16_t templateId);  // host set-up of a dialog in WM_INITDIALOG
void HostDialogCleanup(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void HostSetDialogData(HWND dialog, LPARAM data);   // attaches a value to the dialog
LPARAM HostGetDialogData(HWND dialog);              // the attached value, or 0
void HostRemoveDialogData(HWND dialog);
void HostCenterDialog(HWND dialog);                 // centres the dialog over the main window
int16_t HostGetDialogItemValue(HWND dialog, int16_t id);   // a button's check state
void HostSetDialogItemValue(HWND dialog, int16_t id, int16_t value);
int32_t HostGetDialogItemNumber(HWND dialog, int16_t id);
void HostSetDialogItemNumber(HWND dialog, int16_t id, int32_t value);
int16_t HostCheckDialogNumber(HWND dialog, int16_t id, int32_t low, int32_t high);  // non-zero when the item is not a number in low..high (and says so)
void HostGetDialogItemRect(HWND dialog, int16_t id, RECT* rect);  // in dialog client coordinates
void HostEnableDialogItem(HWND dialog, int16_t id, int16_t state);  // 0 enabled, 255 disabled
constexpr size_t kFileSelectionSize = 2048;  // the selection of the open dialogs, the directory chosen
constexpr size_t kSelectedPathSize = 512;    // a path HostNextSelectedFile takes out of a selection
int16_t HostOpenFilesDialog(int16_t typeCount, const TypeCode* types, TypeCode* chosenType, char* selection, const char* title, int16_t id);  // several files into a 2048-byte selection; 0 = cancelled
int16_t HostOpenFileDialog(int16_t typeCount, const TypeCode* types, TypeCode* chosenType, char* selection, const char* title, int16_t id);   // one file; 0 = cancelled
int16_t HostNextSelectedFile(char* selection, char* path);  // takes the next path (512 bytes) out of a selection; 0 when none is left
int16_t HostChooseDirectoryDialog(char* path, int16_t flags);  // a directory into a 2048-byte buffer; 0 = cancelled
int16_t HostFileDialog(int16_t typeCount, const TypeCode* types, char* name, const char* prompt, int16_t templateId);  // save dialog; name proposed and returned; 0 = cancelled
int16_t HostLocateFileDialog(int16_t typeCount, const TypeCode* types, TypeCode* type, char* chosenPath, const char* path);  // the user finds a missing file; non-zero when one was picked

// ===========================================================================
// 8. Drawing: fonts, cursors, texts, pictures, clip frames and waveforms
// ===========================================================================

HFONT HostGetFont(int16_t kind);                    // host-owned: 0 normal, 1 name, 3 and 4 emphasised
HFONT HostGetPrinterFont(HDC printer);              // host-owned title font for a printer DC
void HostSetCursor(int16_t kind);                   // 0 arrow, 10 picture, 14 drag, 17 text, 42 busy
BOOL HostIsScreenDC(HDC dc);                        // non-zero for a display DC
void HostEraseRect(HDC dc, const RECT* rect);       // fills with the list background
void HostEraseRgn(HDC dc, HRGN region);
void HostFillBackground(HWND window, HDC dc, const RECT* rect);  // fills with the window's class background
void HostGetClipRect(HDC dc, RECT* rect);           // the DC's clipping rectangle (logical units)
void HostSetClipRect(HDC dc, const RECT* rect);     // clips the DC to a rectangle
BOOL HostIsRectEmpty(const RECT* rect);
void HostDrawTextInRect(HDC dc, const char* text, int16_t length, const RECT* rect, int16_t justification);  // one line clipped to rect, at its top, on a transparent background; 0 flush left, -1 flush right, 1 centred; a negative length: up to the NUL
void HostDrawTextJustified(HDC dc, const char* text, int16_t length, const RECT* rect, int16_t justification);
int16_t HostTextWidth(HDC dc, const char* text);    // width of a NUL-terminated text in the selected font
void HostFitText(HDC dc, const char* text, char* out, int16_t maxWidth);  // text shortened (with "...") to fit; out holds 128 bytes
void HostDrawFormattedText(HDC dc, int16_t format, const RECT* rect, int16_t reserved, int16_t aux, intptr_t v1 = 0, intptr_t v2 = 0, intptr_t v3 = 0);  // host format string 2000-2005 filled with the values
void HostGetLayoutFieldRect(int16_t layout, int16_t field, RECT* rect, POINT origin);  // field 1-7 of a text layout placed at origin; empty when the layout has no such field
HostExtent HostGetPictureSize(int16_t id);
void HostDrawPicture(int16_t id, HDC dc, int16_t x, int16_t y, int16_t reserved1, int16_t reserved2, int16_t flag);  // flag 1: white is transparent
Handle HostLoadPicture(int16_t id, HINSTANCE instance, const RECT* rect);  // an image block for HostDrawPictureRect; the caller frees it
void HostDrawPictureRect(Handle image, HDC dc, const RECT* source, const RECT* destination);
uint16_t HostNewPictureContext(HWND window);        // a picture-drawing context, or 0
void HostDisposePictureContext(uint16_t context);
void HostBindPictureContext(uint16_t context, HDC dc);  // dc 0 unbinds
void HostDrawClipFrame(int32_t time, ClipId clip, uint16_t context, const RECT* rect, uint16_t flags);  // the clip's video frame at time (1/600 s) on the bound DC
void HostDrawClipAudio(HDC dc, int32_t time, ClipId clip, int16_t seconds20, int16_t width, int16_t halfHeight, const int32_t origin[2]);  // waveform from time; origin[0] vertical centre, origin[1] left

// ===========================================================================
// 9. Input polling
// ===========================================================================

int16_t HostMouseStillDown();                       // non-zero while the button is held (reads the next input)
int16_t HostNearPoint(POINT point, POINT start);    // non-zero while point lies within the drag threshold of start
int16_t HostKeyDown(int16_t virtualKey);            // non-zero while the key is held
int16_t HostAbortRequested();                       // non-zero when the user asked to stop (Escape)

// ===========================================================================
// 10. Clipboard and transfer blocks
// ===========================================================================

// A transfer block is N transfer records back to back in depth-first
// pre-order, at most 1000; the module makes and reads them, the host copies,
// counts and releases them.
//   OFFSET SIZE DESCRIPTION
//   0      2    kind: 0 clip, 1 folder
//   2      2    clip id (clips); the record holds one reference to it
//   4      2    x relative to the transfer origin, or 0x7fff
//   6      2    y relative to the transfer origin, or 0x7fff
//   8      4    comments: a copy of the entry's TextList block, or 0
//   12     4    name: a copy of the folder's name block, or 0
//   16     1    folder view options
//   17     8    placement: left, top, width, height
//   25     2    folders: the number of records that directly follow as contents
//   27     18   0
// The clip element of kind 2 (HostGetTransferRecord) is the host's own:
//   OFFSET SIZE DESCRIPTION
//   0      2    index of the transfer record the clip comes from
//   2      2    clip id
//   4      2    x of the transfer record
//   6      2    y of the transfer record
//   8      4    the clip's flags
//   12     36   0
#pragma pack(push, 1)
struct TransferRecord {
    int16_t kind;
    ClipId clipId;
    int16_t x;
    int16_t y;
    Handle comments;
    Handle name;
    uint8_t view;
    int16_t placement[4];
    uint16_t children;
    uint8_t zero[18];
};
struct TransferClipElement {
    uint16_t recordIndex;
    ClipId clipId;
    int16_t x;
    int16_t y;
    uint32_t clipFlags;
    uint8_t zero[36];
};
#pragma pack(pop)
static_assert(sizeof(TransferRecord) == 45);
static_assert(offsetof(TransferRecord, clipId) == 2 && offsetof(TransferRecord, x) == 4);
static_assert(offsetof(TransferRecord, comments) == 8 && offsetof(TransferRecord, name) == 12);
static_assert(offsetof(TransferRecord, view) == 16 && offsetof(TransferRecord, placement) == 17);
static_assert(offsetof(TransferRecord, children) == 25 && offsetof(TransferRecord, zero) == 27);
static_assert(sizeof(TransferClipElement) == 48 && offsetof(TransferClipElement, clipId) == 2);
constexpr int16_t kTransferRecordLimit = 1000;

int32_t HostGetScrap(Handle block, TypeCode type, int32_t* offset);  // clipboard data of the type into block; its size, or negative when none
void HostPutItemScrap(Handle block);                // the clipboard takes a deep copy of a transfer block
Handle HostGetItemScrap();                          // the clipboard's transfer block, or 0; clipboard-owned
void HostReleaseItemScrap(Handle block);            // gives up a transfer block: its clip references, text copies and the block
int16_t HostCountTransferRecords(int16_t kind, Handle block);  // kind 3: records; kind 2: clips
HostErr HostGetTransferRecord(int16_t index, int16_t kind, void* dest, Handle block);  // kind 3: the 45-byte record; kind 2: a 48-byte clip element

// ===========================================================================
// 11. Progress and capacity
// ===========================================================================

void HostBusyStep(int16_t reserved1, int16_t reserved2);  // one step of a long job
int32_t HostGetCapacityLeft();                      // how many more files the host can take
int32_t HostTimeBaseValue(int16_t frameRate);       // the host's 32-bit value for a frame rate
