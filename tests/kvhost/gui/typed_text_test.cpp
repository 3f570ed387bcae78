// What the desktop's text input types: UTF-8 as it is, byte for byte, for the
// edit control to put together; no conversion to another code page.
#include "gui/typed_text.h"

#include <gtest/gtest.h>

namespace {

TEST(TypedText, CharactersBeyondAsciiGoAsTheirUtf8Bytes) {
    struct Case {
        const char* typed;
        const char* bytes;
    };
    const Case cases[] = {
        {"a", ""},                                                  // the keys type ASCII
        {"\xC3\xA9", "\xC3\xA9"},                                   // e acute, not byte E9
        {"\xCE\xA9\xD0\x96", "\xCE\xA9\xD0\x96"},                   // Greek and Cyrillic
        {"x\xE6\x97\xA5y", "\xE6\x97\xA5"},                         // an ideograph between letters
        {"\xF0\x9F\x8E\xAC", "\xF0\x9F\x8E\xAC"},                   // an emoji
        {"\xE6\x97", ""},                                           // a cut sequence is dropped
        {"\x80\xC3", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(gui::TypedBytes(c.typed), c.bytes) << c.typed;
}

}  // namespace
