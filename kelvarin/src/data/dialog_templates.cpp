// The host's dialog templates, registered under HostGetInstance() when the
// host starts. The module's dialogs keep the control ids it names; the
// host's own (alerts, file dialogs, the new-project dialog) use
// kDialogPathField for what is typed and kDialogMessageText for what is said.
//
//   id     dialog                 controls
//   1027   printing (abort)       1000 progress, 1001 its format "%d%%", Cancel 2
//   1042   window options         radios 4-7 picture size, 13-16 sort column, checks 23-25, static 9, OK, Cancel
//   1058   name                   edit 10, OK, Cancel
//   1059   find                   checks 10-13, edit 14, Find All 1, Find Next 15, Cancel 2
//   1071   two choices, a number  checks 10, 11, edit 12, OK, Cancel
//   1072   import mode            radios 10-12, OK, Cancel
//   1102   save                   static 11 prompt, edit 10 name, OK, Cancel
//   3000   alert                  static 11, OK
//   3001   alert                  static 11, OK, Cancel
//   3002   question               static 11, Yes 6, No 7, Cancel 2
//   3100   open files             static 11, static 12 the directory, list 13 (several), edit 10 (one path per line), OK, Cancel
//   3101   open file              static 11, static 12 the directory, list 13, edit 10, OK, Cancel
//   3102   choose a directory     static 11, static 12 the directory, list 13 (its subdirectories), edit 10, OK, Cancel
//   3103   locate a file          static 11 (the missing path), edit 10, OK, Cancel
//   3105   rename a clip          static 11, edit 10 the name, OK, Cancel
//   3106   clip properties        statics 100-115 labels and 200-215 values, OK
//   3107   clip speed             edit 10 percent, static 12 the length, OK, Cancel
//   3104   new project            static, edit 10 name, radios 21-23 (24, 25, 30 fps), OK, Cancel
#include "core/dialogs.h"

#include <win16/headless.h>

