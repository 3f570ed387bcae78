// The ANSI text functions: collation order, case, stepping and formatting.
#include "internal/collation.h"

#include <gtest/gtest.h>
#include <win16/windows.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Strings in the order lstrcmp must give them. \xE0 a grave, \xC0 A grave,
// \xE1 a acute, \xE6 ae, \xC6 AE, \xDF sharp s, \xFE thorn, \xE9 e acute.
const std::vector<std::string> kCollationOrder = {
    "",
    " ",
    "!",
    "-",
    "0",
    "10",
    "9",
    "9z",
    "a",
    "A",
    "\xE0",
    "\xC0",
    "\xE1",
    "ab",
    "aB",
    "Ab",
    "AB",
    "abc",
    "ae",
    "\xE6",
    "\xC6",
    "af",
    "b",
    "B",
    "resume",
    "Resume",
    "r\xE9sum\xE9",
    "s",
    "ss",
    "\xDF",
    "st",
    "z",
    "Z",
    "\xFE",
};

TEST(Lstrcmp, OrdersLikeTheLanguageDriver) {
    for (size_t i = 0; i < kCollationOrder.size(); ++i) {
        const char* a = kCollationOrder[i].c_str();
        EXPECT_EQ(lstrcmp(a, a), 0) << i;
        for (size_t j = i + 1; j < kCollationOrder.size(); ++j) {
            const char* b = kCollationOrder[j].c_str();
            EXPECT_LT(lstrcmp(a, b), 0) << '"' << a << "\" before \"" << b << '"';
            EXPECT_GT(lstrcmp(b, a), 0) << '"' << b << "\" after \"" << a << '"';
        }
    }
}

TEST(Lstrcmp, NullCountsAsEmpty) {
    EXPECT_EQ(lstrcmp(nullptr, ""), 0);
    EXPECT_LT(lstrcmp(nullptr, "a"), 0);
    EXPECT_EQ(lstrcmpi("", nullptr), 0);
}

TEST(Lstrcmpi, IgnoresCaseButNotAccents) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"ABC", "abc", 0},   {"Clip 1", "clip 1", 0}, {"abc", "ABD", -1},
        {"\xE0", "\xC0", 0}, {"a", "\xE0", -1},       {"Zebra", "apple", 1},
    };
    for (const Case& c : cases) {
        const int r = lstrcmpi(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
    }
}

// A byte that starts no UTF-8 character is a Windows-1252 character, as an
// old library's text is (bytes that happen to form UTF-8 are read as UTF-8).
TEST(AnsiCase, ConvertsStrayWindows1252BytesInPlace) {
    char text[] = "abc xyz \xE0 \xE9 \xFE \xFF \x9A \x9C \x9E \xDF 123";
    EXPECT_EQ(AnsiUpper(text), text);
    EXPECT_STREQ(text, "ABC XYZ \xC0 \xC9 \xDE \x9F \x8A \x8C \x8E \xDF 123");
    EXPECT_EQ(AnsiLower(text), text);
    EXPECT_STREQ(text, "abc xyz \xE0 \xE9 \xFE \xFF \x9A \x9C \x9E \xDF 123");
    // The multiplication and division signs are not letters.
    char signs[] = "\xD7\xF7";
    AnsiUpper(signs);
    EXPECT_STREQ(signs, "\xD7\xF7");
}

TEST(AnsiCase, SingleCharacterInThePointer) {
    EXPECT_EQ(reinterpret_cast<uintptr_t>(AnsiUpper(reinterpret_cast<LPSTR>(static_cast<uintptr_t>('q')))),
              static_cast<uintptr_t>('Q'));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(AnsiLower(reinterpret_cast<LPSTR>(static_cast<uintptr_t>(0xC9)))),
              static_cast<uintptr_t>(0xE9));
}

TEST(AnsiStepping, OneByteAtATimeAndNoLeadBytes) {
    const char text[] = "ab";
    EXPECT_EQ(AnsiNext(text), text + 1);
    EXPECT_EQ(AnsiNext(text + 2), text + 2);  // stays on the NUL
    EXPECT_EQ(AnsiPrev(text, text + 2), text + 1);
    EXPECT_EQ(AnsiPrev(text, text), text);
    for (int c = 0; c < 256; ++c) EXPECT_FALSE(IsDBCSLeadByte(static_cast<BYTE>(c))) << c;
}

