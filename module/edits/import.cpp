// Importing media: chosen files into the window, every suitable file of a
// directory into a new folder, a project or library file into a new folder,
// and relinking every clip's file.
#include "edits/import.h"

#include "base/host_library.h"
#include "edits/adding.h"
#include "edits/folders.h"
#include "model/item_list.h"
#include "model/sorting.h"
#include "model/undo.h"
#include "library_file/reader_limits.h"
#include "library_file/locate_file.h"
#include "layout/layout.h"
#include "view/painting.h"
#include "view/hit_test.h"
#include "view/rows.h"
#include "view/selection.h"
#include "edits/mark_modified.h"
#include "resources/control_ids.h"

#include <win16/dos.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kSpecPathSize = 260;
constexpr int16_t kCannotReadFile = 9;
constexpr int16_t kAskRelink = 37;
constexpr int16_t kNothingImported = 39;
constexpr int16_t kCannotReadInDirectory = 60;
constexpr int16_t kDriveRootName = 72;
constexpr uint16_t kUndoImport = 22;
constexpr uint16_t kImportable = 0x4000;
constexpr uint8_t kImportableFlag = 0x40;  // byte 13 of a file-type entry
constexpr int16_t kLibraryMode = 12;
constexpr int32_t kDefaultDurationStart = 0x400000;

// The importable types of the host's file-type table, in table order.
std::vector<TypeCode> ImportableTypes() {
    // The block starts with a two-byte little-endian number, one less than the count of 14-byte
    // entries after it. A stored 2 means three entries, ending at byte 2 + 3 * 14 = 44; were the
    // block 30 bytes long, the loop would stop after two, since an entry reaching past the end is
    // not read. A block under two bytes gives an empty list.
    std::vector<TypeCode> types;
    Handle table = HostGetGlobals()->fileTypeTable;
    int32_t size = HostGetHandleSize(table);
    if (size < 2) return types;
    const auto* bytes = static_cast<const uint8_t*>(HostHandlePtr(table));
    int32_t entries = (bytes[0] | (bytes[1] << 8)) + 1;
    for (int32_t i = 0; i < entries && 2 + (i + 1) * 14 <= size; ++i) {
        const uint8_t* entry = bytes + 2 + i * 14;
        if (entry[13] & kImportableFlag) {
            TypeCode type;
            std::memcpy(&type, entry, sizeof type);
            types.push_back(type);
        }
    }
    return types;
}

// The in point, out point and ten unset marks of a new clip of the file.
void ClipTimes(FileRef file, const MediaInfo& media, const WindowInstance* instance, int32_t markers[12]) {
    // -1 marks a slot as unset; slots 2 to 11 keep it, while 0 and 1 are overwritten below
    // whichever way the duration is chosen.
    for (int i = 0; i < 12; ++i) markers[i] = -1;
    bool defaultDuration = false;
    if (Handle info = HostGetFileInfo(file)) {
        LockedBlock<HostFileInfo> record(info);
        // A nonzero default duration or bit 0 of the file flags selects the host's default length.
        // Without a file info block the media's own length is used.
        defaultDuration = record && (record->defaultDuration != 0 || (record->fileFlags & 1));
    }
    if (defaultDuration) {
        markers[0] = kDefaultDurationStart;
        // The out point is the start of the last frame, not the end of the clip, hence the minus
        // one. With a count of 150 and 40 ticks per frame it lies 149 * 40 = 5960 ticks after the
        // in point.
        markers[1] = kDefaultDurationStart + (HostGetGlobals()->defaultDurationCount - 1) * instance->ticksPerFrame;
    } else {
        markers[0] = 0;
        // The same rule in ticks: media 1000 long at 40 ticks per frame gets the out point 960.
        markers[1] = media.length - instance->ticksPerFrame;
    }
}

