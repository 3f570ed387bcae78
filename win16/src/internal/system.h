// System state shared across win16: colours, the clock, beeps, the census.
#pragma once

#include <win16/windows.h>

#include <cstdint>

namespace w16 {

constexpr int kSysColorCount = 21;
constexpr int kIconSize = 32;
constexpr int kMenuBarHeight = 18;

int LiveGlobalCount();
void FreeAllGlobals();
void ResetSystemState();
void ResetCursorsAndIcons();
// Menus are objects of the controls part; it counts them when it defines this.
int LiveMenuCount();

}  // namespace w16