TEST(CharClasses, LettersOfTheCodePage) {
    struct Case {
        char c;
        bool alpha;
        bool upper;
    };
    const Case cases[] = {
        {'a', true, false},     {'Z', true, true},       {'5', false, false},    {' ', false, false},
        {'\xC0', true, true},   {'\xE0', true, false},   {'\xDF', true, false},  {'\xD7', false, false},
        {'\x8A', true, true},   {'\xA9', false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsCharAlpha(c.c) != 0, c.alpha) << int(static_cast<unsigned char>(c.c));
        EXPECT_EQ(IsCharUpper(c.c) != 0, c.upper) << int(static_cast<unsigned char>(c.c));
    }
}

TEST(StringCopies, LstrcpynStopsAtTheBound) {
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    lstrcpyn(buffer, "abcdefghij", 5);
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_EQ(buffer[5], 'x');
    lstrcpyn(buffer, "abc", 1);
    EXPECT_STREQ(buffer, "");
    buffer[0] = 'q';
    lstrcpyn(buffer, "abc", 0);
    EXPECT_EQ(buffer[0], 'q');

    char joined[16] = "clip";
    lstrcat(joined, " 7");
    EXPECT_STREQ(joined, "clip 7");
    EXPECT_EQ(lstrlen(joined), 6);
    EXPECT_EQ(lstrlen(nullptr), 0);
    char copy[16];
    EXPECT_EQ(lstrcpy(copy, joined), copy);
    EXPECT_STREQ(copy, "clip 7");
}

TEST(Wsprintf, Formats) {
    char out[1100];
    auto check = [&](const char* expected, int length) {
        EXPECT_STREQ(out, expected);
        EXPECT_EQ(length, static_cast<int>(std::strlen(expected))) << expected;
    };
    check("-5", wsprintf(out, "%d", -5));
    check("   42", wsprintf(out, "%5d", 42));
    check("42   |", wsprintf(out, "%-5d|", 42));
    check("-0042", wsprintf(out, "%05d", -42));
    check("00042", wsprintf(out, "%.5d", 42));
    check("4294967295", wsprintf(out, "%u", -1));
    check("ff FF 0xff", wsprintf(out, "%x %X %#x", 255, 255, 255));
    check("-70000 ffffffff", wsprintf(out, "%ld %lx", -70000L, -1L));
    check("-1", wsprintf(out, "%hd", 65535));
    check("clip A!", wsprintf(out, "%s %c!", "clip", 'A'));
    check("abc|   abc|abc   |", wsprintf(out, "%.3s|%6.3s|%-6s|", "abcdef", "abcdef", "abc"));
    check("100%", wsprintf(out, "%d%%", 100));
    check("(null)", wsprintf(out, "%s", static_cast<const char*>(nullptr)));
    check("q", wsprintf(out, "%q"));
    check("", wsprintf(out, "%"));
}

TEST(Wsprintf, NeverWritesPastItsBound) {
    const std::string longText(2000, 'y');
    char out[1100];
    std::memset(out, 'Z', sizeof out);
    const int length = wsprintf(out, "%s", longText.c_str());
    EXPECT_EQ(length, 1023);
    EXPECT_EQ(out[1022], 'y');
    EXPECT_EQ(out[1023], 0);
    for (size_t i = 1024; i < sizeof out; ++i) ASSERT_EQ(out[i], 'Z') << i;

    std::memset(out, 'Z', sizeof out);
    EXPECT_EQ(wsprintf(out, "%2000d", 7), 1023);
    EXPECT_EQ(out[1023], 0);
    EXPECT_EQ(out[1024], 'Z');
}

}  // namespace

// UTF-8, the code page of this platform: case pairs of Latin, Greek and Cyrillic.
TEST(Utf8Text, CasePairsConvertInPlace) {
    struct Case {
        const char* lower;
        const char* upper;
    };
    const Case cases[] = {
        {"caf\xC3\xA9 cr\xC3\xA8me", "CAF\xC3\x89 CR\xC3\x88ME"},
        {"\xC3\xBF \xC5\x93 \xC5\xA1 \xC5\xBE \xC4\x8D \xC5\x82", "\xC5\xB8 \xC5\x92 \xC5\xA0 \xC5\xBD \xC4\x8C \xC5\x81"},
        {"\xCE\xB1\xCE\xB2\xCE\xB3 \xCF\x89 \xCE\xAC \xCF\x8A", "\xCE\x91\xCE\x92\xCE\x93 \xCE\xA9 \xCE\x86 \xCE\xAA"},
        {"\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD1\x91", "\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2 \xD0\x81"},
        {"\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xAC", "\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xAC"},
    };
    for (const Case& c : cases) {
        std::string text = c.lower;
        AnsiUpper(text.data());
        EXPECT_EQ(text, c.upper);
        AnsiLower(text.data());
        EXPECT_EQ(text, c.lower);
        EXPECT_EQ(lstrcmpi(c.lower, c.upper), 0) << c.lower;
    }
    std::string sigma = "\xCF\x82";  // final sigma capitalises as sigma
    AnsiUpper(sigma.data());
    EXPECT_EQ(sigma, "\xCE\xA3");
}

