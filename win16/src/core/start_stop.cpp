// Starting and stopping win16, and the census of what is alive.
#include "internal/gdi.h"
#include "internal/hooks.h"
#include "internal/system.h"
#include "internal/window.h"

#include <win16/dialog_driver.h>
#include <win16/headless.h>

namespace w16 {

namespace {
// Brings the system up and down in a fixed order and counts the live objects. Start refuses to run
// while this flag is set and Stop does nothing while it is clear, so the two have to alternate.
bool g_started = false;
}

bool Started() { return g_started; }

bool Start(int screenWidth, int screenHeight) {
    if (g_started || screenWidth <= 0 || screenHeight <= 0 || screenWidth > kLargestScreen || screenHeight > kLargestScreen) return false;
    ResetHandles();
    ResetMessageState();
    ResetInputState();
    ResetFocusState();
    ResetSystemState();
    ResetJournal();
    ResetPrinting();
    CreateScreen(screenWidth, screenHeight);
    CreateStockObjects();
    ResetCursorsAndIcons();
    // CreateWindow returns 0 until this is set. The screen already exists here, because
    // StartWindowManager takes the desktop's size from it.
    g_started = true;
    StartWindowManager();
    RegisterSystemControlClasses();
    RepaintScreen();
    return true;
}

void Stop() {
    if (!g_started) return;
    // Windows go first, because their procedures still receive messages and may use device
    // contexts, GDI objects and classes until they are gone.
    StopWindowManager();
    ResetControlsState();
    DestroyAllDcs();
    DestroyAllGdiObjects();
    FreeAllGlobals();
    ResetPrinting();
    ResetClasses();
    ResetMessageState();
    ResetInputState();
    ResetFocusState();
    ResetCursorsAndIcons();
    DestroyScreen();
    ResetHandles();
    g_started = false;
}

Census Count() {
    Census c;
    c.windows = LiveWindowCount();
    c.deviceContexts = LiveDcCount();
    c.gdiObjects = LiveGdiObjectCount();
    c.menus = LiveMenuCount();
    c.globalBlocks = LiveGlobalCount();
    return c;
}

}  // namespace w16
