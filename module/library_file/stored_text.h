// Texts as library files store them. The original system wrote Windows-1252;
// this one writes UTF-8. A stored text that is not valid UTF-8 (a lone byte
// 0x80 or above, as Windows-1252 accents are) is read as Windows-1252 and
// converted, so an old library reads as it did and a new one keeps every
// character it was saved with.
#pragma once

#include <kelvarin/kelvarin.h>

#include <cstddef>
#include <string>
#include <string_view>

bool IsValidUtf8(std::string_view text);
std::string Windows1252ToUtf8(std::string_view text);

// Converts each NUL-terminated string of the block that is not valid UTF-8.
// kErrNoMemory when the block could not grow; it is then left as it was.
HostErr DecodeStoredTextBlock(Handle block);

// Converts a NUL-terminated text in a buffer of size bytes, cut at a character boundary.
void DecodeStoredText(char* text, size_t size);
