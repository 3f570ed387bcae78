// lstrcmp and lstrcmpi: the sort order of the language driver, over the
// characters of the UTF-8 code page (internal/code_page.h).
//
// Every byte is a collation element of three weights, compared level by level
// over the whole string: first the primary weights (the letter, case and
// accent ignored), then on a tie the secondary weights (the accent), then the
// tertiary weights (the case: lower before upper). A shorter string that is a
// prefix of a longer one sorts first at the level where it ends.
//
// | bytes                                        | primary            | secondary | tertiary |
// |----------------------------------------------|--------------------|-----------|----------|
// | controls, space, punctuation, symbols        | 1 + rank by code   | 0         | 0        |
// | '0' to '9'                                   | 300 + digit        | 0         | 0        |
// | 'a' to 'z', 'A' to 'Z'                       | 400 + 4 x letter   | 0         | 0 / 1    |
// | accented letters (A grave ... y diaeresis)   | their base letter  | the accent| 0 / 1    |
// | thorn                                        | after z            | 0         | 0 / 1    |
// | ligatures ae, oe and sharp s                 | two letters        | 12        | 0 / 1    |
//
// Accents, in secondary order: none 0, grave 1, acute 2, circumflex 3,
// tilde 4, diaeresis 5, ring 6, cedilla 7, stroke 8, caron 9, eth 10, hook 11,
// ligature 12. Symbols (multiplication and division signs, ordinals,
// superscript digits, currency signs) sort among the punctuation by code.
//
// A letter of Latin Extended-A sorts with its base letter, its accent as the
// secondary weight (20 and up, by code). Every other character Windows-1252
// lacks sorts after every letter above, by the code of its small letter
// (Greek, Cyrillic, CJK, ...), with its case as the tertiary weight: so
// capital and small letters of every case pair compare equal under lstrcmpi.
// Greek vowels with tonos or dialytika and Cyrillic io sort with their base
// letter, the mark as the secondary weight. A letter whose case mapping has
// another length (dotless i, long s, the Kelvin sign ...) sorts as the letter
// it maps to, its tertiary weight after that letter's two cases.
#include "internal/code_page.h"
#include "internal/collation.h"

#include <win16/windows.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace {

struct Weights {
    uint32_t primary = 0;
    uint8_t secondary = 0;
    uint8_t tertiary = 0;
    uint8_t expandsTo = 0;  // the second letter of a ligature, 0 for a single element
};

constexpr uint16_t kDigitBase = 300;
constexpr uint16_t kLetterBase = 400;
constexpr uint8_t kLigature = 12;
constexpr uint32_t kBeyondWindows1252 = 1000;

constexpr uint16_t LetterWeight(char lower) { return static_cast<uint16_t>(kLetterBase + 4 * (lower - 'a')); }

constexpr uint8_t kExtendedAccents = 20;

// The base letters of U+0100 to U+017F, one a code.
constexpr char kLatinExtendedBase[] =
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiiiiijjkkkllllllllllnnnnnnnnnoooooooorrrrrrssssssssttttttuuuuuuuuuuuu"
    "wwyyyzzzzzzs";
static_assert(sizeof kLatinExtendedBase - 1 == 0x80, "one base letter for every code of the block");

struct MarkedLetter {
    uint32_t code;
    uint32_t base;  // small letter
    uint8_t mark;   // secondary weight: acute 2 (tonos), diaeresis 5 (dialytika)
};

