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
#include "data/tables.h"

namespace kv {
namespace {

struct HostString {
    int16_t list;
    int16_t index;
    const char* text;
};

constexpr HostString kStrings[] = {
    {1000, 7, "Project: "},
    {1000, 9, "Library: "},
    {1000, 12, "Folder: "},

    {1002, 18, "mono"},
    {1002, 19, "stereo"},

    {1003, 11, " ("},
    {1003, 12, ")"},
    {1003, 14, "Untitled"},
    {1003, 15, "Media bin"},
    {1003, 27, " item"},
    {1003, 28, "s"},
    {1003, 52, "Too many windows are open. Close a window and try again."},
    {1003, 63, "New Project"},
    {1003, 69, "Folder"},
    {1003, 72, "Disk"},
    {1003, 73, "File missing"},  // the format field of an offline clip

    {1007, 1, "The selected clip is used in the construction window. Remove it anyway?"},
    {1007, 5, "The library file could not be read. ^0"},
    {1007, 9, "The file ^1 could not be imported. ^0"},
    {1007, 16, "The host cannot take more files. The rest of the library was not read."},
    {1007, 17, "A folder of the library holds more than 32,767 entries. The rest of its entries were not read."},
    {1007, 23, "This is not available in this version."},
    {1007, 24, "The text listing could not be saved as ^1. ^0"},
    {1007, 25, "The printed list could not be written to ^1. ^0"},
    {1007, 36, "Some of the selected clips are used in the construction window. Remove them anyway?"},
    {1007, 37, "Look for the media files of all clips again?"},
    {1007, 39, "The directory holds no file that can be imported."},
    {1007, 45, "The selection holds ^0 entries, counting everything in its folders; at most ^1 can be cut, copied, "
               "duplicated or dragged at once. Nothing was changed."},
    {1007, 58, "The selection holds folders. Remove them with everything in them?"},
    {1007, 60, "The file ^1 could not be read. ^0 Go on with the next file?"},
    {1007, 61, "The media file \"^1\" has a path longer than 259 bytes, which this program cannot open. Its clips "
               "were not read; the library file still holds them."},

    {1010, 1, "The file is damaged or not a library file."},
    {1010, 2, "The file was not found."},
    {1010, 3, "The directory was not found."},
    {1010, 4, "Too many files are open."},
    {1010, 5, "The file may not be read: its permissions do not allow it. Ask its owner to let you read it."},
    {1010, 6, "The file is not open."},
    {1010, 8, "There is not enough memory."},
    {1010, 25, "A position in the file could not be reached."},
    {1010, 29, "The file could not be written."},
    {1010, 30, "The file could not be read."},
    {1010, 38, "The file ends too early."},
    {1010, 39, "The disk is full."},
    {1010, 40, "The media file cannot be read."},
    {1010, 41, "The reading was cancelled."},
    {1010, 42, "The name is that of a folder; nothing in it was changed."},
    {1010, 43, "The name is that of a device, a pipe or another special file, not of a file; nothing was written to it."},
    {1010, 47, "It could not be written there: the folder it is in, or the file, may not be written to. Save it in a folder of your own."},
    {1010, 48, "It could not be written there: the disk it is on is read-only. Save it on another disk."},
    {1010, 206, "The path is too long: the host's file specifications hold at most 259 bytes. Move the file to a folder with a shorter path."},

    {1013, 1, "The media file is damaged."},
    {1013, 2, "The media file was not found."},
    {1013, 4, "Too many files are open."},
    {1013, 5, "The media file may not be read: its permissions do not allow it. Ask its owner to let you read it."},
    {1013, 6, "The media file is not open."},
    {1013, 8, "There is not enough memory."},
    {1013, 25, "A position in the media file could not be reached."},
    {1013, 30, "The media file could not be read."},
    {1013, 38, "The media file ends too early."},
    {1013, 40, "The media file is damaged: its contents are not what a file of its kind holds. Use a good copy of it."},
    {1013, 41, "The import was cancelled."},
    {1013, 44, "The media file is empty (0 bytes). Use a copy that holds the media."},
    {1013, 45, "The media file is of a kind the host does not know. Convert it to one it reads, such as WAV, AVI, MP4, MOV, MP3, PNG or JPEG."},
    {1013, 49, "Reading the media file took too long, and was stopped. The host tries again when the file is next opened."},
    {1013, 46, "The picture is too large: the host decodes at most 8192 pixels a side and 37,748,736 pixels (8192 x 4608) in all. Use a smaller copy."},
    {1013, 206, "The path of the media file is too long: the host's file specifications hold at most 259 bytes. Move it to a folder with a shorter path."},

    {1020, 18, "Save the list as text:"},
    {1021, 18, ".txt"},
    {1020, 19, "Save the library as:"},
    {1020, 20, "Save the project as:"},
    {1020, 21, "Export the sequence as MLT XML:"},
    {1021, 21, ".mlt"},

    // The Undo command, by undo kind + 1; Redo at 100 + kind + 1; 1 and 100 for any other kind.
    {1101, 1, "&Undo"},
    {1101, 2, "&Undo Delete"},
    {1101, 4, "&Undo Drop"},
    {1101, 18, "&Undo Paste"},
    {1101, 20, "&Undo Cut"},
    {1101, 23, "&Undo Import"},
    {1101, 27, "&Undo Duplicate"},
    {1101, 28, "&Undo Clear"},
    {1101, 100, "&Redo"},
    {1101, 102, "&Redo Delete"},
    {1101, 104, "&Redo Drop"},
    {1101, 118, "&Redo Paste"},
    {1101, 120, "&Redo Cut"},
    {1101, 123, "&Redo Import"},
    {1101, 127, "&Redo Duplicate"},
    {1101, 128, "&Redo Clear"},
    // The HIDE handler's clip commands (clip_commands.cpp).
    {1110, 1, "The media file ^1 could not be opened: it is not on the disk."},
    {1110, 2, "The media file ^1 could not be handed to the program that opens files."},
    {1100, 1, "The library \"^1\" could not be saved. ^0 The file on the disk is as it was before."},
    {1100, 2, "The library was not saved: \"^1\" is a device, a pipe or another special file, not a library file, and nothing was written to it. Choose Save As and another name."},
    {1100, 3, "The library was not saved: \"^1\" is a folder, and nothing in it was changed. Choose Save As and a file name inside it."},
    {1100, 4, "A file \"^1\" already exists. Replace it with this library? OK replaces it; Cancel keeps that file as it is and saves nothing."},
    {1100, 5, "The library \"^1\" changed on the disk since it was opened or last saved, perhaps in another program. Replace it? OK replaces it and loses those changes; Cancel saves nothing (Save As keeps both)."},
    {1100, 6, "The library \"^1\" was not saved: another program kept saving the same folder. The file on the disk is as it was. Try the save again."},
    {1100, 7, "The library was not saved whole. ^0 Writing over the file stopped part way, so it may be incomplete. "
              "A complete copy of what you saved is \"^1\": the next save or open copies it in, or copy it over the library."},
    // A save over a library whose reading left part of it out; ^0 is made of 22 to 29.
    {1100, 20, "When \"^1\" was opened, part of it could not be read: ^0. Saving over the file would lose that "
              "part for good. Press OK to save under another name with Save As, or Cancel to save nothing."},
    {1100, 21, "When \"^1\" was opened, part of it could not be read: ^0. Replacing the file would lose that part "
              "for good. Press OK to replace it all the same, or Cancel to keep the file as it is."},
    {1100, 22, "one entry"},
    {1100, 23, "^0 entries"},
    {1100, 24, "the clips of one media file"},
    {1100, 25, "the clips of ^0 media files"},
    {1100, 26, "everything after a damaged part"},
    {1100, 27, "all of it, as it is not a library file"},
    {1100, 28, ", "},
    {1100, 29, " and "},

    {1028, 1, "Import"},

    {1055, 1, "Name"},
    {1055, 2, "Comment 1"},
    {1055, 3, "Comment 2"},
    {1055, 4, "Comment 3"},
    // The count above the pictures: it fits the picture column of each size.
    {1055, 5, ""},
    {1055, 6, " item"},
    {1055, 7, " item"},
    {1055, 8, " listed item"},
    {1055, 9, "s"},
    {1055, 10, "These settings are kept with the project and used for new project windows."},
    {1055, 11, "These settings are kept in the library file and used for new library windows."},
    {1055, 12, "These settings are kept with the folder."},
    {1055, 13, "Project &Options..."},
    {1055, 14, "Library &Options..."},
    {1055, 15, "Folder &Options..."},

    {1059, 1, "Copy"},
    {1059, 2, "Copies"},
    {1059, 3, "More"},

    {1060, 1, "Project Window Options"},
    {1060, 2, "Library Window Options"},
    {1060, 3, "Folder Window Options"},
};

}  // namespace

const char* FindString(int16_t list, int16_t index) {
    for (const HostString& s : kStrings) {
        if (s.list == list && s.index == index) return s.text;
    }
    return nullptr;
}

}  // namespace kv