// Opens and probes a file: the reference, or 0 with *error set.
FileRef OpenMedia(const char* path, TypeCode type, MediaInfo* media, HostErr* error) {
    // On success the caller owns the reference and must release it or give it to a clip; on
    // failure nothing is left to release. *error is written on both paths once the file has been
    // opened or refused.
    FileRef file = HostOpenFileRef(path, 0, 0, type);
    // The open yields just a reference or 0, so the path's length decides which error is reported:
    // 260 characters or more is too long, anything shorter counts as not found.
    if (!file) {
        *error = std::strlen(path) >= kSpecPathSize ? kErrPathTooLong : kErrFileNotFound;
        return 0;
    }
    *error = HostGetMediaInfo(file, media, 0);
    if (*error != kErrNone) {
        HostReleaseFileRef(file);
        return 0;
    }
    return file;
}

enum class Added { Yes, Refused, NoMemory };

// Adds a clip of the probed file to the list.
Added AddMedia(FileRef file, const MediaInfo& media, Handle list, HWND window, WindowInstance* instance,
               NameSlotFinder* slots) {
    int32_t markers[12];
    ClipTimes(file, media, instance, markers);
    // The clip takes the new reference over.
    ClipId clip = HostCreateClip(file, markers);
    if (!clip) {
        HostReleaseFileRef(file);
        return Added::NoMemory;  // the host has no room for another clip
    }
    bool outOfMemory = false;
    // A true result means the clip was not added; outOfMemory then tells a lack of memory from
    // other refusals.
    if (!AddClipToWindow(clip, list, 0, nullptr, window, instance, &outOfMemory, slots)) return Added::Yes;
    return outOfMemory ? Added::NoMemory : Added::Refused;
}

// A file that could not be added for want of memory ends the import, saying so.
void ShowNoMemory(const char* path) {
    HostAlertWithText(0, 0, kAlertStrings, kCannotReadFile, kMediaErrorStrings, kErrNoMemory, path);
}

void RepaintFilled(HWND window, WindowInstance* instance) {
    InvalidateRect(window, nullptr, TRUE);
    Filling filling(window, instance);
    UpdateWindow(window);
}

bool EndsWithSeparator(const char* path) {
    size_t n = std::strlen(path);
    return n > 0 && path[n - 1] == '/';
}

// The list Import Files fills and the window that shows it.
struct ImportTarget {
    Handle list;
    HWND window;
    WindowInstance* instance;
};

// There are three outcomes: the window's own list; an open folder's list with that folder's
// window; or a closed folder's list with the outer window still as target. In the last case list
// differs from instance->items while the window is the same, which is how ImportFilesInto
// recognises a closed folder.
ImportTarget TargetAt(HWND window, WindowInstance* instance, const POINT* dropPoint) {
    ImportTarget target{instance->items, window, instance};
    if (!dropPoint) return target;
    POINT p = *dropPoint;
    ScreenToClient(window, &p);
    int16_t row = DropTargetRow(p, window, instance);
    ListItem folder;
    // A negative row, a clip's row or a folder without a list falls back to the window's own list.
    if (row < 0 || !ReadRecord(instance->items, row, &folder) || !IsFolder(folder) || !folder.subItems) return target;
    target.list = folder.subItems;
    if (WindowInstance* shown = folder.folderWindow ? GetInstance(folder.folderWindow) : nullptr) {
        target.window = folder.folderWindow;
        target.instance = shown;
    }
    return target;
}

// Files that went into a closed folder: its row alone is selected, so that a person sees where they went.
void SelectFolderRow(HWND window, WindowInstance* instance, Handle folderList) {
    const int16_t count = RecordCount(instance->items);
    for (int16_t row = 0; row < count; ++row) {
        ListItem item;
        // The folder is found by its list handle, not by the number of the row dropped on, so it
        // does not matter where its record stands now.
        if (!ReadRecord(instance->items, row, &item) || !IsFolder(item) || item.subItems != folderList) continue;
        ClearRowSelection(window);
        ReadRowSelection(window, instance->items);
        SelectRow(row, SelectionUpdate::Replace, window, instance);
        return;
    }
}

