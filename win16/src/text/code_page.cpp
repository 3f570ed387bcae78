// Decoding and case pairs of the UTF-8 code page (see internal/code_page.h).
#include "internal/code_page.h"

namespace w16 {

namespace {

// Code points of Windows-1252 bytes 0x80 to 0x9F; 0 where the code page has none.
constexpr uint16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

bool IsContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }

bool Between(uint32_t c, uint32_t low, uint32_t high) { return c >= low && c <= high; }

}  // namespace

uint32_t Windows1252CodePoint(uint8_t byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        uint16_t code = kHighControls[byte - 0x80];
        return code ? code : byte;  // the five unassigned bytes keep their C1 code
    }
    return byte;
}

uint8_t Windows1252Byte(uint32_t code) {
    if (code < 0x80 || Between(code, 0xA0, 0xFF)) return static_cast<uint8_t>(code);
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == code) return static_cast<uint8_t>(0x80 + i);
    }
    return 0;
}

Character DecodeCharacter(const char* p, const char* end) {
    const auto* b = reinterpret_cast<const uint8_t*>(p);
    const ptrdiff_t available = end - p;
    const uint8_t lead = b[0];
    if (lead < 0x80) return {lead, 1, false};
    int length = 0;
    uint32_t code = 0;
    uint32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1Fu, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0Fu, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07u, least = 0x10000;
    }
    if (length == 0 || available < length) return {Windows1252CodePoint(lead), 1, true};
    for (int i = 1; i < length; ++i) {
        if (!IsContinuation(b[i])) return {Windows1252CodePoint(lead), 1, true};
        code = (code << 6) | (b[i] & 0x3Fu);
    }
    if (code < least || code > 0x10FFFF || Between(code, 0xD800, 0xDFFF))
        return {Windows1252CodePoint(lead), 1, true};
    return {code, length, false};
}

int EncodeUtf8(uint32_t code, char* out) {
    auto* o = reinterpret_cast<uint8_t*>(out);
    if (code < 0x80) {
        o[0] = static_cast<uint8_t>(code);
        return 1;
    }
    if (code < 0x800) {
        o[0] = static_cast<uint8_t>(0xC0 | (code >> 6));
        o[1] = static_cast<uint8_t>(0x80 | (code & 0x3F));
        return 2;
    }
    if (code > 0x10FFFF || Between(code, 0xD800, 0xDFFF)) code = kReplacementCharacter;
    if (code < 0x10000) {
        o[0] = static_cast<uint8_t>(0xE0 | (code >> 12));
        o[1] = static_cast<uint8_t>(0x80 | ((code >> 6) & 0x3F));
        o[2] = static_cast<uint8_t>(0x80 | (code & 0x3F));
        return 3;
    }
    o[0] = static_cast<uint8_t>(0xF0 | (code >> 18));
    o[1] = static_cast<uint8_t>(0x80 | ((code >> 12) & 0x3F));
    o[2] = static_cast<uint8_t>(0x80 | ((code >> 6) & 0x3F));
    o[3] = static_cast<uint8_t>(0x80 | (code & 0x3F));
    return 4;
}

// Ranges where capital and small letter alternate: the capital on the even
// code when capitalEven, else on the odd one.
struct AlternatingRange {
    uint32_t first;
    uint32_t last;
    bool capitalEven;
};

constexpr AlternatingRange kAlternating[] = {
    {0x0100, 0x012F, true},  {0x0132, 0x0137, true},  {0x0139, 0x0148, false}, {0x014A, 0x0177, true},
    {0x0179, 0x017E, false}, {0x0460, 0x0481, true},  {0x048A, 0x04BF, true},  {0x04C1, 0x04CE, false},
    {0x04D0, 0x052F, true},
};

// Pairs that are offset by a constant: small = capital + offset.
struct OffsetRange {
    uint32_t firstCapital;
    uint32_t lastCapital;
    uint32_t offset;
};

constexpr OffsetRange kOffsets[] = {
    {'A', 'Z', 0x20},       {0x00C0, 0x00D6, 0x20}, {0x00D8, 0x00DE, 0x20}, {0x0391, 0x03A1, 0x20},
    {0x03A3, 0x03AB, 0x20}, {0x0388, 0x038A, 0x25}, {0x038E, 0x038F, 0x3F}, {0x0410, 0x042F, 0x20},
    {0x0400, 0x040F, 0x50},
};

struct SinglePair {
    uint32_t capital;
    uint32_t small;
};

constexpr SinglePair kSingles[] = {
    {0x0178, 0x00FF}, {0x0386, 0x03AC}, {0x038C, 0x03CC}, {0x04C0, 0x04CF},
};

// One way only, each to a shorter form: the capitals of dotless i and long s
// are I and S, whose small letters are i and s.
constexpr SinglePair kUpperOnly[] = {{'I', 0x0131}, {'S', 0x017F}};
// The small letters of dotted capital I, the Kelvin, Angstrom and Ohm signs
// and capital sharp s, whose capitals are I, K, A ring, omega and none.
constexpr SinglePair kLowerOnly[] = {
    {0x0130, 'i'}, {0x212A, 'k'}, {0x212B, 0x00E5}, {0x2126, 0x03C9}, {0x1E9E, 0x00DF},
};

uint32_t UpperCodePoint(uint32_t code) {
    for (const OffsetRange& r : kOffsets) {
        if (Between(code, r.firstCapital + r.offset, r.lastCapital + r.offset)) return code - r.offset;
    }
    if (code == 0x03C2) return 0x03A3;  // final sigma
    for (const SinglePair& s : kSingles) {
        if (code == s.small) return s.capital;
    }
    for (const SinglePair& s : kUpperOnly) {
        if (code == s.small) return s.capital;
    }
    for (const AlternatingRange& r : kAlternating) {
        if (Between(code, r.first, r.last) && ((code & 1) == (r.capitalEven ? 1u : 0u))) return code - 1;
    }
    return code;
}

uint32_t LowerCodePoint(uint32_t code) {
    for (const OffsetRange& r : kOffsets) {
        if (Between(code, r.firstCapital, r.lastCapital)) return code + r.offset;
    }
    for (const SinglePair& s : kSingles) {
        if (code == s.capital) return s.small;
    }
    for (const SinglePair& s : kLowerOnly) {
        if (code == s.capital) return s.small;
    }
    for (const AlternatingRange& r : kAlternating) {
        if (Between(code, r.first, r.last) && ((code & 1) == (r.capitalEven ? 0u : 1u))) return code + 1;
    }
    return code;
}

size_t CharacterBoundary(const char* text, size_t length, size_t limit) {
    size_t at = 0;
    while (at < length) {
        if (static_cast<uint8_t>(text[at]) < 0x80) {  // a byte of its own: no decoding
            if (at + 1 > limit) break;
            ++at;
            continue;
        }
        Character c = DecodeCharacter(text + at, text + length);
        if (at + static_cast<size_t>(c.length) > limit) break;
        at += static_cast<size_t>(c.length);
    }
    return at;
}

}  // namespace w16
