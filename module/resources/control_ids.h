// The ids of the controls the module names: those of its own dialogs (the
// host's templates of these dialogs number their controls so) and the child
// windows of a list window. The dialog procedures, kvhost's answers to the
// dialogs, the tests and the benchmarks use these names.
#pragma once

#include <win16/windows.h>

#include <cstdint>

// A list window's children.
constexpr int16_t kListBoxId = 1;
constexpr int16_t kCommentEditorId = 100;  // the comment editor, a child of the list box

// Printing (kPrintProgressDialog): the progress text and its format.
constexpr int16_t kPrintProgressText = 1000;
constexpr int16_t kPrintProgressFormat = 1001;  // "%d%%"

// Window options (kOptionsDialog).
constexpr int16_t kOptionsFirstSizeButton = 4;  // 4 to 7: picture sizes 1 to 4
constexpr int16_t kOptionsLastSizeButton = 7;
constexpr int16_t kOptionsExplanationText = 9;
constexpr int16_t kOptionsFirstSortButton = 13;  // 13 name, 14 to 16 comment columns 1 to 3
constexpr int16_t kOptionsLastSortButton = 16;
constexpr int16_t kOptionsMarkCopiesBox = 23;     // the project's addCommentOption
constexpr int16_t kOptionsCollectCopiesBox = 24;  // the project's addFolderOption
constexpr int16_t kOptionsShowPicturesBox = 25;

// Folder name (kNameDialog).
constexpr int16_t kNameDialogField = 10;

// Find (kFindDialog): the four choices, in the order of the query's option bits.
constexpr int16_t kFindNamesBox = 10;
constexpr int16_t kFindComment1Box = 11;
constexpr int16_t kFindComment2Box = 12;
constexpr int16_t kFindComment3Box = 13;
constexpr int16_t kFindTextField = 14;
constexpr int16_t kFindAllButton = IDOK;
constexpr int16_t kFindNextButton = 15;

// Dialog 1071 (kDialog1071).
constexpr int16_t kDialog1071ChoiceBBox = 10;
constexpr int16_t kDialog1071ChoiceABox = 11;
constexpr int16_t kDialog1071NumberField = 12;

// Importing a project file (kProjectModeDialog): radios 10 to 12 answer modes -1 to -3.
constexpr int16_t kProjectModeEverything = 10;
constexpr int16_t kProjectModeClipsOnly = 11;
constexpr int16_t kProjectModeAsStored = 12;
