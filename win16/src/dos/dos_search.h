// The directory searches of _dos_findfirst that have not ended yet.
#pragma once

#include <cstddef>

namespace w16 {
size_t OpenDosSearches();
}  // namespace w16

namespace w16::dos {
void ReleaseDosSearches();
}  // namespace w16::dos
