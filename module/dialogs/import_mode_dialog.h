// Dialog 1072: how a project file comes into its new folder.
#pragma once

#include <cstdint>

// The mode of the chosen button (-1, -2 or -3 for buttons 10, 11, 12; -1 when
// none is checked), or 0 for Cancel and the close box.
int16_t AskImportMode();
