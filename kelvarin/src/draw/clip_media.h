// What the clip drawings need to know of a clip's media.
#pragma once

#include <kelvarin/kelvarin.h>

#include <string>

namespace kv {

struct ClipMedia {
    bool synthetic = false;   // a COLR or LAYR file: no disk file
    COLORREF colour = 0;      // synthetic: the colour it shows
    std::string path;         // otherwise the Linux path of its file ("" when none)
};
// false when the clip or its file is not live.
bool FindClipMedia(ClipId clip, ClipMedia* media);

// A grey box with a black cross: media that cannot be read.
void DrawMissingMedia(HDC dc, const RECT& rect);

}  // namespace kv
