// The predefined window classes of win16, and the reset of controls and
// dialogs when win16 stops.
#include "controls/controls.h"
#include "dialogs/dialog_manager.h"
#include "dos/dos_search.h"
#include "internal/hooks.h"
#include "menus/menu_table.h"

namespace w16 {
namespace {

// A class brush may be a system colour index plus one, so that index 0 differs from "no brush":
// COLOR_WINDOW, 5, is passed as 6. A negative background means no brush, which leaves erasing to
// the window procedure.
void RegisterControlClass(LPCSTR name, WNDPROC proc, UINT style, int background, int windowExtra = 0) {
    WNDCLASS wc{};
    wc.style = static_cast<UINT>(style | CS_GLOBALCLASS);
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = windowExtra;
    wc.hbrBackground = background < 0 ? 0 : static_cast<HBRUSH>(background + 1);
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

}  // namespace

// CS_DBLCLKS is what makes a class receive double-click messages. Buttons also redraw whole when
// their size changes.
void RegisterSystemControlClasses() {
    using namespace controls;
    RegisterControlClass(kListBoxClass, ListBoxProc, CS_DBLCLKS, COLOR_WINDOW);
    RegisterControlClass(kEditClass, EditProc, CS_DBLCLKS, COLOR_WINDOW);
    RegisterControlClass(kButtonClass, ButtonProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, -1);
    RegisterControlClass(kStaticClass, StaticProc, 0, -1);
    RegisterControlClass(dialogs::kDialogClass, dialogs::DialogWindowProc, CS_DBLCLKS, COLOR_WINDOW,
                         dialogs::kDialogWindowExtra);
}

void DialogDriverPoll() { dialogs::PollModelessDialogs(); }

// Clears state tables that window procedures look up by window. A static that gets a message after
// this finds no entry, and StaticProc passes the message to DefWindowProc.
void ResetControlsState() {
    dialogs::ResetDialogs();
    controls::ResetListBoxes();
    controls::ResetEdits();
    controls::ResetButtons();
    controls::ResetStatics();
    controls::ResetCreationOrder();
    dos::ReleaseDosSearches();
    menus::DestroyAllMenus();
}

}  // namespace w16