void ImportFilesInto(HWND window, WindowInstance* instance, const POINT* dropPoint) {
    // The snapshot is taken before the dialog, ahead of any change to the list; a cancelled dialog
    // drops it again.
    TakeUndoSnapshot(kUndoImport, instance);
    std::vector<TypeCode> types = ImportableTypes();
    TypeCode chosen = 0;
    std::vector<char> selection(kFileSelectionSize, '\0');
    char title[256];
    HostGetIndString(title, kOpenTitleStrings, kOpenTitleImport);
    if (!HostOpenFilesDialog(static_cast<int16_t>(types.size()), types.data(), &chosen, selection.data(), title,
                             kFilesDialog)) {
        DropEveryUndo();
        return;
    }

    // The dialog ran a message loop: the row under the drop is looked up after it.
    ImportTarget target = TargetAt(window, instance, dropPoint);
    bool added = false;
    {
        RowsHeld held(target.window, Repaint::Nothing);
        HostSetCursor(kCursorBusy);
        NameSlotFinder slots;
        char path[kSelectedPathSize];
        while (HostNextSelectedFile(selection.data(), path)) {
            // chosen stays 0 when the dialog settles no type; then each file's type is detected.
            // Otherwise the one type applies to all the files.
            TypeCode type = chosen ? chosen : HostDetectFileType(path);
            MediaInfo media{};
            HostErr error = kErrNone;
            FileRef file = OpenMedia(path, type, &media, &error);
            // A file that cannot be read ends the whole import, but clips added before it stay.
            if (!file) {
                HostAlertWithText(0, 0, kAlertStrings, kCannotReadFile, kMediaErrorStrings, error, path);
                break;
            }
            Added result = AddMedia(file, media, target.list, target.window, target.instance, &slots);
            // If either window went away during the adding, its instance must not be used again,
            // so the function leaves before touching one.
            if (!IsWindow(window) || !IsWindow(target.window)) return;
            added = added || result == Added::Yes;
            if (result == Added::NoMemory) {
                ShowNoMemory(path);
                break;
            }
        }
        HostSetCursor(kCursorArrow);
    }
    if (added) {
        // The same window with another list means a closed folder; an open one has its own window,
        // which is repainted instead.
        if (target.window == window && target.list != instance->items) SelectFolderRow(window, instance, target.list);
        RepaintFilled(target.window, target.instance);
        if (target.window != window) InvalidateRows(window);  // the folder's row counts its entries
    }
    HostSendHandlerMessage(kTypeHIDE, kMsgContinueReading, 0, 0, 0, 0);
}

}  // namespace

void ImportFiles(HWND window, WindowInstance* instance) { ImportFilesInto(window, instance, nullptr); }

void ImportFilesAt(HWND window, WindowInstance* instance, POINT dropPoint) {
    ImportFilesInto(window, instance, &dropPoint);
}