// Case mappings that go one way and shorten the text: the text moves up
// behind them, and case-blind each is equal to the letter it maps to, while
// the sort still tells them apart.
TEST(Utf8Text, CaseMappingsOfAnotherLengthShortenTheText) {
    struct Case {
        const char* text;
        const char* upper;
        const char* lower;
    };
    const Case cases[] = {
        {"\xC4\xB1stanbul", "ISTANBUL", "\xC4\xB1stanbul"},              // dotless i
        {"Stra\xC5\xBF" "e", "STRASE", "stra\xC5\xBF" "e"},                // long s
        {"\xC4\xB0zmir", "\xC4\xB0ZMIR", "izmir"},                        // dotted capital I
        {"5 \xE2\x84\xAA, 2 \xE2\x84\xA6", "5 \xE2\x84\xAA, 2 \xE2\x84\xA6", "5 k, 2 \xCF\x89"},  // Kelvin and Ohm signs
        {"\xE2\x84\xAB \xE1\xBA\x9E\xC3\xA9", "\xE2\x84\xAB \xE1\xBA\x9E\xC3\x89", "\xC3\xA5 \xC3\x9F\xC3\xA9"},  // Angstrom, capital sharp s
    };
    for (const Case& c : cases) {
        std::string upper = c.text;
        AnsiUpper(upper.data());
        EXPECT_EQ(std::string(upper.c_str()), c.upper) << c.text;
        std::string lower = c.text;
        AnsiLower(lower.data());
        EXPECT_EQ(std::string(lower.c_str()), c.lower) << c.text;
    }
    struct Order {
        const char* a;
        const char* b;
        int caseBlind;  // lstrcmpi
        int sorted;     // lstrcmp
    };
    const Order orders[] = {
        {"\xC4\xB1", "I", 0, 1},           {"\xC4\xB1", "i", 0, 1},  {"\xC4\xB0", "i", 0, 1},
        {"\xC4\xB0", "\xC4\xB1", 0, 1},    {"\xC5\xBF", "S", 0, 1},  {"\xE2\x84\xAA", "k", 0, 1},
        {"\xE1\xBA\x9E", "\xC3\x9F", 0, 1},      {"\xE2\x84\xA6", "\xCF\x89", 0, 1},
        {"\xC4\xB1x", "j", -1, -1},         {"\xC5\xBF" "a", "sb", -1, -1},
    };
    for (const Order& o : orders) {
        const auto sign = [](int r) { return (r > 0) - (r < 0); };
        EXPECT_EQ(sign(lstrcmpi(o.a, o.b)), o.caseBlind) << o.a << " / " << o.b;
        EXPECT_EQ(sign(lstrcmp(o.a, o.b)), o.sorted) << o.a << " / " << o.b;
        EXPECT_EQ(sign(lstrcmp(o.b, o.a)), -o.sorted) << "antisymmetric";
    }
}

TEST(Utf8Text, SortsCaseBlindFirstThenSmallBeforeCapital) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"caf\xC3\xA9", "CAFE", 1},                      // the accent counts after the letters
        {"caf\xC3\xA9", "caf\xC3\x89", -1},              // small before capital on a tie
        {"cafe", "caf\xC3\xA9", -1},
        {"caf\xC3\xA9 b", "CAF\xC3\x89 a", 1},           // the letters decide first
        {"zebra", "\xCE\xB1\xCE\xBB\xCF\x86\xCE\xB1", -1},  // Greek after Latin
        {"\xCE\x92", "\xCE\xB1", 1},                     // beta after alpha, case aside
        {"\xD0\x91", "\xD0\xB0", 1},                     // Cyrillic be after a
        {"\xCE\xA9", "\xD0\xB0", -1},                    // Greek before Cyrillic
        {"\xD1\x8F", "\xE6\x97\xA5", -1},                // CJK after Cyrillic
        {"\xC4\x8D" "aj", "caj", 1},                       // c caron sorts as a c with an accent
        {"\xC4\x8D" "aj", "daj", -1},
        {"\xC5\x81\xC3\xB3" "d\xC5\xBA", "lodz", 1},      // L stroke, o acute, z acute
        {"\xCE\xAC\xCE\xBB\xCF\x86\xCE\xB1", "\xCE\xB2", -1},  // alpha with tonos before beta
        {"\xD1\x91\xD0\xB7", "\xD0\xB5\xD0\xB6", 1},  // io sorts as ie: the second letter decides
    };
    for (const Case& c : cases) {
        const int r = lstrcmp(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
        EXPECT_EQ(-((lstrcmp(c.b, c.a) > 0) - (lstrcmp(c.b, c.a) < 0)), c.sign) << "antisymmetric";
    }
}