constexpr MarkedLetter kMarkedLetters[] = {
    {0x0386, 0x03B1, 2}, {0x03AC, 0x03B1, 2}, {0x0388, 0x03B5, 2}, {0x03AD, 0x03B5, 2}, {0x0389, 0x03B7, 2},
    {0x03AE, 0x03B7, 2}, {0x038A, 0x03B9, 2}, {0x03AF, 0x03B9, 2}, {0x038C, 0x03BF, 2}, {0x03CC, 0x03BF, 2},
    {0x038E, 0x03C5, 2}, {0x03CD, 0x03C5, 2}, {0x038F, 0x03C9, 2}, {0x03CE, 0x03C9, 2}, {0x03AA, 0x03B9, 5},
    {0x03CA, 0x03B9, 5}, {0x03AB, 0x03C5, 5}, {0x03CB, 0x03C5, 5}, {0x03C2, 0x03C3, 1}, {0x0401, 0x0435, 5},
    {0x0451, 0x0435, 5},
};

// Letters whose case mapping is another letter of a different UTF-8 length
// (code_page.h): they sort as that letter, so that case-blind they are equal
// to it, with a tertiary weight of their own after both cases of it.
struct Variant {
    uint32_t code;
    uint32_t as;
    uint8_t tertiary;
};

constexpr Variant kVariants[] = {
    {0x0131, 'i', 2},    {0x017F, 's', 2},    // dotless i and long s, whose capitals are I and S
    {0x0130, 'I', 3},    {0x212A, 'K', 3},    // dotted capital I and the Kelvin sign
    {0x212B, 0x00C5, 3}, {0x2126, 0x03A9, 3},  // the Angstrom and Ohm signs
    {0x1E9E, 0x00DF, 3},                      // capital sharp s
};

const Variant* VariantOf(uint32_t code) {
    for (const Variant& v : kVariants) {
        if (v.code == code) return &v;
    }
    return nullptr;
}

// The weights of a character Windows-1252 lacks.
Weights BeyondWindows1252(uint32_t code) {
    const uint32_t small = w16::LowerCodePoint(code);
    const auto tertiary = static_cast<uint8_t>(small != code ? 1 : 0);
    if (code >= 0x0100 && code <= 0x017F) {
        // Both letters of a case pair share the accent: the small letter's code decides.
        return {LetterWeight(kLatinExtendedBase[code - 0x0100]),
                static_cast<uint8_t>(kExtendedAccents + (small - 0x0100) / 2), tertiary, 0};
    }
    for (const MarkedLetter& m : kMarkedLetters) {
        if (m.code == code) return {kBeyondWindows1252 + m.base, m.mark, tertiary, 0};
    }
    return {kBeyondWindows1252 + small, 0, tertiary, 0};
}

struct Accented {
    uint8_t code;
    char base;       // lower-case base letter
    uint8_t accent;  // secondary weight
    bool upper;
};

// The accented letters of Windows-1252 (both cases).
constexpr Accented kAccented[] = {
    {0xC0, 'a', 1, true},  {0xC1, 'a', 2, true},  {0xC2, 'a', 3, true},  {0xC3, 'a', 4, true},
    {0xC4, 'a', 5, true},  {0xC5, 'a', 6, true},  {0xC7, 'c', 7, true},  {0xC8, 'e', 1, true},
    {0xC9, 'e', 2, true},  {0xCA, 'e', 3, true},  {0xCB, 'e', 5, true},  {0xCC, 'i', 1, true},
    {0xCD, 'i', 2, true},  {0xCE, 'i', 3, true},  {0xCF, 'i', 5, true},  {0xD0, 'd', 10, true},
    {0xD1, 'n', 4, true},  {0xD2, 'o', 1, true},  {0xD3, 'o', 2, true},  {0xD4, 'o', 3, true},
    {0xD5, 'o', 4, true},  {0xD6, 'o', 5, true},  {0xD8, 'o', 8, true},  {0xD9, 'u', 1, true},
    {0xDA, 'u', 2, true},  {0xDB, 'u', 3, true},  {0xDC, 'u', 5, true},  {0xDD, 'y', 2, true},
    {0xE0, 'a', 1, false}, {0xE1, 'a', 2, false}, {0xE2, 'a', 3, false}, {0xE3, 'a', 4, false},
    {0xE4, 'a', 5, false}, {0xE5, 'a', 6, false}, {0xE7, 'c', 7, false}, {0xE8, 'e', 1, false},
    {0xE9, 'e', 2, false}, {0xEA, 'e', 3, false}, {0xEB, 'e', 5, false}, {0xEC, 'i', 1, false},
    {0xED, 'i', 2, false}, {0xEE, 'i', 3, false}, {0xEF, 'i', 5, false}, {0xF0, 'd', 10, false},
    {0xF1, 'n', 4, false}, {0xF2, 'o', 1, false}, {0xF3, 'o', 2, false}, {0xF4, 'o', 3, false},
    {0xF5, 'o', 4, false}, {0xF6, 'o', 5, false}, {0xF8, 'o', 8, false}, {0xF9, 'u', 1, false},
    {0xFA, 'u', 2, false}, {0xFB, 'u', 3, false}, {0xFC, 'u', 5, false}, {0xFD, 'y', 2, false},
    {0xFF, 'y', 5, false}, {0x8A, 's', 9, true},  {0x9A, 's', 9, false}, {0x8E, 'z', 9, true},
    {0x9E, 'z', 9, false}, {0x9F, 'y', 5, true},  {0x83, 'f', 11, false},
};

