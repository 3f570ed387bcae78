/*
 * Builds a window's caption from a prefix and a document or folder name, and tells the host's HIDE
 * handler about it. ApplyWindowTitle has BuildWindowTitle join the two parts, sets the caption,
 * then announces it. WithdrawWindowTitle reports the caption the window carries at that moment.
 * SetFolderTitle changes only the stored name, so a new folder name shows after the next
 * ApplyWindowTitle.
 */
#include "render/window_titles.h"

#include "base/bounded_text.h"
#include "base/host_library.h"

#include <kelvarin/kelvarin.h>

#include <cstring>

namespace {

constexpr int16_t kProjectSecondText = 15;
constexpr int kSecondTextSize = 18;

}  // namespace

void DocumentName(FileRef file, char* name) {
    char text[256];
    if (file == kNoDocumentFile) {
        HostGetIndString(text, kTextStrings, kUntitledName);
        JoinText(name, kDocumentNameSize, {text});
        return;
    }
    FileSpec spec{};
    HostGetFileSpec(file, &spec);
    // Ends the path inside its array even when it fills every byte. fileName is just as large, so
    // the file part fits.
    spec.path[sizeof spec.path - 1] = 0;
    char fileName[sizeof spec.path];
    JoinText(fileName, sizeof fileName, {HostPathFileName(spec.path)});
    HostCopyDisplayName(fileName, text);
    JoinText(name, kDocumentNameSize, {text});
}

void BuildWindowTitle(char* title, const WindowInstance* instance) {
    int16_t prefix = instance->windowType == kTypePROJ   ? kTitlePrefixProject
                     : instance->windowType == kTypeLIBR ? kTitlePrefixLibrary
                                                         : kTitlePrefixFolder;
    char prefixText[256];
    HostGetIndString(prefixText, kTitlePrefixStrings, prefix);
    char name[kDocumentNameSize];
    if (instance->windowType == kTypeFOLD) {
        JoinText(name, sizeof name, {instance->folderTitle});
    } else {
        DocumentName(instance->fileRef, name);
    }
    JoinText(title, kTitleSize, {prefixText, name});
}

void ApplyWindowTitle(HWND window, const WindowInstance* instance) {
    char title[kTitleSize];
    BuildWindowTitle(title, instance);
    SetWindowText(window, title);
    // Stays empty unless the window is a project. Both texts are locals, so the pointers sent
    // below hold only until this function returns.
    char second[kSecondTextSize] = {0};
    if (instance->windowType == kTypePROJ) {
        char text[256];
        HostGetIndString(text, kTextStrings, kProjectSecondText);
        JoinText(second, sizeof second, {text});
    }
    HostSendHandlerMessage(kTypeHIDE, kMsgTitleShown, reinterpret_cast<intptr_t>(title),
                           reinterpret_cast<intptr_t>(second), 0, 0);
}

void WithdrawWindowTitle(HWND window) {
    char title[kTitleSize];
    // Read back from the window, not rebuilt, so it matches the caption even if the stored name
    // has changed since.
    GetWindowText(window, title, kTitleSize);
    HostSendHandlerMessage(kTypeHIDE, kMsgTitleWithdrawn, reinterpret_cast<intptr_t>(title), 0, 0, 0);
}

void SetFolderTitle(WindowInstance* instance, Handle name) {
    std::memset(instance->folderTitle, 0, sizeof instance->folderTitle);
    int32_t size = HostGetHandleSize(name);
    if (!name || size <= 0) return;
    LockedBlock<const char> text(name);
    // The block's size bounds the search: 40 bytes without a NUL give length 40, which the next
    // step cuts to at most 33.
    const size_t length = strnlen(text.get(), static_cast<size_t>(size));
    const size_t kept = CutAtCharacter(text.get(), length, static_cast<size_t>(kFolderTitleLength));
    std::memcpy(instance->folderTitle, text.get(), kept);
}
