#include "model/adding.h"

#include <kelvarin/kelvarin.h>

namespace {
constexpr int32_t kMessageDocumentChanged = 49;
}

void MarkModified(HWND window) { HostSendWindowMessage(window, kMessageDocumentChanged, 1, 0, 0, 0); }