struct Ligature {
    uint8_t code;
    char first;
    char second;
    bool upper;
};

constexpr Ligature kLigatures[] = {
    {0xC6, 'a', 'e', true}, {0xE6, 'a', 'e', false}, {0x8C, 'o', 'e', true},
    {0x9C, 'o', 'e', false}, {0xDF, 's', 's', false},
};

std::array<Weights, 256> BuildWeights() {
    std::array<Weights, 256> table{};
    std::array<bool, 256> isLetterOrDigit{};
    for (int c = '0'; c <= '9'; ++c) {
        table[c].primary = static_cast<uint16_t>(kDigitBase + (c - '0'));
        isLetterOrDigit[c] = true;
    }
    for (int c = 'a'; c <= 'z'; ++c) {
        table[c].primary = LetterWeight(static_cast<char>(c));
        table[c - 'a' + 'A'] = table[c];
        table[c - 'a' + 'A'].tertiary = 1;
        isLetterOrDigit[c] = isLetterOrDigit[c - 'a' + 'A'] = true;
    }
    for (const Accented& a : kAccented) {
        table[a.code] = {LetterWeight(a.base), a.accent, static_cast<uint8_t>(a.upper ? 1 : 0), 0};
        isLetterOrDigit[a.code] = true;
    }
    for (const Ligature& l : kLigatures) {
        table[l.code] = {LetterWeight(l.first), kLigature, static_cast<uint8_t>(l.upper ? 1 : 0),
                         static_cast<uint8_t>(l.second)};
        isLetterOrDigit[l.code] = true;
    }
    const uint16_t thorn = LetterWeight('z') + 4;
    table[0xDE] = {thorn, 0, 1, 0};
    table[0xFE] = {thorn, 0, 0, 0};
    isLetterOrDigit[0xDE] = isLetterOrDigit[0xFE] = true;

    uint16_t rank = 1;
    for (int c = 1; c < 256; ++c) {
        if (!isLetterOrDigit[c]) table[c].primary = rank++;
    }
    static_assert(255 < kDigitBase, "symbols must stay below the digits");
    return table;
}

const std::array<Weights, 256>& WeightTable() {
    static const std::array<Weights, 256> table = BuildWeights();
    return table;
}

// Walks a string as collation elements, expanding ligatures into two.
class ElementReader {
public:
    explicit ElementReader(LPCSTR text) : p_(text ? text : ""), end_(p_ + std::strlen(p_)) {}

