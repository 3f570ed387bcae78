/*
 * Keeps one process-wide text value that the put, get and clear functions share, with a counter
 * that moves on each put or clear, even when the text stays the same.
 */
#include "controls/clipboard.h"

#include <win16/headless.h>

namespace w16::controls {
namespace {

struct Clipboard {
    bool hasText = false;
    std::string text;
    uint32_t changes = 0;
};

Clipboard& TheClipboard() {
    static Clipboard clipboard;
    return clipboard;
}

}  // namespace

void PutClipboardText(const std::string& text) {
    TheClipboard().hasText = true;
    TheClipboard().text = text;
    ++TheClipboard().changes;
}

bool GetClipboardText(std::string* out) {
    // Text put as an empty string still counts as text; on false, *out is left untouched.
    if (!TheClipboard().hasText) return false;
    *out = TheClipboard().text;
    return true;
}

void ClearClipboard() {
    // Assigning a fresh Clipboard zeroes the counter, so it is carried across: after 3 changes, a
    // clear gives 4.
    const uint32_t changes = TheClipboard().changes;
    TheClipboard() = Clipboard{};
    TheClipboard().changes = changes + 1;
}

uint32_t ClipboardChanges() { return TheClipboard().changes; }

}  // namespace w16::controls

void w16::SetClipboardText(const std::string& text) { controls::PutClipboardText(text); }
bool w16::GetClipboardText(std::string* out) { return controls::GetClipboardText(out); }
uint32_t w16::ClipboardTextChanges() { return controls::ClipboardChanges(); }
