// The host's resources a module names: string lists, dialog templates,
// cursor kinds and fonts. One definition each; the module, kvhost and the
// tests use these names.
#pragma once

#include <cstdint>

// String lists (HostGetIndString, HostAlert).
constexpr int16_t kTextStrings = 1003;   // texts of the lists: folder names, counts, info cells, titles
constexpr int16_t kAlertStrings = 1007;  // the module's alerts
constexpr int16_t kMediaErrorStrings = 1013;  // the texts of media errors, by error code
constexpr int16_t kHeaderStrings = 1055;  // the header's titles and counts, the menu's and options' texts

// Dialog templates.
constexpr int16_t kPrintProgressDialog = 1027;
constexpr int16_t kOptionsDialog = 1042;
constexpr int16_t kNameDialog = 1058;
constexpr int16_t kFindDialog = 1059;
constexpr int16_t kDialog1071 = 1071;
constexpr int16_t kProjectModeDialog = 1072;
constexpr int16_t kSaveDialog = 1102;   // HostFileDialog of the host's saves: field 10, the path
constexpr int16_t kFilesDialog = 1103;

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