    // false at the end of the string.
    bool Next(Weights* out) {
        const auto& table = WeightTable();
        if (pending_) {
            Weights second = table[pending_];
            second.secondary = kLigature;
            second.tertiary = pendingTertiary_;
            pending_ = 0;
            *out = second;
            return true;
        }
        if (p_ >= end_) return false;
        const w16::Character c = w16::DecodeCharacter(p_, end_);
        p_ += c.length;
        const Variant* variant = c.stray ? nullptr : VariantOf(c.code);
        const uint32_t code = variant ? variant->as : c.code;
        const uint8_t byte = c.stray ? static_cast<uint8_t>(p_[-1]) : w16::Windows1252Byte(code);
        *out = byte ? table[byte] : BeyondWindows1252(code);
        if (variant) out->tertiary = variant->tertiary;
        if (out->expandsTo) {
            pending_ = out->expandsTo;
            pendingTertiary_ = out->tertiary;
        }
        return true;
    }

private:
    const char* p_;
    const char* end_;
    uint8_t pending_ = 0;
    uint8_t pendingTertiary_ = 0;
};

enum class Level { Primary, Secondary, Tertiary };

int Weight(const Weights& w, Level level) {
    switch (level) {
    case Level::Primary: return w.primary;
    case Level::Secondary: return w.secondary;
    case Level::Tertiary: return w.tertiary;
    }
    return 0;
}

int CompareAtLevel(LPCSTR a, LPCSTR b, Level level) {
    ElementReader ra(a);
    ElementReader rb(b);
    for (;;) {
        Weights wa;
        Weights wb;
        const bool moreA = ra.Next(&wa);
        const bool moreB = rb.Next(&wb);
        if (!moreA || !moreB) return moreA ? 1 : (moreB ? -1 : 0);
        const int da = Weight(wa, level);
        const int db = Weight(wb, level);
        if (da != db) return da < db ? -1 : 1;
    }
}

int CompareByLevels(LPCSTR a, LPCSTR b, bool withCase) {
    for (Level level : {Level::Primary, Level::Secondary, Level::Tertiary}) {
        if (level == Level::Tertiary && !withCase) break;
        if (int r = CompareAtLevel(a, b, level)) return r;
    }
    return 0;
}

// Most names are plain ASCII, where every byte is one element with no accent:
// one pass over both strings gives the order of the three levels at once. The
// secondary level is then a tie, and the first case difference decides the
// tertiary. Any other byte hands the pair to the full comparison.
enum class Quick { Less = -1, Same = 0, Greater = 1, NotAscii = 2 };

Quick CompareAscii(LPCSTR a, LPCSTR b, bool withCase) {
    const auto& table = WeightTable();
    const auto* pa = reinterpret_cast<const uint8_t*>(a ? a : "");
    const auto* pb = reinterpret_cast<const uint8_t*>(b ? b : "");
    int caseOrder = 0;
    for (;; ++pa, ++pb) {
        const uint8_t ca = *pa;
        const uint8_t cb = *pb;
        if (ca >= 0x80 || cb >= 0x80) return Quick::NotAscii;
        if (ca == 0 || cb == 0) {
            if (ca != cb) return ca ? Quick::Greater : Quick::Less;
            return static_cast<Quick>(withCase ? caseOrder : 0);
        }
        if (ca == cb) continue;
        const Weights& wa = table[ca];
        const Weights& wb = table[cb];
        if (wa.primary != wb.primary) return wa.primary < wb.primary ? Quick::Less : Quick::Greater;
        if (caseOrder == 0) caseOrder = wa.tertiary < wb.tertiary ? -1 : 1;
    }
}

int Compare(LPCSTR a, LPCSTR b, bool withCase) {
    const Quick quick = CompareAscii(a, b, withCase);
    if (quick != Quick::NotAscii) return static_cast<int>(quick);
    return CompareByLevels(a, b, withCase);
}

}  // namespace

int lstrcmp(LPCSTR a, LPCSTR b) { return Compare(a, b, true); }

int lstrcmpi(LPCSTR a, LPCSTR b) { return Compare(a, b, false); }

int w16::CompareEveryLevel(LPCSTR a, LPCSTR b, bool withCase) { return CompareByLevels(a, b, withCase); }
