/*
 * Puts one edit window over a comment cell and carries the text from the cell's record into it and
 * back. OpenCommentEditor closes an editor standing on another cell, creates the new window inside
 * the list box, routes its messages through CommentEditorProc and loads the comment;
 * CloseCommentEditor reads the text back, rewrites the record and destroys the window. The edit
 * fields of the WindowInstance tie these calls together, so an instance has at most one editor.
 * The cell is remembered by row index, so the editor has to be closed before rows move.
 */
#include "edits/comment_editor.h"

#include "base/host_library.h"
#include "edits/adding.h"
#include "model/item_list.h"
#include "model/item_texts.h"
#include "layout/layout.h"
#include "model/undo.h"
#include "edits/mark_modified.h"
#include "resources/control_ids.h"

#include <kelvarin/kelvarin.h>

namespace {

constexpr const char* kEditorClass = "gedit";
constexpr DWORD kEditorStyle = WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL;

// The comment column under x (row coordinates), or 0.
int16_t ColumnAt(int x, const WindowInstance* instance) {
    for (int16_t c = 0; c < instance->commentCount; ++c) {
        // Both ends count, so an x that fits two columns goes to the lower one.
        if (CommentColumnLeft(c, instance) <= x && x <= CommentColumnRight(c, instance) + 1) return c;
    }
    return 0;
}

void PutCommentIntoEditor(HWND editor, const WindowInstance* instance, int16_t row) {
    ListItem item;
    if (!ReadRecord(instance->items, row, &item)) return;
    TempHandle text(GetCommentText(item.comments, instance->editColumn));
    if (!text) return;
    int32_t length = HostGetHandleSize(text.get());
    // The text comes without a NUL, so the block grows by one byte: a 5-byte comment becomes 6
    // bytes with the NUL at index 5.
    if (HostSetHandleSize(text.get(), length + 1) != kErrNone) return;
    LockedBlock<char> bytes(text.get());
    bytes.get()[length] = '\0';
    SetWindowText(editor, bytes.get());
}

}  // namespace

void OpenCommentEditor(HWND window, POINT point, int16_t row, WindowInstance* instance) {
    int16_t column = ColumnAt(point.x, instance);
    if (instance->editing && (instance->editItem != row || instance->editColumn != column)) {
        CloseCommentEditor(window, instance);
    }
    // Still set here means the click fell on the cell being edited, which keeps its editor and
    // text.
    if (instance->editing) return;
    HWND listBox = ListBoxOf(window);
    if (!listBox) return;

    HostSelectWindow(window);
    DropEveryUndo();

    RECT client;
    GetClientRect(listBox, &client);
    int top = static_cast<int>(SendMessage(listBox, LB_GETTOPINDEX, 0, 0));
    RECT cell;
    cell.left = client.left + CommentColumnLeft(column, instance);
    cell.right = client.left + CommentColumnRight(column, instance);
    // With top row 10, row 12 and a row height of 20, the cell starts 40 below the client top.
    cell.top = client.top + (row - top) * instance->rowHeight;
    cell.bottom = cell.top + instance->rowHeight;
    InflateRect(&cell, -4, -2);

    instance->editing = 1;
    instance->editItem = row;
    HWND editor = CreateWindow(kEditorClass, "", kEditorStyle, cell.left, cell.top, cell.right - cell.left,
                               cell.bottom - cell.top, listBox, static_cast<HMENU>(kCommentEditorId),
                               HostGetClassInstance(), nullptr);
    if (!editor) {
        instance->editing = 0;
        return;
    }
    instance->editWindow = editor;
    // The old procedure is stored before the new one goes in, because CommentEditorProc forwards
    // through editProc and answers 0 while that is null.
    instance->editProc = reinterpret_cast<WNDPROC>(GetWindowLong(editor, GWL_WNDPROC));
    SetWindowLong(editor, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(CommentEditorProc));
    // Has to be set before PutCommentIntoEditor, which reads it to choose the comment.
    instance->editColumn = column;
    SendMessage(editor, WM_SETFONT, static_cast<WPARAM>(HostGetFont(kFontNormal)), 0);
    PutCommentIntoEditor(editor, instance, row);

    SetFocus(editor);
    // The caret goes where the user clicked.
    POINT caret = point;
    ClientToScreen(window, &caret);
    ScreenToClient(editor, &caret);
    SendMessage(editor, WM_LBUTTONDOWN, 0, MAKELPARAM(static_cast<WORD>(caret.x), static_cast<WORD>(caret.y)));
    DWORD selection = static_cast<DWORD>(SendMessage(editor, EM_GETSEL, 0, 0));
    WORD end = HIWORD(selection);
    // The simulated click let the control work out the character position; start and end set alike
    // leave a caret with nothing selected.
    SendMessage(editor, EM_SETSEL, 0, MAKELPARAM(end, end));
}

LRESULT CommentEditorProc(HWND editor, UINT message, WPARAM wParam, LPARAM lParam) {
    // The editor is a child of the list box, which is a child of the window that owns the
    // instance.
    HWND window = GetParent(GetParent(editor));
    LRESULT result = 0;
    if (HostPreFilterWindowMessage(window, message, wParam, lParam, &result)) return result;
    WindowInstance* instance = GetInstance(window);
    if (!instance) return DefWindowProc(editor, message, wParam, lParam);
    if (message == WM_CHAR && wParam == '\t') return 1;
    if (!instance->editProc) return 0;
    return CallWindowProc(instance->editProc, editor, message, wParam, lParam);
}

void CloseCommentEditor(HWND window, WindowInstance* instance) {
    if (!instance || !instance->editing) return;
    HWND editor = instance->editWindow;

    // The text's length from the editor's lines: the last line's start plus its length.
    LRESULT lines = SendMessage(editor, EM_GETLINECOUNT, 0, 0);
    LRESULT lastStart = SendMessage(editor, EM_LINEINDEX, static_cast<WPARAM>(lines - 1), 0);
    LRESULT lastLength = SendMessage(editor, EM_LINELENGTH, static_cast<WPARAM>(lastStart), 0);
    // One more for the NUL: "ab\r\ncde" has its last line at 4 with length 3, which gives 8.
    int32_t length = static_cast<int32_t>(lastStart + lastLength + 1);

    if (length > 0) {
        TempHandle text(HostNewHandle(length));
        if (text) {
            {
                LockedBlock<char> bytes(text.get());
                GetWindowText(editor, bytes.get(), length);
            }
            // Drops the NUL again, as comments are stored without one.
            HostSetHandleSize(text.get(), length - 1);
            ListItem item;
            if (ReadRecord(instance->items, instance->editItem, &item)) {
                ReplaceCommentText(&item.comments, instance->editColumn, text.get());
                WriteRecord(instance->items, instance->editItem, item);
            }
        }
    }

    // editing is cleared first: destroying the editor takes its focus away.
    instance->editing = 0;
    DestroyWindow(editor);
    instance->editWindow = 0;

    DropEveryUndo();
    MarkModified(window);
}