// lstrcmp and lstrcmpi take plain ASCII in one pass: every pair of these
// names, and of random ASCII names, orders as the full comparison orders it.
TEST(Lstrcmp, QuickAsciiOrderIsTheFullOrder) {
    std::vector<std::string> names = kCollationOrder;
    const std::vector<std::string> more = {
        "clip0001.mp4", "clip0010.mp4", "Clip0001.mp4", "clip0001.MP4", "clip 0001", "clip-0001", "clip_0001",
        "clip\x7F", "clip\x01", "a~", "a{", "A[", "a`", "\t", "abc", "abcd", "ABC", "aBc", "abC",
        "abc\xC3\xA9", "abC\xC3\xA9", "ab\xE9", "\xC4\xB1", "I", "i", "\xC5\xBF" "a", "sa", "Sa",
        "caf\xC3\xA9", "cafe", "CAFE", "\xE6\x97\xA5", "a\xE6", "ae", "aE", "\xFF", "y", "Y",
    };
    names.insert(names.end(), more.begin(), more.end());
    std::mt19937 random(22);
    const std::string alphabet = "aAbBzZ09 -._~!";
    for (int i = 0; i < 200; ++i) {
        std::string name;
        const int length = static_cast<int>(random() % 6);
        for (int k = 0; k < length; ++k) name += alphabet[random() % alphabet.size()];
        names.push_back(name);
    }
    const auto sign = [](int r) { return (r > 0) - (r < 0); };
    for (const std::string& a : names) {
        for (const std::string& b : names) {
            ASSERT_EQ(sign(lstrcmp(a.c_str(), b.c_str())), sign(w16::CompareEveryLevel(a.c_str(), b.c_str(), true)))
                << '"' << a << "\" / \"" << b << '"';
            ASSERT_EQ(sign(lstrcmpi(a.c_str(), b.c_str())), sign(w16::CompareEveryLevel(a.c_str(), b.c_str(), false)))
                << '"' << a << "\" / \"" << b << '"';
        }
    }
    EXPECT_EQ(lstrcmp(nullptr, "a"), w16::CompareEveryLevel(nullptr, "a", true));
}

TEST(Utf8Text, CopiesAndStepsNeverCutACharacter) {
    // "ab" then a 2-, a 3- and a 4-byte character.
    const char text[] = "ab\xC3\xA9\xE6\x97\xA5\xF0\x9F\x8E\xAC";
    const int ends[] = {0, 1, 2, 4, 7, 11};
    for (int bound = 1; bound <= 12; ++bound) {
        char out[16];
        lstrcpyn(out, text, bound);
        int expected = 0;
        for (int e : ends) if (e <= bound - 1) expected = e;
        EXPECT_EQ(static_cast<int>(std::strlen(out)), expected) << "bound " << bound;
        EXPECT_EQ(std::memcmp(out, text, static_cast<size_t>(expected)), 0);
    }
    const char* p = text;
    for (int i = 1; i < 6; ++i) {
        p = AnsiNext(p);
        EXPECT_EQ(p - text, ends[i]);
    }
    EXPECT_EQ(AnsiNext(p), p);  // stays on the NUL
    for (int i = 4; i >= 0; --i) {
        p = AnsiPrev(text, p);
        EXPECT_EQ(p - text, ends[i]);
    }
    // A stray Windows-1252 byte is one character.
    const char stray[] = "caf\xE9!";
    EXPECT_EQ(AnsiNext(stray + 3), stray + 4);
    EXPECT_EQ(AnsiPrev(stray, stray + 4), stray + 3);
}
