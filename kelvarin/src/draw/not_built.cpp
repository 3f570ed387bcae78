// Section 8 operations that are not built yet: each says so and stops.
#include <kelvarin/kelvarin.h>

#include <cstdio>
#include <cstdlib>

namespace {
// Prints the operation's name to stderr and aborts, so a call stops at the operation it needed
// instead of going on with a made-up result. abort skips static destructors and atexit handlers,
// so no shutdown code runs after the message. [[noreturn]] tells the compiler that the
// value-returning functions below need no return statement.
[[noreturn]] void NotBuilt(const char* name) {
    std::fprintf(stderr, "kelvarin: %s is not built yet\n", name);
    std::abort();
}
}  // namespace

// The name is a plain literal with no tie to the function, so a rename has to change both.
HFONT HostGetFont(int16_t) { NotBuilt("HostGetFont"); }
HFONT HostGetPrinterFont(HDC) { NotBuilt("HostGetPrinterFont"); }
void HostSetCursor(int16_t) { NotBuilt("HostSetCursor"); }
// A yes-or-no question stops as well, since FALSE would pass for a real answer.
BOOL HostIsScreenDC(HDC) { NotBuilt("HostIsScreenDC"); }
void HostEraseRect(HDC, const RECT*) { NotBuilt("HostEraseRect"); }
void HostEraseRgn(HDC, HRGN) { NotBuilt("HostEraseRgn"); }
void HostFillBackground(HWND, HDC, const RECT*) { NotBuilt("HostFillBackground"); }
void HostGetClipRect(HDC, RECT*) { NotBuilt("HostGetClipRect"); }
void HostSetClipRect(HDC, const RECT*) { NotBuilt("HostSetClipRect"); }
BOOL HostIsRectEmpty(const RECT*) { NotBuilt("HostIsRectEmpty"); }
void HostDrawTextInRect(HDC, const char*, int16_t, const RECT*, int16_t) { NotBuilt("HostDrawTextInRect"); }
void HostDrawTextJustified(HDC, const char*, int16_t, const RECT*, int16_t) { NotBuilt("HostDrawTextJustified"); }
int16_t HostTextWidth(HDC, const char*) { NotBuilt("HostTextWidth"); }
void HostFitText(HDC, const char*, char*, int16_t) { NotBuilt("HostFitText"); }
void HostDrawFormattedText(HDC, int16_t, const RECT*, int16_t, int16_t, intptr_t, intptr_t, intptr_t) {
    NotBuilt("HostDrawFormattedText");
}
void HostGetLayoutFieldRect(int16_t, int16_t, RECT*, POINT) { NotBuilt("HostGetLayoutFieldRect"); }
HostExtent HostGetPictureSize(int16_t) { NotBuilt("HostGetPictureSize"); }
void HostDrawPicture(int16_t, HDC, int16_t, int16_t, int16_t, int16_t, int16_t) { NotBuilt("HostDrawPicture"); }
Handle HostLoadPicture(int16_t, HINSTANCE, const RECT*) { NotBuilt("HostLoadPicture"); }
void HostDrawPictureRect(Handle, HDC, const RECT*, const RECT*) { NotBuilt("HostDrawPictureRect"); }
uint16_t HostNewPictureContext(HWND) { NotBuilt("HostNewPictureContext"); }
void HostDisposePictureContext(uint16_t) { NotBuilt("HostDisposePictureContext"); }
void HostBindPictureContext(uint16_t, HDC) { NotBuilt("HostBindPictureContext"); }
void HostDrawClipFrame(int32_t, ClipId, uint16_t, const RECT*, uint16_t) { NotBuilt("HostDrawClipFrame"); }
// The array parameter is adjusted to a pointer, so this declares the same function as const
// int32_t* would, and the 2 is not checked.
void HostDrawClipAudio(HDC, int32_t, ClipId, int16_t, int16_t, int16_t, const int32_t[2]) { NotBuilt("HostDrawClipAudio"); }
