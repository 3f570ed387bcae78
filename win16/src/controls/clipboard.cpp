#include "controls/clipboard.h"

#include <win16/headless.h>

namespace w16::controls {
namespace {

struct Clipboard {
    bool hasText = false;
    std::string text;
};

Clipboard& TheClipboard() {
    static Clipboard clipboard;
    return clipboard;
}

}  // namespace

void PutClipboardText(const std::string& text) {
    TheClipboard().hasText = true;
    TheClipboard().text = text;
}

bool GetClipboardText(std::string* out) {
    if (!TheClipboard().hasText) return false;
    *out = TheClipboard().text;
    return true;
}

void ClearClipboard() { TheClipboard() = Clipboard{}; }

}  // namespace w16::controls

void w16::SetClipboardText(const std::string& text) { controls::PutClipboardText(text); }
