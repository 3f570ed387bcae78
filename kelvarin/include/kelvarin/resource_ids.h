// The host's resources a module names: string lists (with the entries of
// the small ones, and those of the large ones that the host or kvhost name
// too), key tables, dialog templates, picture-size tables, text layouts,
// format strings, cursor kinds and fonts. One definition
// each; the host, the module, kvhost, the tests and the benchmarks use these
// names.
#pragma once

#include <cstdint>

// String lists (HostGetIndString, HostAlert), and the entries of the small ones.
constexpr int16_t kTitlePrefixStrings = 1000;  // window title prefixes, by window type
constexpr int16_t kTitlePrefixProject = 7;
constexpr int16_t kTitlePrefixLibrary = 9;
constexpr int16_t kTitlePrefixFolder = 12;

constexpr int16_t kAudioStrings = 1002;  // the channels in the audio format text
constexpr int16_t kAudioMonoText = 18;
constexpr int16_t kAudioStereoText = 19;

constexpr int16_t kTextStrings = 1003;    // texts of the lists: folder names, counts, info cells, titles
constexpr int16_t kUntitledName = 14;     // the name of a document without a file
constexpr int16_t kNewProjectTitle = 63;  // the new-project dialog's title

constexpr int16_t kAlertStrings = 1007;  // the module's alerts; those that the host and kvhost name too:
constexpr int16_t kAlertCannotRead = 5;  // the library file could not be read
constexpr int16_t kAlertNotAvailable = 23;
constexpr int16_t kAlertListingNotSaved = 24;
constexpr int16_t kAlertPrintNotWritten = 25;

constexpr int16_t kFileErrorStrings = 1010;   // the texts of file errors, by host error code
constexpr int16_t kMediaErrorStrings = 1013;  // the texts of media errors, by error code

// The save dialog's prompt (1020) and the file name extension (1021) of what is saved, at the same index.
constexpr int16_t kSavePromptStrings = 1020;
constexpr int16_t kExtensionStrings = 1021;
constexpr int16_t kSavingListing = 18;
constexpr int16_t kSavingLibrary = 19;
constexpr int16_t kSavingProject = 20;
constexpr int16_t kSavingMlt = 21;

constexpr int16_t kOpenTitleStrings = 1028;  // the open dialogs' titles
constexpr int16_t kOpenTitleImport = 1;

constexpr int16_t kHeaderStrings = 1055;  // the header's titles and counts, the menu's and options' texts

constexpr int16_t kAddingStrings = 1059;  // what the module names the entries it adds
constexpr int16_t kCopyComment = 1;
constexpr int16_t kCollectFolderName = 2;
constexpr int16_t kOverflowFolderName = 3;

constexpr int16_t kOptionsTitleStrings = 1060;  // the options dialog's title, by window type
constexpr int16_t kOptionsTitleProject = 1;
constexpr int16_t kOptionsTitleLibrary = 2;
constexpr int16_t kOptionsTitleFolder = 3;

constexpr int16_t kSaveAlertStrings = 1100;  // the host's own alerts, of saving
constexpr int16_t kSaveFailed = 1;
constexpr int16_t kSaveNotAFile = 2;
constexpr int16_t kSaveIsAFolder = 3;
constexpr int16_t kSaveReplaceQuestion = 4;
constexpr int16_t kSaveChangedQuestion = 5;
constexpr int16_t kSaveBusy = 6;
constexpr int16_t kSaveTorn = 7;  // an overwrite in place stopped part way; ^1 is the complete copy
constexpr int16_t kSaveLosesUnread = 20;     // Save: OK goes on as Save As
constexpr int16_t kReplaceLosesUnread = 21;  // Save As onto the file: OK replaces it
constexpr int16_t kUnreadOneEntry = 22;      // the parts left unread, as the two alerts above name them
constexpr int16_t kUnreadEntries = 23;
constexpr int16_t kUnreadOneFile = 24;
constexpr int16_t kUnreadFiles = 25;
constexpr int16_t kUnreadRestOfFile = 26;
constexpr int16_t kUnreadWholeFile = 27;
constexpr int16_t kUnreadListComma = 28;
constexpr int16_t kUnreadListAnd = 29;

constexpr int16_t kUndoNameStrings = 1101;  // the Undo command's names: undo kind + 1, + 100 for Redo

constexpr int16_t kOpenMediaAlertStrings = 1110;  // the host's own alerts, of opening a clip's media file
constexpr int16_t kMediaNotOnDisk = 1;
constexpr int16_t kMediaNotHanded = 2;  // the program that opens files could not be started

// HostTranslateKey tables.
constexpr int16_t kListKeyTable = 1002;  // the list windows' keys

// Dialog templates.
constexpr int16_t kPrintProgressDialog = 1027;
constexpr int16_t kOptionsDialog = 1042;
constexpr int16_t kNameDialog = 1058;
constexpr int16_t kFindDialog = 1059;
constexpr int16_t kDialog1071 = 1071;
constexpr int16_t kProjectModeDialog = 1072;
constexpr int16_t kSaveDialog = 1102;  // HostFileDialog of the host's saves: field 10, the path
constexpr int16_t kFilesDialog = 1103;

// Picture-size tables (kTypeTHMB resources): one per frame rate, at this id + the rate.
constexpr int16_t kPictureSizeTables = 1000;

// Text layouts of the clip information cell (HostGetLayoutFieldRect): this
// one for picture size 1, the next three for sizes 2 to 4.
constexpr int16_t kFirstTextLayout = 2000;

// Format strings of HostDrawFormattedText (their texts: kelvarin/draw_state.h).
constexpr int16_t kFormatName = 2000;          // a media format name
constexpr int16_t kFormatNameAndSpeed = 2001;  // the name and a speed in percent
constexpr int16_t kFormatDuration = 2002;      // a duration in a time format
constexpr int16_t kFormatFrameSize = 2003;
constexpr int16_t kFormatFrameSize32 = 2004;  // the frame size at 32-bit depth
constexpr int16_t kFormatAudio = 2005;        // rate, bits and the channels text of kAudioStrings

// HostSetCursor kinds.
constexpr int16_t kCursorArrow = 0;
constexpr int16_t kCursorPicture = 10;
constexpr int16_t kCursorDrag = 14;
constexpr int16_t kCursorText = 17;
constexpr int16_t kCursorBusy = 42;

// HostGetFont kinds.
constexpr int16_t kFontNormal = 0;
constexpr int16_t kFontName = 1;
constexpr int16_t kFontNameEmphasised = 3;  // folder names, clip names the host flags
constexpr int16_t kFontEmphasised = 4;
