// Text helpers of the host (UTF-8, the ANSI code page).
#pragma once

#include <string>

namespace kv {

std::string FoldCase(const char* text);  // the text in small letters
int CompareCaseBlind(const char* a, const char* b);

}  // namespace kv
