// Joining texts into a fixed buffer, cut at its end and always terminated.
#pragma once

#include <cstddef>
#include <initializer_list>

inline void JoinText(char* out, size_t size, std::initializer_list<const char*> parts) {
    if (size == 0) return;
    size_t n = 0;
    for (const char* part : parts) {
        for (const char* p = part; p && *p && n + 1 < size; ++p) out[n++] = *p;
    }
    out[n] = 0;
}
