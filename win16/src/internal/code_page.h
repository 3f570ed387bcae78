// The ANSI code page of win16 is UTF-8. A byte that does not start a valid
// UTF-8 sequence is read as one Windows-1252 character, so texts written by
// the original system still show, sort and find as they did.
#pragma once

#include <cstddef>
#include <cstdint>

namespace w16 {

constexpr uint32_t kReplacementCharacter = 0xFFFD;

// The character at p (p < end): its code point and its length in bytes (at least 1).
struct Character {
    uint32_t code;
    int length;
    bool stray;  // a single byte read as Windows-1252
};
Character DecodeCharacter(const char* p, const char* end);

uint32_t Windows1252CodePoint(uint8_t byte);
// The Windows-1252 byte of a code point, 0 when the code page has none.
uint8_t Windows1252Byte(uint32_t code);

// Writes the UTF-8 form of code (at most 4 bytes); returns its length.
int EncodeUtf8(uint32_t code, char* out);

// Case pairs of Latin, Greek and Cyrillic, and the mappings that go one way
// only and shorten the UTF-8 form: dotless i and long s to I and S, dotted
// capital I, the Kelvin, Angstrom and Ohm signs and capital sharp s to i, k,
// a ring, omega and sharp s. No mapping lengthens a text, so it converts in place.
uint32_t UpperCodePoint(uint32_t code);
uint32_t LowerCodePoint(uint32_t code);

// The number of bytes of text (length bytes) that end on a character
// boundary and fit in limit bytes.
size_t CharacterBoundary(const char* text, size_t length, size_t limit);

}  // namespace w16