namespace kv {
namespace {

using K = DialogControlKind;

// Takes a position and a size, while RECT holds edges, so right and bottom are sums: R(76, 60, 80,
// 24) gives left 76, top 60, right 156, bottom 84.
constexpr RECT R(int left, int top, int width, int height) {
    // The sums are made in int and then cut to 16 bits without a warning, so left + width and top
    // + height have to stay within 32767.
    return RECT{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(left + width),
                static_cast<int16_t>(top + height)};
}

// Make puts these bits into every template here. WS_VISIBLE is left out, so a dialog that must
// show itself has to ask for it through extraStyle.
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// Control 1001 has an empty rectangle: it takes no room and just carries the format text in the
// template. With "%d%%" a progress of 40 prints as 40%, the same form as the "0%" that 1000 starts
// with.
const DialogControlTemplate kAbort[] = {
    {K::Static, -1, R(16, 12, 200, 16), "Printing the list...", 0},
    {K::Static, 1000, R(16, 34, 200, 16), "0%", SS_NOPREFIX},
    {K::Static, 1001, R(0, 0, 0, 0), "%d%%", SS_NOPREFIX},
    {K::DefPushButton, IDCANCEL, R(76, 60, 80, 24), "Cancel", 0},
};

// The order of the rows matters. WS_GROUP starts a group that runs to the next control with
// WS_GROUP, so 4-7, 13-16 and 23-25 are separate groups and the buttons are the last one. Without
// the flag on 13, the arrow keys would run from the picture sizes into the sort columns. The
// letters after & differ from each other, which is why Largest uses g (Large has l) and Mark uses
// k (Medium has m).
const DialogControlTemplate kOptions[] = {
    {K::GroupBox, -1, R(8, 6, 220, 300), "Picture size", 0},
    {K::RadioButton, 4, R(16, 28, 60, 16), "&Small", WS_GROUP},
    {K::RadioButton, 5, R(16, 78, 60, 16), "&Medium", 0},
    {K::RadioButton, 6, R(16, 140, 60, 16), "&Large", 0},
    {K::RadioButton, 7, R(16, 222, 60, 16), "Lar&gest", 0},
    {K::GroupBox, -1, R(236, 6, 196, 112), "Sort by", 0},
    {K::RadioButton, 13, R(246, 26, 170, 16), "&Name", WS_GROUP},
    {K::RadioButton, 14, R(246, 48, 170, 16), "Comment &1", 0},
    {K::RadioButton, 15, R(246, 70, 170, 16), "Comment &2", 0},
    {K::RadioButton, 16, R(246, 92, 170, 16), "Comment &3", 0},
    {K::CheckBox, 23, R(236, 128, 196, 16), "Mar&k added copies", WS_GROUP},
    {K::CheckBox, 24, R(236, 150, 196, 16), "C&ollect added copies", 0},
    {K::CheckBox, 25, R(236, 172, 196, 16), "Show &pictures", 0},
    {K::Static, 9, R(236, 198, 196, 64), "", SS_NOPREFIX},
    {K::DefPushButton, IDOK, R(256, 278, 80, 24), "OK", WS_GROUP},
    {K::PushButton, IDCANCEL, R(346, 278, 80, 24), "Cancel", 0},
};

// A static cannot take the focus, so Alt+N on the label goes to the control after it. The edit
// must therefore stay directly behind its label. ES_AUTOHSCROLL lets a name grow past the visible
// width.
const DialogControlTemplate kName[] = {
    {K::Static, -1, R(12, 12, 236, 16), "&Name:", 0},
    {K::Edit, 10, R(12, 32, 236, 22), "", ES_AUTOHSCROLL},
    {K::DefPushButton, IDOK, R(76, 66, 80, 24), "OK", 0},
    {K::PushButton, IDCANCEL, R(166, 66, 80, 24), "Cancel", 0},
};

// Find All has the id IDOK and is the default button, so Enter starts it; Find Next needs an id of
// its own, 15. The Tab key follows the order of the rows and not the ids, so edit 14 comes before
// checks 10-13.
const DialogControlTemplate kFind[] = {
    {K::Static, -1, R(12, 12, 60, 16), "F&ind:", 0},
    {K::Edit, 14, R(76, 10, 240, 22), "", ES_AUTOHSCROLL},
    {K::CheckBox, 10, R(12, 44, 140, 16), "Names", 0},
    {K::CheckBox, 11, R(12, 64, 140, 16), "Comment 1", 0},
    {K::CheckBox, 12, R(160, 44, 140, 16), "Comment 2", 0},
    {K::CheckBox, 13, R(160, 64, 140, 16), "Comment 3", 0},
    {K::DefPushButton, IDOK, R(12, 94, 96, 24), "Find &All", 0},
    {K::PushButton, 15, R(116, 94, 96, 24), "Find N&ext", 0},
    {K::PushButton, IDCANCEL, R(220, 94, 96, 24), "Cancel", 0},
};

// The edit has no ES_AUTOHSCROLL, so typing stops when the text fills its width of 40, which
// leaves room for a short number.
const DialogControlTemplate kTwoChoicesAndNumber[] = {
    {K::CheckBox, 10, R(12, 12, 220, 16), "First choice", 0},
    {K::CheckBox, 11, R(12, 34, 220, 16), "Second choice", 0},
    {K::Static, -1, R(12, 60, 120, 16), "Number (0 to 99):", 0},
    {K::Edit, 12, R(136, 58, 40, 22), "", 0},
    {K::DefPushButton, IDOK, R(56, 92, 80, 24), "OK", 0},
    {K::PushButton, IDCANCEL, R(146, 92, 80, 24), "Cancel", 0},
};

// WS_GROUP on radio 10 and again on OK keeps the group to 10-12. No row says which radio is
// checked, so the first choice has to be set once the dialog exists.
const DialogControlTemplate kImportMode[] = {
    {K::Static, -1, R(12, 10, 236, 16), "Import the project:", 0},
    {K::RadioButton, 10, R(20, 32, 220, 16), "Everything", WS_GROUP},
    {K::RadioButton, 11, R(20, 54, 220, 16), "Clips only", 0},
    {K::RadioButton, 12, R(20, 76, 220, 16), "As it is stored", 0},
    {K::DefPushButton, IDOK, R(76, 104, 80, 24), "OK", WS_GROUP},
    {K::PushButton, IDCANCEL, R(166, 104, 80, 24), "Cancel", 0},
};

// LBS_EXTENDEDSEL lets Shift and Ctrl pick several files, and the edit is multiline to hold a path
// for each. ES_AUTOVSCROLL lets it take more lines than it shows. As ES_WANTRETURN is not set,
// Enter still presses OK and does not start a new line.
const DialogControlTemplate kBrowseManyDialog[] = {
    {K::Static, kDialogMessageText, R(12, 8, 376, 18), "", SS_NOPREFIX},
    {K::Static, kDialogDirectoryText, R(12, 28, 376, 18), "", SS_NOPREFIX},
    {K::ListBox, kDialogBrowseList, R(12, 48, 376, 150), "", LBS_HASSTRINGS | LBS_EXTENDEDSEL},
    {K::Edit, kDialogPathField, R(12, 204, 376, 48), "", ES_MULTILINE | ES_AUTOVSCROLL},
    {K::DefPushButton, IDOK, R(216, 260, 80, 24), "OK", 0},
    {K::PushButton, IDCANCEL, R(306, 260, 80, 24), "Cancel", 0},
};

// Serves both the open-file dialog and the directory dialog, so a change here shows in both. It
// uses the same control ids as kBrowseManyDialog, but the list takes a single selection and the
// edit is one line. That edit is 26 lower in height (22 against 48), hence buttons at 234 instead
// of 260 and a dialog height of 266 instead of 292.
const DialogControlTemplate kBrowseOneDialog[] = {
    {K::Static, kDialogMessageText, R(12, 8, 376, 18), "", SS_NOPREFIX},
    {K::Static, kDialogDirectoryText, R(12, 28, 376, 18), "", SS_NOPREFIX},
    {K::ListBox, kDialogBrowseList, R(12, 48, 376, 150), "", LBS_HASSTRINGS},
    {K::Edit, kDialogPathField, R(12, 204, 376, 22), "", ES_AUTOHSCROLL},
    {K::DefPushButton, IDOK, R(216, 234, 80, 24), "OK", 0},
    {K::PushButton, IDCANCEL, R(306, 234, 80, 24), "Cancel", 0},
};

// Shared by the save and locate dialogs. The module names the controls of the save dialog by
// number, so kDialogMessageText must stay 11 and kDialogPathField 10. The prompt is 32 high to
// leave room for a second line.
const DialogControlTemplate kLinePathDialog[] = {
    {K::Static, kDialogMessageText, R(12, 10, 376, 32), "", SS_NOPREFIX},
    {K::Edit, kDialogPathField, R(12, 46, 376, 22), "", ES_AUTOHSCROLL},
    {K::DefPushButton, IDOK, R(216, 80, 80, 24), "OK", 0},
    {K::PushButton, IDCANCEL, R(306, 80, 80, 24), "Cancel", 0},
};

// SS_NOPREFIX shows the message as it is given. Without it a file name such as A&B would lose its
// & and show an underlined B.
const DialogControlTemplate kAlertOk[] = {
    {K::Static, kDialogMessageText, R(12, 12, 336, 64), "", SS_NOPREFIX},
    {K::DefPushButton, IDOK, R(268, 84, 80, 24), "OK", 0},
};

// Same message area as kAlertOk, but Cancel takes the right-hand place at 268 and OK moves left to
// 178. OK stays the default, so Enter accepts and Esc gives IDCANCEL.
const DialogControlTemplate kAlertOkCancel[] = {
    {K::Static, kDialogMessageText, R(12, 12, 336, 64), "", SS_NOPREFIX},
    {K::DefPushButton, IDOK, R(178, 84, 80, 24), "OK", 0},
    {K::PushButton, IDCANCEL, R(268, 84, 80, 24), "Cancel", 0},
};

// Yes is the default button, so Enter answers Yes. Esc gives IDCANCEL, which a caller must keep
// apart from IDNO: one gives up the action, the other answers the question.
const DialogControlTemplate kAskYesNoCancel[] = {
    {K::Static, kDialogMessageText, R(12, 12, 336, 64), "", SS_NOPREFIX},
    {K::DefPushButton, IDYES, R(88, 84, 80, 24), "&Yes", 0},
    {K::PushButton, IDNO, R(178, 84, 80, 24), "&No", 0},
    {K::PushButton, IDCANCEL, R(268, 84, 80, 24), "Cancel", 0},
};

// The radio ids are not the rates: 21 stands for 24 frames per second, 22 for 25 and 23 for 30, so
// a caller has to map the id to the rate. WS_GROUP on 21 and on OK closes the group around these
// three.
const DialogControlTemplate kNewProject[] = {
    {K::Static, -1, R(12, 12, 80, 16), "&Name:", 0},
    {K::Edit, kDialogPathField, R(96, 10, 200, 22), "", ES_AUTOHSCROLL},
    {K::GroupBox, -1, R(12, 40, 284, 46), "Frames per second", 0},
    {K::RadioButton, 21, R(24, 60, 80, 16), "24", WS_GROUP},
    {K::RadioButton, 22, R(112, 60, 80, 16), "25", 0},
    {K::RadioButton, 23, R(200, 60, 80, 16), "30", 0},
    {K::DefPushButton, IDOK, R(126, 96, 80, 24), "OK", WS_GROUP},
    {K::PushButton, IDCANCEL, R(216, 96, 80, 24), "Cancel", 0},
};

// Here the message static has no SS_NOPREFIX, because its & makes Alt+N jump to the edit behind
// it. Text put into this static later has its & read in the same way.
const DialogControlTemplate kClipName[] = {
    {K::Static, kDialogMessageText, R(12, 10, 276, 16), "&New name of the clip:", 0},
    {K::Edit, kDialogPathField, R(12, 30, 276, 22), "", ES_AUTOHSCROLL},
    {K::DefPushButton, IDOK, R(118, 64, 80, 24), "OK", 0},
    {K::PushButton, IDCANCEL, R(208, 64, 80, 24), "Cancel", 0},
};

// Row n pairs the label kClipFactLabel + n with the value kClipFactValue + n, for n from 0 to 15,
// so a caller can fill the rows in a loop. The value in row 1 is 34 high for a longer text, which
// pushes the later rows down: from row 2 on the top is 68 + 20 * (n - 2), so row 15 is at 328. A
// further row would land on the OK button at 354, so the button and the dialog height of 388 would
// have to move with it.
const DialogControlTemplate kClipProperties[] = {
    {K::Static, kClipFactLabel + 0, R(12, 12, 90, 16), "", SS_NOPREFIX},
    {K::Static, kClipFactValue + 0, R(106, 12, 362, 18), "", SS_NOPREFIX},
    {K::Static, kClipFactLabel + 1, R(12, 32, 90, 16), "", SS_NOPREFIX},
    {K::Static, kClipFactValue + 1, R(106, 32, 362, 34), "", SS_NOPREFIX},
    {K::Static, kClipFactLabel + 2, R(12, 68, 90, 16), "", SS_NOPREFIX},
    {K::Static, kClipFactValue + 2, R(106, 68, 362, 18), "", SS_NOPREFIX},
    {K::Static, kClipFactLabel + 3, R(12, 88, 90, 16), "", SS_NOPREFIX},
    {K::Static, kClipFactValue + 3, R(106, 88, 362, 18), "", SS_NOPREFIX},
    {K::Static, kClipFactLabel + 4, R(12, 108, 90, 16), "", SS_NOPREFIX},
    {K::Static, kClipFactValue + 4, R(106, 108, 362, 18), "", SS_NOPREFIX},
    {K::Static, kClipFactLabel + 5, R(12, 128, 90, 16), "", SS_NOPREFIX},
    {K::Static, kClipFactValue + 5, R(106, 128, 362, 18), "", SS_NOPREFIX},
    {K::Static, kClipFactLabel + 6, R(12, 148, 90, 16), "", SS_NOPREFIX},
    {K::Static, kClipFactValue + 6, R(106, 148, 362, 18), "", SS_NOPREFIX},
    {K::Static, kClipFactLabel + 7, R(12, 168, 90, 16), "", SS_NOPREFIX},
    {K::Static, kClipFactValue + 7, R(106, 168, 362, 18), "", SS_NOPREFIX},
    {K::Static, kClipFactLabel + 8, R(12, 188, 90, 16), "", SS_NOPREFIX},
    {K::Static, kClipFactValue + 8, R(106, 188, 362, 18), "", SS_NOPREFIX},
    {K::Static, kClipFactLabel + 9, R(12, 208, 90, 16), "", SS_NOPREFIX},
    {K::Static, kClipFactValue + 9, R(106, 208, 362, 18), "", SS_NOPREFIX},
    {K::Static, kClipFactLabel + 10, R(12, 228, 90, 16), "", SS_NOPREFIX},
    {K::Static, kClipFactValue + 10, R(106, 228, 362, 18), "", SS_NOPREFIX},
    {K::Static, kClipFactLabel + 11, R(12, 248, 90, 16), "", SS_NOPREFIX},
    {K::Static, kClipFactValue + 11, R(106, 248, 362, 18), "", SS_NOPREFIX},
    {K::Static, kClipFactLabel + 12, R(12, 268, 90, 16), "", SS_NOPREFIX},
    {K::Static, kClipFactValue + 12, R(106, 268, 362, 18), "", SS_NOPREFIX},
    {K::Static, kClipFactLabel + 13, R(12, 288, 90, 16), "", SS_NOPREFIX},
    {K::Static, kClipFactValue + 13, R(106, 288, 362, 18), "", SS_NOPREFIX},
    {K::Static, kClipFactLabel + 14, R(12, 308, 90, 16), "", SS_NOPREFIX},
    {K::Static, kClipFactValue + 14, R(106, 308, 362, 18), "", SS_NOPREFIX},
    {K::Static, kClipFactLabel + 15, R(12, 328, 90, 16), "", SS_NOPREFIX},
    {K::Static, kClipFactValue + 15, R(106, 328, 362, 18), "", SS_NOPREFIX},
    {K::DefPushButton, IDOK, R(388, 354, 80, 24), "OK", 0},
};

// Static 12 starts empty and is filled while the dialog is open. It has the same number as the
// directory line of the browse dialogs, so code shared between them must know which dialog it is
// in.
const DialogControlTemplate kClipSpeed[] = {
    {K::Static, -1, R(12, 12, 120, 16), "&Speed (percent):", 0},
    {K::Edit, kDialogPathField, R(136, 10, 60, 22), "", 0},
    {K::Static, 12, R(12, 40, 296, 34), "", SS_NOPREFIX},
    {K::DefPushButton, IDOK, R(138, 82, 80, 24), "OK", 0},
    {K::PushButton, IDCANCEL, R(228, 82, 80, 24), "Cancel", 0},
};

// Taking the array by reference lets the compiler work out N, so the control count follows the
// rows when one is added or removed. A plain pointer would not compile here.
template <size_t N>
constexpr DialogTemplate Make(const char* title, int width, int height, const DialogControlTemplate (&controls)[N],
                              DWORD extraStyle = 0) {
    // extraStyle is combined by OR, so it can add to kDialogStyle but not take a bit away. For
    // kAbort the count is 4, for kClipProperties 33. The controls are not copied row by row, so
    // the arrays have to live as long as the template; at namespace scope they do.
    return DialogTemplate{title, static_cast<int16_t>(width), static_cast<int16_t>(height), kDialogStyle | extraStyle,
                          controls, static_cast<int16_t>(N)};
}

// Keeps the id beside the template, so one control array can stand under several ids with
// different titles.
struct HostTemplate {
    int id;
    DialogTemplate dialog;
};

// The sizes must enclose the controls: in kOptions the furthest right edge is 432 and the lowest
// 306, inside 440 by 312. When a control moves outwards, its row here has to grow too. The table
// has static storage, so the addresses handed out at registration stay valid until the program
// ends.
const HostTemplate kTemplates[] = {
    // Made while the job runs (CreateDialog), so it shows itself.
    {kPrintProgressDialog, Make("Print", 232, 94, kAbort, WS_VISIBLE)},
    {kOptionsDialog, Make("Window Options", 440, 312, kOptions)},
    {kNameDialog, Make("Name", 260, 100, kName)},
    {kFindDialog, Make("Find", 328, 128, kFind)},
    {kDialog1071, Make("Settings", 240, 126, kTwoChoicesAndNumber)},
    {kProjectModeDialog, Make("Import Project", 260, 138, kImportMode)},
    {kSaveDialog, Make("Save", 400, 114, kLinePathDialog)},
    {kAlertDialog, Make("H-PROJ", 360, 118, kAlertOk)},
    {kAlertDialog + 1, Make("H-PROJ", 360, 118, kAlertOkCancel)},
    {kAskDialog, Make("H-PROJ", 360, 118, kAskYesNoCancel)},
    {kOpenFilesDialog, Make("Open", 400, 292, kBrowseManyDialog)},
    {kOpenFileDialog, Make("Open", 400, 266, kBrowseOneDialog)},
    {kDirectoryDialog, Make("Choose a Directory", 400, 266, kBrowseOneDialog)},
    {kLocateFileDialog, Make("Locate File", 400, 114, kLinePathDialog)},
    {kNewProjectDialog, Make("New Project", 308, 130, kNewProject)},
    {kClipNameDialog, Make("Rename Clip", 300, 98, kClipName)},
    {kClipPropertiesDialog, Make("Clip Properties", 480, 388, kClipProperties)},
    {kClipSpeedDialog, Make("Clip Speed", 320, 116, kClipSpeed)},
};

}  // namespace

// Has to run before a dialog is opened by its id, and under the same instance that the opening
// call uses.
void RegisterHostDialogTemplates() {
    // The loop variable must stay a reference. With a copy, &t.dialog would point at a local that
    // is gone after each pass, instead of at the row in kTemplates.
    for (const HostTemplate& t : kTemplates) w16::RegisterDialogTemplate(HostGetInstance(), t.id, &t.dialog);
}

}  // namespace kv
