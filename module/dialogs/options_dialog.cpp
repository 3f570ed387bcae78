// The window options dialog (host template 1042): the picture size of the
// rows (with a sample picture beside each size, which a click also
// chooses), the sort column, whether pictures are shown, and the project's
// two options for adding copies.
#include "dialogs/options_dialog.h"

#include "layout/layout.h"
#include "edits/view_change.h"
#include "resources/control_ids.h"

#include <kelvarin/kelvarin.h>
#include <kelvarin/messages.h>

namespace {
// Shows a window's view settings in a modal dialog and applies them on OK. InitDialog fills the
// controls from the instance and from the project handler; Apply reads them back and sends changes
// to the instance, the handler and the window's display. PaintSamples and ChooseSampleAt both take
// their rectangles from PictureRect, so a click is tested against the place where the sample is
// drawn. OK and Cancel both pass through WM_CLOSE, whose wParam becomes the result.
constexpr int16_t kSamplePictureBase = 151;  // + size button: the sample's size
constexpr int16_t kSampleImageBase = 285;    // + size button: its image

// 1 project, 2 library, 3 folder: the index of the window type's title and explanation.
int16_t TypeIndex(const WindowInstance* instance) {
    if (instance->windowType == kTypePROJ) return 1;
    if (instance->windowType == kTypeLIBR) return 2;
    return 3;
}

void InitDialog(HWND dialog, WindowInstance* instance) {
    char text[256];
    HostGetIndString(text, kOptionsTitleStrings, TypeIndex(instance));
    SetWindowText(dialog, text);
    // viewSize counts from 1 and sortKey from 0, hence the -1 here and none below: size 1 checks
    // the first size button, sort key 0 the first sort button.
    HostSetDialogItemValue(dialog, static_cast<int16_t>(instance->viewSize + kOptionsFirstSizeButton - 1), 1);
    HostSetDialogItemValue(dialog, static_cast<int16_t>(instance->sortKey + kOptionsFirstSortButton), 1);
    // The box says the opposite of the field: checked means noPictures is 0.
    HostSetDialogItemValue(dialog, kOptionsShowPicturesBox, instance->noPictures ? 0 : 1);
    // Both copy options are asked of the project handler rather than taken from this instance's
    // fields.
    HostSetDialogItemValue(dialog, kOptionsMarkCopiesBox,
                           HostSendHandlerMessage(kTypePROJ, kMsgGetCopyMarking, 0, 0, 0, 0));
    HostSetDialogItemValue(dialog, kOptionsCollectCopiesBox,
                           HostSendHandlerMessage(kTypePROJ, kMsgGetCopyCollecting, 0, 0, 0, 0));
    HWND explanation = GetDlgItem(dialog, kOptionsExplanationText);
    SendMessage(explanation, WM_SETFONT, reinterpret_cast<WPARAM>(HostGetFont(kFontNormal)), 0);
    // Gives string 10 for a project, 11 for a library and 12 for a folder.
    HostGetIndString(text, kHeaderStrings, static_cast<int16_t>(9 + TypeIndex(instance)));
    SetWindowText(explanation, text);
}

void PaintSamples(HWND dialog) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(dialog, &ps);
    if (dc) {
        for (int16_t k = kOptionsFirstSizeButton; k <= kOptionsLastSizeButton; ++k) {
            RECT r = PictureRect(dialog, k, static_cast<int16_t>(kSamplePictureBase + k));
            Handle image = HostLoadPicture(static_cast<int16_t>(kSampleImageBase + k), HostGetInstance(), &r);
            // A picture that can't be loaded leaves out its own sample; the other sizes are still
            // drawn.
            if (!image) continue;
            RECT source = r;
            // Moves the rectangle to the origin, as the source is measured within the picture:
            // (40, 38)-(72, 62) becomes (0, 0)-(32, 24).
            OffsetRect(&source, -r.left, -r.top);
            HostDrawPictureRect(image, dc, &source, &r);
            HostDisposeHandle(image);
        }
    }
    EndPaint(dialog, &ps);
}

