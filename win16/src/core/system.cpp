// System colours and metrics, beeps, and the global memory blocks of the
// print dialog.
#include "internal/handles.h"
#include "internal/system.h"

#include <win16/headless.h>

#include <vector>

namespace w16 {

namespace {

// The default colour scheme.
constexpr COLORREF kSysColors[kSysColorCount] = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(0, 128, 128),    // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(255, 255, 255),  // COLOR_INACTIVECAPTION
    RGB(255, 255, 255),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(255, 255, 255),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(0, 0, 0),        // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
};

// The memory behind an HGLOBAL, created by GlobalAlloc and deleted by GlobalFree. The bytes are
// not resized after allocation, so a pointer from GlobalLock holds until the block is freed.
struct GlobalBlock {
    std::vector<uint8_t> bytes;
    int locks = 0;
};

int g_beeps = 0;

// The handles of the live blocks, kept so that FreeAllGlobals can find them. GlobalAlloc adds to
// the list and GlobalFree removes from it.
std::vector<HGLOBAL>& GlobalHandles() {
    static std::vector<HGLOBAL> handles;
    return handles;
}

}  // namespace

int LiveGlobalCount() { return CountHandles(ObjectKind::Global); }

void FreeAllGlobals() {
    // Works on a copy, because GlobalFree erases from the list being walked.
    std::vector<HGLOBAL> all = GlobalHandles();
    for (HGLOBAL h : all) GlobalFree(h);
    GlobalHandles().clear();
}

void ResetSystemState() { g_beeps = 0; }

int BeepCount() { return g_beeps; }

// Menus belong to the controls part; until it counts them there are none to count.
__attribute__((weak)) int LiveMenuCount() { return 0; }

}  // namespace w16

using namespace w16;

DWORD GetSysColor(int index) {
    // An index outside the table gives 0, which is also the value of black.
    if (index < 0 || index >= kSysColorCount) return 0;
    return kSysColors[index];
}

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN: return ScreenWidth();
        case SM_CYSCREEN: return ScreenHeight();
        case SM_CXVSCROLL:
        case SM_CYHSCROLL: return kScrollBarWidth;
        case SM_CYCAPTION: return kCaptionHeight;
        case SM_CXBORDER:
        case SM_CYBORDER: return kThinBorder;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME: return kDialogBorder;
        case SM_CXICON:
        case SM_CYICON: return kIconSize;
        case SM_CYMENU: return kMenuBarHeight;
        case SM_CXFRAME:
        case SM_CYFRAME: return kFrameBorder;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK: return 4;
        // Metrics not listed here read as 0.
        default: return 0;
    }
}

// Makes no sound; it only counts, for BeepCount.
void MessageBeep(UINT) { ++g_beeps; }

HGLOBAL GlobalAlloc(UINT, DWORD size) {
    constexpr DWORD kLargestBlock = 16u << 20;
    // The limit is 16 << 20, or 16777216 bytes; a block of exactly that size is still allowed.
    if (size > kLargestBlock) return 0;
    auto* block = new GlobalBlock;
    // The block is zeroed whatever flags were passed. A size of 0 becomes one byte, so that
    // GlobalLock has a non-null pointer to return; GlobalSize then reports 1.
    block->bytes.assign(size ? size : 1, 0);
    HGLOBAL h = NewHandle(ObjectKind::Global, block);
    if (!h) {
        delete block;
        return 0;
    }
    GlobalHandles().push_back(h);
    return h;
}

HGLOBAL GlobalFree(HGLOBAL h) {
    auto* block = Lookup<GlobalBlock>(h, ObjectKind::Global);
    // Returning the handle itself signals failure, and 0 signals success. The lock count plays no
    // part.
    if (!block) return h;
    delete block;
    FreeHandle(h);
    auto& all = GlobalHandles();
    // Each handle is in the list once, so the search can stop at the first match.
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] == h) {
            all.erase(all.begin() + static_cast<long>(i));
            break;
        }
    }
    return 0;
}

void* GlobalLock(HGLOBAL h) {
    auto* block = Lookup<GlobalBlock>(h, ObjectKind::Global);
    if (!block) return nullptr;
    ++block->locks;
    return block->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL h) {
    auto* block = Lookup<GlobalBlock>(h, ObjectKind::Global);
    if (!block || block->locks == 0) return FALSE;
    // TRUE means the block is still locked. After two locks the first unlock goes from 2 to 1 and
    // returns TRUE, the second reaches 0 and returns FALSE.
    return --block->locks > 0 ? TRUE : FALSE;
}

DWORD GlobalSize(HGLOBAL h) {
    auto* block = Lookup<GlobalBlock>(h, ObjectKind::Global);
    return block ? static_cast<DWORD>(block->bytes.size()) : 0;
}
