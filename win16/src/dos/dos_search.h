// The directory searches of _dos_findfirst that have not ended yet.
#pragma once

#include <cstddef>

namespace w16 {

size_t OpenDosSearches();
void ReleaseDosSearches();

}  // namespace w16
