#include "render/text_listing.h"

// FIXME: not built yet.
void ExportTextListing(HWND, WindowInstance*) {}
