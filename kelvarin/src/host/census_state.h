// What the host itself holds of win16's objects, so that the census counts
// only what a scenario left behind.
#pragma once

namespace kv {

// Takes note of the device contexts and drawing objects the host holds now.
void NoteHostObjects();
// Drawing objects the host makes later for itself (a font made on first
// use): +n when made, -n when deleted.
void NoteHostGdiObjects(int delta);

}  // namespace kv
