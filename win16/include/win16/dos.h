// The run-time library's DOS directory search and quicksort.
#pragma once

#include <cstdlib>  // qsort: the run-time library's quicksort

#include <win16/windows.h>

constexpr unsigned _A_NORMAL = 0x00;
constexpr unsigned _A_RDONLY = 0x01;
constexpr unsigned _A_HIDDEN = 0x02;
constexpr unsigned _A_SYSTEM = 0x04;
constexpr unsigned _A_SUBDIR = 0x10;
constexpr unsigned _A_ARCH = 0x20;

// The search state and the entry found. reserved names the search (its
// directory and pattern live in win16). name holds a whole Linux file name,
// not only an 8.3 one, so that no file of a directory is passed over.
struct find_t {
    char reserved[21];
    char attrib;
    unsigned short wr_time;
    unsigned short wr_date;
    long size;
    char name[260];
};

// 0 when an entry matched the pattern ("C:\DIR\*.*"; '?' and '*', matched
// case-blind) with the attributes; non-zero when there is none. A search
// that ends (non-zero) releases its state.
unsigned _dos_findfirst(const char* path, unsigned attributes, find_t* state);
unsigned _dos_findnext(find_t* state);

namespace w16 {
// For the host and tests: searches begun and not yet ended (their state is
// released when a search ends, or when win16 stops).
size_t OpenDosSearches();
}  // namespace w16
