/*
 * Closes the in-place editor: its text goes into the comment of the record being edited, then the
 * edit window is destroyed, the host is told to drop undo and the document is marked modified.
 */
#include "view/comment_editor.h"

#include "base/host_library.h"
#include "model/adding.h"
#include "model/item_list.h"
#include "model/item_texts.h"

#include <kelvarin/kelvarin.h>

void CloseCommentEditor(HWND window, WindowInstance* instance) {
    // Also stops a nested call made while the editor is being destroyed, as editing is already 0
    // by then.
    if (!instance || !instance->editing) return;
    HWND editor = instance->editWindow;

    // The text's length from the editor's lines: the last line's start plus its length.
    LRESULT lines = SendMessage(editor, EM_GETLINECOUNT, 0, 0);
    LRESULT lastStart = SendMessage(editor, EM_LINEINDEX, static_cast<WPARAM>(lines - 1), 0);
    // EM_LINELENGTH takes a character index, not a line number. If the last line starts at 7 and
    // holds 5 characters, length becomes 7 + 5 + 1 = 13, NUL included.
    LRESULT lastLength = SendMessage(editor, EM_LINELENGTH, static_cast<WPARAM>(lastStart), 0);
    int32_t length = static_cast<int32_t>(lastStart + lastLength + 1);

    if (length > 0) {
        TempHandle text(HostNewHandle(length));
        if (text) {
            {
                LockedBlock<char> bytes(text.get());
                GetWindowText(editor, bytes.get(), length);
            }
            // Drops the NUL (13 bytes become 12) after the inner block has ended the lock.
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

    HostSendHandlerMessage(kTypeHIDE, kMsgDropAllUndo, 0, 0, 0, 0);
    MarkModified(window);
}