void ImportDirectory(HWND window, WindowInstance* instance) {
    TakeUndoSnapshot(kUndoImport, instance);
    std::vector<char> path(kFileSelectionSize + 8, '\0');
    if (!HostChooseDirectoryDialog(path.data(), 1)) {
        DropEveryUndo();
        return;
    }
    // Cutting the path here leaves at most kFileSelectionSize - 1 characters, so the separator and
    // "*.*" appended below, four characters in all, still fit with the terminator in the eight
    // extra bytes.
    path[kFileSelectionSize - 1] = '\0';

    char name[256];
    // A path that ends in a separator, such as "/", has no last part to name the folder after, so
    // a stock string is used.
    if (EndsWithSeparator(path.data())) {
        HostGetIndString(name, kTextStrings, kDriveRootName);
    } else {
        std::strncpy(name, HostPathFileName(path.data()), sizeof name - 1);
        name[sizeof name - 1] = '\0';
        HostCopyDisplayName(name, name);
    }
    Handle folderList = 0;
    {
        TempHandle nameBlock(HostNewHandleFromData(name, static_cast<int32_t>(std::strlen(name) + 1)));
        if (nameBlock) folderList = CreateFolderList(nameBlock.get(), window, instance);
    }
    if (!folderList) {
        if (IsWindow(window)) ShowNoMemory(path.data());  // no folder to import into
        return;
    }

    // '/' is this system's only separator; a '\' is a character of a name.
    const char separator[2] = "/";
    if (!EndsWithSeparator(path.data())) std::strcat(path.data(), separator);
    std::strcat(path.data(), "*.*");
    find_t found{};
    bool first = true;
    bool added = false;
    bool cancelled = false;
    bool searching = false;
    NameSlotFinder slots;
    for (;;) {
        if (HostAbortRequested()) {
            cancelled = true;
            break;
        }
        HostSetCursor(kCursorBusy);
        unsigned result;
        if (first) {
            result = _dos_findfirst(path.data(), _A_NORMAL, &found);
            // The pattern is needed for findfirst alone; the path is then cut back to the
            // directory, to which each found name is joined.
            HostStripFileName(path.data());
            first = false;
        } else {
            result = _dos_findnext(&found);
        }
        // searching stays true when the loop is left with the search still open, which the loop
        // that finishes the search relies on.
        searching = result == 0;
        if (!searching) break;

        HostBusyStep(0, 0);
        std::vector<char> file(std::strlen(path.data()) + 2 + sizeof found.name, '\0');
        std::strcpy(file.data(), path.data());
        std::strcat(file.data(), separator);
        std::strcat(file.data(), found.name);
        TypeCode type = HostDetectFileType(file.data());
        if (type == 0 || !(HostGetTypeClass(type) & kImportable)) continue;

        MediaInfo media{};
        HostErr error = kErrNone;
        bool stopping = false;
        FileRef ref = OpenMedia(file.data(), type, &media, &error);
        if (!ref) {
            // Answer 1 goes on with the next file; any other ends the import as cancelled.
            if (HostAlertWithText(0, 1, kAlertStrings, kCannotReadInDirectory, kMediaErrorStrings, error, file.data()) !=
                1) {
                cancelled = true;
                stopping = true;
            }
        } else {
            Added outcome = AddMedia(ref, media, folderList, window, instance, &slots);
            if (!IsWindow(window)) return;
            added = added || outcome == Added::Yes;
            if (outcome == Added::NoMemory) {
                ShowNoMemory(file.data());
                cancelled = true;
                stopping = true;
            }
        }
        if (stopping) break;
        if (HostSendHandlerMessage(kTypeHIDE, kMsgContinueReading, 0, 0, 0, 0) != 0) {
            cancelled = true;
            break;
        }
    }
    // A search stopped early is finished here, so that it holds nothing.
    while (searching && _dos_findnext(&found) == 0) {}

    SortItems(folderList, instance->sortKey);
    HostSetCursor(kCursorArrow);
    // The alert is for a search that ran to its end and added nothing; a cancelled import goes on
    // to the repaint, even with no clip added.
    if (!added && !cancelled) {
        HostAlert(0, 0, kAlertStrings, kNothingImported, 0, 0);
        return;
    }
    RepaintFilled(window, instance);
}

