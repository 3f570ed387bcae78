// The host's string lists, by list and index. HostGetIndString gives "" for
// any string not here. Alert texts may hold "^0" and "^1" for the alert's
// two parameters (see HostAlert).
//
//   list  use
//   1000  window title prefixes
//   1002  audio channel texts of the audio format string
//   1003  document and folder names, counts, the new-project dialog's title
//   1007  alerts of the module
//   1010  file error texts, by host error code
//   1013  media error texts, by host error code
//   1020  save prompts;  1021 file name extensions
//   1028  open dialog titles
//   1055  column titles, entry counts, options explanations, menu texts
//   1059  names the module gives copies and collecting folders
//   1060  window options dialog titles
//   1100  the host's own alerts (saving)
//   1101  the names of the Undo command
//   1110  the host's own alerts (opening a clip's media file)
#include "data/tables.h"

namespace kv {
namespace {

// One row: list and index together are the key, text is the value. The rows of kStrings fill the
// fields by position, and list and index have the same type, so a row with the two swapped still
// compiles and is simply not found under the key that was meant. A number too big for int16_t,
// such as 40000, does not compile, since braces refuse a constant that would be narrowed.
struct HostString {
    // Half of the key, because lists reuse each other's indexes: 41 is "The reading was
    // cancelled." in kFileErrorStrings and "The import was cancelled." in kMediaErrorStrings. An
    // index can also pair two lists: kSavingMlt has its prompt in kSavePromptStrings and ".mlt" in
    // kExtensionStrings, while kSavingLibrary and kSavingProject have a prompt but no extension
    // row.
    int16_t list;
    // Not a position, so a list may have gaps: kUndoNameStrings goes from 4 to 18. In the error
    // lists it is the host error code, and a code may have a text in one list only, as 39 has in
    // kFileErrorStrings. In kUndoNameStrings it is worked out from the undo kind: kind 17 gives 17
    // + 1 = 18, "&Undo Paste", and 100 + 17 + 1 = 118, "&Redo Paste", so a new kind with its own
    // name needs two rows.
    int16_t index;
    // Points at a string literal, which lasts as long as the program and must not be freed or
    // written to. Some texts are pieces, and their outer spaces count: "3", " item" and "s" join
    // to "3 items". The error texts are whole sentences, so that "The library file could not be
    // read. ^0" with the text of file error 39 reads "The library file could not be read. The disk
    // is full." In menu texts "&" marks the access key.
    const char* text;
};

// Built by the compiler, so the table is complete before any code runs. A long text is written as
// two literals, which are joined with nothing between them: without the space that ends the first,
// "copied, " and "duplicated" would run together. Limits named in the texts are plain characters
// and follow no constant: 8192 x 4608 = 37,748,736 pixels stands in one row and 259 bytes in
// three, so a changed limit means editing each of those rows by hand.
constexpr HostString kStrings[] = {
    {kTitlePrefixStrings, kTitlePrefixProject, "Project: "},
    {kTitlePrefixStrings, kTitlePrefixLibrary, "Library: "},
    {kTitlePrefixStrings, kTitlePrefixFolder, "Folder: "},

    {kAudioStrings, kAudioMonoText, "mono"},
    {kAudioStrings, kAudioStereoText, "stereo"},

    {kTextStrings, 11, " ("},
    {kTextStrings, 12, ")"},
    {kTextStrings, kUntitledName, "Untitled"},
    {kTextStrings, 15, "Media bin"},
    {kTextStrings, 27, " item"},
    {kTextStrings, 28, "s"},
    {kTextStrings, 52, "Too many windows are open. Close a window and try again."},
    {kTextStrings, kNewProjectTitle, "New Project"},
    {kTextStrings, 69, "Folder"},
    {kTextStrings, 72, "Disk"},
    {kTextStrings, 73, "File missing"},  // the format field of an offline clip

    {kAlertStrings, 1, "The selected clip is used in the construction window. Remove it anyway?"},
    {kAlertStrings, kAlertCannotRead, "The library file could not be read. ^0"},
    {kAlertStrings, 9, "The file ^1 could not be imported. ^0"},
    {kAlertStrings, 16, "The host cannot take more files. The rest of the library was not read."},
    {kAlertStrings, 17, "A folder of the library holds more than 32,767 entries. The rest of its entries were not read."},
    {kAlertStrings, kAlertNotAvailable, "This is not available in this version."},
    {kAlertStrings, kAlertListingNotSaved, "The text listing could not be saved as ^1. ^0"},
    {kAlertStrings, kAlertPrintNotWritten, "The printed list could not be written to ^1. ^0"},
    {kAlertStrings, 36, "Some of the selected clips are used in the construction window. Remove them anyway?"},
    {kAlertStrings, 37, "Look for the media files of all clips again?"},
    {kAlertStrings, 39, "The directory holds no file that can be imported."},
    {kAlertStrings, 45, "The selection holds ^0 entries, counting everything in its folders; at most ^1 can be cut, copied, "
                        "duplicated or dragged at once. Nothing was changed."},
    {kAlertStrings, 58, "The selection holds folders. Remove them with everything in them?"},
    {kAlertStrings, 60, "The file ^1 could not be read. ^0 Go on with the next file?"},
    {kAlertStrings, 61, "The media file \"^1\" has a path longer than 259 bytes, which this program cannot open. Its clips "
                        "were not read; the library file still holds them."},

    {kFileErrorStrings, 1, "The file is damaged or not a library file."},
    {kFileErrorStrings, 2, "The file was not found."},
    {kFileErrorStrings, 3, "The directory was not found."},
    {kFileErrorStrings, 4, "Too many files are open."},
    {kFileErrorStrings, 5, "The file may not be read: its permissions do not allow it. Ask its owner to let you read it."},
    {kFileErrorStrings, 6, "The file is not open."},
    {kFileErrorStrings, 8, "There is not enough memory."},
    {kFileErrorStrings, 25, "A position in the file could not be reached."},
    {kFileErrorStrings, 29, "The file could not be written."},
    {kFileErrorStrings, 30, "The file could not be read."},
    {kFileErrorStrings, 38, "The file ends too early."},
    {kFileErrorStrings, 39, "The disk is full."},
    {kFileErrorStrings, 40, "The media file cannot be read."},
    {kFileErrorStrings, 41, "The reading was cancelled."},
    {kFileErrorStrings, 42, "The name is that of a folder; nothing in it was changed."},
    {kFileErrorStrings, 43, "The name is that of a device, a pipe or another special file, not of a file; nothing was written to it."},
    {kFileErrorStrings, 47, "It could not be written there: the folder it is in, or the file, may not be written to. Save it in a folder of your own."},
    {kFileErrorStrings, 48, "It could not be written there: the disk it is on is read-only. Save it on another disk."},
    {kFileErrorStrings, 206, "The path is too long: the host's file specifications hold at most 259 bytes. Move the file to a folder with a shorter path."},

    {kMediaErrorStrings, 1, "The media file is damaged."},
    {kMediaErrorStrings, 2, "The media file was not found."},
    {kMediaErrorStrings, 4, "Too many files are open."},
    {kMediaErrorStrings, 5, "The media file may not be read: its permissions do not allow it. Ask its owner to let you read it."},
    {kMediaErrorStrings, 6, "The media file is not open."},
    {kMediaErrorStrings, 8, "There is not enough memory."},
    {kMediaErrorStrings, 25, "A position in the media file could not be reached."},
    {kMediaErrorStrings, 30, "The media file could not be read."},
    {kMediaErrorStrings, 38, "The media file ends too early."},
    {kMediaErrorStrings, 40, "The media file is damaged: its contents are not what a file of its kind holds. Use a good copy of it."},
    {kMediaErrorStrings, 41, "The import was cancelled."},
    {kMediaErrorStrings, 44, "The media file is empty (0 bytes). Use a copy that holds the media."},
    {kMediaErrorStrings, 45, "The media file is of a kind the host does not know. Convert it to one it reads, such as WAV, AVI, MP4, MOV, MP3, PNG or JPEG."},
    {kMediaErrorStrings, 49, "Reading the media file took too long, and was stopped. The host tries again when the file is next opened."},
    {kMediaErrorStrings, 46, "The picture is too large: the host decodes at most 8192 pixels a side and 37,748,736 pixels (8192 x 4608) in all. Use a smaller copy."},
    {kMediaErrorStrings, 206, "The path of the media file is too long: the host's file specifications hold at most 259 bytes. Move it to a folder with a shorter path."},

    {kSavePromptStrings, kSavingListing, "Save the list as text:"},
    {kExtensionStrings, kSavingListing, ".txt"},
    {kSavePromptStrings, kSavingLibrary, "Save the library as:"},
    {kSavePromptStrings, kSavingProject, "Save the project as:"},
    {kSavePromptStrings, kSavingMlt, "Export the sequence as MLT XML:"},
    {kExtensionStrings, kSavingMlt, ".mlt"},

    // The Undo command, by undo kind + 1; Redo at 100 + kind + 1; 1 and 100 for any other kind.
    {kUndoNameStrings, 1, "&Undo"},
    {kUndoNameStrings, 2, "&Undo Delete"},
    {kUndoNameStrings, 4, "&Undo Drop"},
    {kUndoNameStrings, 18, "&Undo Paste"},
    {kUndoNameStrings, 20, "&Undo Cut"},
    {kUndoNameStrings, 23, "&Undo Import"},
    {kUndoNameStrings, 27, "&Undo Duplicate"},
    {kUndoNameStrings, 28, "&Undo Clear"},
    {kUndoNameStrings, 100, "&Redo"},
    {kUndoNameStrings, 102, "&Redo Delete"},
    {kUndoNameStrings, 104, "&Redo Drop"},
    {kUndoNameStrings, 118, "&Redo Paste"},
    {kUndoNameStrings, 120, "&Redo Cut"},
    {kUndoNameStrings, 123, "&Redo Import"},
    {kUndoNameStrings, 127, "&Redo Duplicate"},
    {kUndoNameStrings, 128, "&Redo Clear"},
    // The HIDE handler's clip commands (clip_commands.cpp).
    {kOpenMediaAlertStrings, kMediaNotOnDisk, "The media file ^1 could not be opened: it is not on the disk."},
    {kOpenMediaAlertStrings, kMediaNotHanded, "The media file ^1 could not be handed to the program that opens files."},
    {kSaveAlertStrings, kSaveFailed, "The library \"^1\" could not be saved. ^0 The file on the disk is as it was before."},
    {kSaveAlertStrings, kSaveNotAFile, "The library was not saved: \"^1\" is a device, a pipe or another special file, not a library file, and nothing was written to it. Choose Save As and another name."},
    {kSaveAlertStrings, kSaveIsAFolder, "The library was not saved: \"^1\" is a folder, and nothing in it was changed. Choose Save As and a file name inside it."},
    {kSaveAlertStrings, kSaveReplaceQuestion, "A file \"^1\" already exists. Replace it with this library? OK replaces it; Cancel keeps that file as it is and saves nothing."},
    {kSaveAlertStrings, kSaveChangedQuestion, "The library \"^1\" changed on the disk since it was opened or last saved, perhaps in another program. Replace it? OK replaces it and loses those changes; Cancel saves nothing (Save As keeps both)."},
    {kSaveAlertStrings, kSaveBusy, "The library \"^1\" was not saved: another program kept saving the same folder. The file on the disk is as it was. Try the save again."},
    {kSaveAlertStrings, kSaveTorn, "The library was not saved whole. ^0 Writing over the file stopped part way, so it may be incomplete. "
                                   "A complete copy of what you saved is \"^1\": the next save or open copies it in, or copy it over the library."},
    // A save over a library whose reading left part of it out; ^0 is made of 22 to 29.
    {kSaveAlertStrings, kSaveLosesUnread, "When \"^1\" was opened, part of it could not be read: ^0. Saving over the file would lose that "
                                          "part for good. Press OK to save under another name with Save As, or Cancel to save nothing."},
    {kSaveAlertStrings, kReplaceLosesUnread, "When \"^1\" was opened, part of it could not be read: ^0. Replacing the file would lose that part "
                                             "for good. Press OK to replace it all the same, or Cancel to keep the file as it is."},
    {kSaveAlertStrings, kUnreadOneEntry, "one entry"},
    {kSaveAlertStrings, kUnreadEntries, "^0 entries"},
    {kSaveAlertStrings, kUnreadOneFile, "the clips of one media file"},
    {kSaveAlertStrings, kUnreadFiles, "the clips of ^0 media files"},
    {kSaveAlertStrings, kUnreadRestOfFile, "everything after a damaged part"},
    {kSaveAlertStrings, kUnreadWholeFile, "all of it, as it is not a library file"},
    {kSaveAlertStrings, kUnreadListComma, ", "},
    {kSaveAlertStrings, kUnreadListAnd, " and "},

    {kOpenTitleStrings, kOpenTitleImport, "Import"},

    {kHeaderStrings, 1, "Name"},
    {kHeaderStrings, 2, "Comment 1"},
    {kHeaderStrings, 3, "Comment 2"},
    {kHeaderStrings, 4, "Comment 3"},
    // The count above the pictures: it fits the picture column of each size.
    {kHeaderStrings, 5, ""},
    {kHeaderStrings, 6, " item"},
    {kHeaderStrings, 7, " item"},
    {kHeaderStrings, 8, " listed item"},
    {kHeaderStrings, 9, "s"},
    {kHeaderStrings, 10, "These settings are kept with the project and used for new project windows."},
    {kHeaderStrings, 11, "These settings are kept in the library file and used for new library windows."},
    {kHeaderStrings, 12, "These settings are kept with the folder."},
    {kHeaderStrings, 13, "Project &Options..."},
    {kHeaderStrings, 14, "Library &Options..."},
    {kHeaderStrings, 15, "Folder &Options..."},

    {kAddingStrings, kCopyComment, "Copy"},
    {kAddingStrings, kCollectFolderName, "Copies"},
    {kAddingStrings, kOverflowFolderName, "More"},

    {kOptionsTitleStrings, kOptionsTitleProject, "Project Window Options"},
    {kOptionsTitleStrings, kOptionsTitleLibrary, "Library Window Options"},
    {kOptionsTitleStrings, kOptionsTitleFolder, "Folder Window Options"},
};

}  // namespace

// Looks up the exact pair and does nothing else: it fills in no "^0" or "^1" and falls back on no
// other row. Undo kind 2, for example, asks for index 3 of kUndoNameStrings, which has no row, so
// the result is null and the caller has to ask again for 1, or for 100 in the case of Redo. The
// pointer returned is the table's own and stays valid, so it can be kept without a copy.
const char* FindString(int16_t list, int16_t index) {
    // Reads the rows from the top until one fits, so a lookup that fails costs a pass over the
    // whole table. Rows need no sorting: media error 49 stands before 46 and both are found.
    // Groups can be moved about freely as long as no key occurs twice.
    for (const HostString& s : kStrings) {
        // Both halves must agree: index 1 of kHeaderStrings passes over the rows with index 1 in
        // the alert, error and undo lists before it reaches "Name". The first match wins, so a
        // second row with the same key compiles but is not returned. Some lists mix named and
        // plain indexes, as kAlertStrings does, so look up the values of the names before giving a
        // new row a number.
        if (s.list == list && s.index == index) return s.text;
    }
    // Null means that no row has this key. Callers must test for it before they build a
    // std::string from the result or pass it to a C string function, as neither accepts a null
    // pointer.
    return nullptr;
}

}  // namespace kv
