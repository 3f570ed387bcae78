/*
 * Sends the host's set-modified message for a window, with value 1.
 */
#include "edits/mark_modified.h"

#include <kelvarin/kelvarin.h>

void MarkModified(HWND window) { HostSendWindowMessage(window, kMsgSetModified, 1, 0, 0, 0); }