void ImportProjectFile(HWND window, WindowInstance* instance, ImportModeQuestion askMode) {
    const TypeCode types[2] = {kTypePROJ, kTypeLIBR};
    TypeCode chosen = 0;
    std::vector<char> selection(kFileSelectionSize, '\0');
    char title[256];
    HostGetIndString(title, kOpenTitleStrings, kOpenTitleImport);
    char path[kSelectedPathSize] = {};
    if (HostOpenFileDialog(2, types, &chosen, selection.data(), title, kProjectModeDialog) &&
        HostNextSelectedFile(selection.data(), path)) {
        TypeCode type = chosen ? chosen : HostDetectFileType(path);
        int16_t mode = kLibraryMode;
        if (type != kTypeLIBR) {
            mode = askMode();
        }
        // A mode of 0 stops the import before a folder is made. The length test also keeps the
        // name copied below within its buffer: a path of 259 characters and its terminator take
        // 260 bytes, and the file name is no longer than its path.
        if (mode != 0 && std::strlen(path) < kSpecPathSize) {
            char name[kSpecPathSize];
            std::strcpy(name, HostPathFileName(path));
            HostCopyDisplayName(name, name);
            HostStripExtension(name);
            Handle folderList = 0;
            {
                TempHandle nameBlock(HostNewHandleFromData(name, static_cast<int32_t>(std::strlen(name) + 1)));
                if (nameBlock) folderList = CreateFolderList(nameBlock.get(), window, instance);
            }
            if (folderList && IsWindow(window)) {
                FileSpec spec{};
                std::strcpy(spec.path, path);
                FileRef file = HostMakeFileRef(&spec, type);
                if (file) {
                    // The extra reference keeps the file held while the handler reads from it; it
                    // is released as soon as the message returns.
                    HostRetainFileRef(file);
                    int16_t error = HostSendHandlerMessage(kTypeCOMP, kMsgReadProject,
                                                           static_cast<intptr_t>(folderList), file, mode, 0);
                    HostReleaseFileRef(file);
                    // What was read stays in the folder; that the rest is missing is said.
                    if (error != kErrNone) HostAlert(0, 0, kAlertStrings, kAlertCannotRead, kFileErrorStrings, error);
                }
                // Done also when no file reference could be made, since the new folder has been
                // created by then.
                FillRows(window, instance);
                SortItems(instance->items, instance->sortKey);
                InvalidateRect(window, nullptr, TRUE);
                MarkModified(window);
                HostSendHandlerMessage(kTypeCOMP, kMsgProjectChanged, 0, 0, 0, 0);
            }
        }
    }
    DropEveryUndo();
}

void RelinkFiles(HWND window, WindowInstance* instance) {
    if (HostAlert(0, 1, kAlertStrings, kAskRelink, 0, 0) != 1) return;
    std::vector<FileRef> files;
    {
        ItemWalk walk(instance->items, walkNested);
        ListItem item;
        while (walk.Next(&item)) {
            if (!IsClip(item)) continue;
            FileRef file = HostGetClipFile(item.clipId);
            if (!file) continue;
            bool seen = false;
            // Clips can share a file. Five clips of two files leave two entries here, so each file
            // is looked for once; the walk is over before the first file is relinked.
            for (FileRef f : files) seen = seen || f == file;
            if (!seen) files.push_back(file);
        }
    }
    if (files.empty()) return;

    HostGlobals* globals = HostGetGlobals();
    // The flag is global, so one left set by an earlier relink must be cleared. LocateMissingFile
    // gets its address, and the loop tests it before each file.
    globals->relinkAbort = 0;
    TempHandle directories(NewSearchDirectories(false));
    for (FileRef file : files) {
        if (globals->relinkAbort) break;
        HostBusyStep(0, 0);
        if (HostGetFileType(file) == kTypeCOLR) continue;
        FileSpec spec{};
        HostGetFileSpec(file, &spec);
        char path[kPathBufferSize];
        std::strncpy(path, spec.path, sizeof path - 1);
        path[sizeof path - 1] = '\0';
        TypeCode type = HostGetFileType(file);
        // A file that was not located keeps its old path; the loop goes on unless the flag was
        // raised.
        if (LocateMissingFile(path, directories.get(), &type, 0, &globals->relinkAbort) != kErrNone) continue;
        std::memcpy(spec.path, path, sizeof path);
        HostSetFileSpec(file, &spec);
        MediaInfo media{};
        HostGetMediaInfo(file, &media, 1);
        HostSendHandlerMessage(kTypeHIDE, kMsgFileRelinked, file, 0, 0, 0);
    }

    SortItems(instance->items, instance->sortKey);
    DeleteEveryRow(window);
    FillRows(window, instance);
    InvalidateRect(window, nullptr, TRUE);
    int32_t timeBase = HostTimeBaseValue(instance->frameRate);
    HostSendHandlerMessage(kTypeCOMP, kMsgTimesChanged, 0, timeBase, 0x8000, 0);
    HostSendHandlerMessage(kTypeCOMP, kMsgTimesChanged, 0, timeBase, 0x80, 0);
}