void ChooseSampleAt(HWND dialog, LPARAM lParam) {
    // LOWORD and HIWORD are unsigned, so the casts restore the sign: 0xFFFF becomes -1, not 65535.
    POINT p{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
            static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
    for (int16_t k = kOptionsFirstSizeButton; k <= kOptionsLastSizeButton; ++k) {
        RECT r = PictureRect(dialog, k, static_cast<int16_t>(kSamplePictureBase + k));
        if (!PtInRect(&r, p)) continue;
        CheckRadioButton(dialog, kOptionsFirstSizeButton, kOptionsLastSizeButton, k);
        SetFocus(GetDlgItem(dialog, k));
        return;
    }
}

void Apply(HWND dialog) {
    auto* instance = reinterpret_cast<WindowInstance*>(HostGetDialogData(dialog));
    if (!instance) return;
    // CheckedRadio counts from 0 and sizes from 1, so the third button gives 2 + 1 = 3, the
    // reverse of the step in InitDialog.
    int16_t size = static_cast<int16_t>(CheckedRadio(dialog, kOptionsFirstSizeButton, kOptionsLastSizeButton) + 1);
    int16_t sortKey = CheckedRadio(dialog, kOptionsFirstSortButton, kOptionsLastSortButton);
    uint8_t noPictures = HostGetDialogItemValue(dialog, kOptionsShowPicturesBox) ? 0 : 1;

    // Each option goes both into the instance, where AddClipCopy reads it, and to the project
    // handler, which InitDialog asks next time.
    instance->addCommentOption = static_cast<uint8_t>(HostGetDialogItemValue(dialog, kOptionsMarkCopiesBox) ? 1 : 0);
    HostSendHandlerMessage(kTypePROJ, kMsgSetCopyMarking, instance->addCommentOption, 0, 0, 0);
    instance->addFolderOption = static_cast<uint8_t>(HostGetDialogItemValue(dialog, kOptionsCollectCopiesBox) ? 1 : 0);
    HostSendHandlerMessage(kTypePROJ, kMsgSetCopyCollecting, instance->addFolderOption, 0, 0, 0);

    ApplyViewChange(instance->window, instance->viewMode, size);
    // Compared first so that an unchanged key causes no new sort. The sort isn't done here:
    // needsResort is set and the window is invalidated.
    if (sortKey != instance->sortKey) {
        instance->sortKey = sortKey;
        instance->needsResort = 1;
        InvalidateRect(instance->dialogWindow, nullptr, TRUE);
        if (HWND listBox = ListBoxOf(instance->dialogWindow)) InvalidateRect(listBox, nullptr, TRUE);
    }
    if (noPictures != instance->noPictures) {
        instance->noPictures = noPictures;
        InvalidateRect(instance->dialogWindow, nullptr, FALSE);
        InvalidateRows(instance->dialogWindow);
    }
}

BOOL OptionsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        HostDialogInit(dialog, message, wParam, lParam, kOptionsDialog);
        HostSetDialogData(dialog, lParam);
        HostCenterDialog(dialog);
        InitDialog(dialog, reinterpret_cast<WindowInstance*>(lParam));
        return FALSE;
    case WM_PAINT:
        PaintSamples(dialog);
        return TRUE;
    case WM_LBUTTONUP:
        ChooseSampleAt(dialog, lParam);
        return FALSE;
    case WM_COMMAND:
        if (wParam == IDOK) {
            // Must come before WM_CLOSE, which removes the dialog data that Apply gets its
            // instance from.
            Apply(dialog);
            SendMessage(dialog, WM_CLOSE, 1, 0);
            return TRUE;
        }
        if (wParam == IDCANCEL) {
            SendMessage(dialog, WM_CLOSE, 0, 0);
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        HostDialogCleanup(dialog, WM_CLOSE, 0, 0);
        EndDialog(dialog, static_cast<int>(wParam));
        HostRemoveDialogData(dialog);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

// The result 0 stands both for the first button and for none checked, so a caller can't tell the
// two apart.
int16_t CheckedRadio(HWND dialog, int16_t first, int16_t last) {
    for (int16_t id = first; id <= last; ++id) {
        if (HostGetDialogItemValue(dialog, id)) return static_cast<int16_t>(id - first);
    }
    return 0;
}

// For a button at x 10 to 30 and y 40 to 60 and a picture of 32 by 24, left is 10 + 3 * 20 / 2 =
// 40 and right 72; top is 50 - 12 = 38 and bottom 62.
RECT PictureRect(HWND dialog, int16_t item, int16_t picture) {
    RECT button;
    HostGetDialogItemRect(dialog, item, &button);
    HostExtent size = HostGetPictureSize(picture);
    RECT r;
    r.left = static_cast<int16_t>(button.left + (3 * (button.right - button.left)) / 2);
    r.right = static_cast<int16_t>(r.left + size.width);
    r.top = static_cast<int16_t>((button.top + button.bottom) / 2 - size.height / 2);
    r.bottom = static_cast<int16_t>(r.top + size.height);
    return r;
}

bool RunOptionsDialog(HWND window, WindowInstance* instance) {
    if (!instance) return false;
    // Apply repaints this window, so it is set for the length of the modal call and cleared
    // afterwards.
    instance->dialogWindow = window;
    int16_t result = HostDialogBox(kOptionsDialog, GetLastActivePopup(HostGetFrameWindow()), OptionsDialogProc,
                                   reinterpret_cast<LPARAM>(instance), HostGetInstance());
    instance->dialogWindow = 0;
    return result == 1;
}
