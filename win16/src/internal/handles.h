// One 16-bit handle space for every object win16 hands out: windows, device
// contexts, GDI objects, global blocks, cursors and icons. A handle names one
// live object of one kind; a handle of the wrong kind finds nothing.
//
// Values 1 to 0x1F are never issued: HWND_BOTTOM is 1, and brushes given as
// COLOR_x + 1 (class backgrounds, FillRect) must not collide with real ones.
#pragma once

#include <win16/windows.h>

#include <cstdint>

namespace w16 {

enum class ObjectKind : uint8_t {
    None,
    Window,
    DC,
    Pen,
    Brush,
    Font,
    Region,
    Palette,
    Bitmap,
    Global,
    Cursor,
    Icon,
};

constexpr HANDLE kFirstHandle = 0x20;

// A fresh handle for the object, or 0 when every handle is in use.
HANDLE NewHandle(ObjectKind kind, void* object);
void FreeHandle(HANDLE handle);
ObjectKind KindOf(HANDLE handle);
void* ObjectOf(HANDLE handle, ObjectKind kind);
template <class T>
T* Lookup(HANDLE handle, ObjectKind kind) {
    return static_cast<T*>(ObjectOf(handle, kind));
}
int CountHandles(ObjectKind kind);
// Forgets every handle; the next one issued is kFirstHandle again.
void ResetHandles();

}  // namespace w16
