// The X clipboard's texts: STRING is Latin-1, so what the host offers there
// is its UTF-8 text cut down to Latin-1, and another program's STRING comes
// in as UTF-8.
#include "gui/clipboard_text.h"

#include <gtest/gtest.h>

namespace {

TEST(ClipboardText, StringGetsLatin1WithAQuestionMarkForEveryOtherCharacter) {
    struct Case {
        const char* utf8;
        const char* latin1;
    };
    const Case cases[] = {
        {"take 2\tby the sea\n", "take 2\tby the sea\n"},  // ASCII as it is
        {"caf\xC3\xA9 \xC3\xBF\xC2\xA0", "caf\xE9 \xFF\xA0"},  // e acute, y diaeresis, no-break space
        {"\xE2\x82\xAC" "5", "?5"},                            // the euro sign is not Latin-1
        {"\xCE\xA9\xD0\x96\xE6\x97\xA5", "???"},               // Greek, Cyrillic, an ideograph: one '?' each
        {"\xF0\x9F\x8E\xAC!", "?!"},                           // an emoji, four bytes
        {"\xE6\x97x", "??x"},                                  // a cut sequence: each byte
        {"\x80\xC3", "??"},                                    // a stray continuation, a lead at the end
        {"\xC0\xAF\xE0\x80\xAF", "?????"},                     // overlong forms
        {"\xED\xA0\x80", "???"},                               // a surrogate
        {"\xF4\x90\x80\x80", "????"},                          // past U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(gui::Latin1OfUtf8(c.utf8), c.latin1) << c.utf8;
}

TEST(ClipboardText, Latin1RoundTripsThroughUtf8) {
    std::string every;
    for (int c = 1; c < 256; ++c) every += static_cast<char>(c);
    const std::string utf8 = gui::Utf8OfLatin1(every);
    EXPECT_EQ(utf8.substr(0, 0x7F), every.substr(0, 0x7F));
    EXPECT_EQ(utf8.substr(utf8.size() - 2), "\xC3\xBF");
    EXPECT_EQ(gui::Latin1OfUtf8(utf8), every);
}

}  // namespace
