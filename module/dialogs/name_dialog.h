// The dialog that names a folder.
#pragma once

#include "base/window_instance.h"

#include <kelvarin/kelvarin.h>

// Edits the name block in dialog 1058; true when confirmed.
bool RunNameDialog(Handle name, WindowInstance* instance);
