// Text helpers of the host (Windows-1252, no lead bytes).
#pragma once

namespace kv {

char FoldCase(char c);       // lower case of a Windows-1252 letter
int CompareCaseBlind(const char* a, const char* b);

}  // namespace kv
