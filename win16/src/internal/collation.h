// The full comparison of lstrcmp (withCase) and lstrcmpi, level by level over
// every collation element, without the one-pass form for plain ASCII: tests
// hold the two to the same order.
#pragma once

#include <win16/windows.h>

namespace w16 {

int CompareEveryLevel(LPCSTR a, LPCSTR b, bool withCase);

}  // namespace w16
