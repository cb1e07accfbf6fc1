#include <gtest/gtest.h>

#include <string_view>

#include <QString>

#include "app/shell/Text.h"
#include "app/shell/qt/QtTypes.h"

namespace {

// UTF-8 in and out of the shell's text, with names outside ASCII, characters outside the
// Basic Multilingual Plane (a surrogate pair in UTF-16), and what is not UTF-8 at all.
TEST(Text, Utf8ComesAndGoesUnchangedAndWhatDoesNotDecodeIsReplaced)
{
    const struct {
        const char* utf8;
        std::u16string text;
        const char* back;  // what Utf8 gives for `text`
    } cases[] = {
        {"", u"", ""},
        {"doc.zvx", u"doc.zvx", "doc.zvx"},
        {"r\xC3\xA9sum\xC3\xA9 \xD0\x96.zvx", u"résumé Ж.zvx", "r\xC3\xA9sum\xC3\xA9 \xD0\x96.zvx"},
        {"\xE2\x82\xAC", u"\u20AC", "\xE2\x82\xAC"},
        {"\xF0\x9F\x90\x9D!", u"\U0001F41D!", "\xF0\x9F\x90\x9D!"},
        {"\xF0\x90\x80\x80", u"\U00010000", "\xF0\x90\x80\x80"},
        // A stray continuation byte, a sequence cut short (at the end and before more text),
        // an overlong form, an encoded surrogate, a byte that never starts anything: one
        // U+FFFD for each, a broken sequence's continuation bytes going with it.
        {"a\x80" "b", u"a\uFFFDb", "a\xEF\xBF\xBD" "b"},
        {"a\xE2\x82", u"a\uFFFD", "a\xEF\xBF\xBD"},
        {"\xE2\x82x", u"\uFFFDx", "\xEF\xBF\xBDx"},
        {"\xC0\xAF", u"\uFFFD", "\xEF\xBF\xBD"},
        {"\xE0\x9F\xBF", u"\uFFFD", "\xEF\xBF\xBD"},
        {"\xED\xA0\x80", u"\uFFFD", "\xEF\xBF\xBD"},
        {"\xF5x", u"\uFFFDx", "\xEF\xBF\xBDx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(shell::TextFromUtf8(c.utf8), c.text);
        EXPECT_EQ(shell::Utf8(c.text), c.back);
        // Where the bytes are UTF-8, as Qt reads and writes them.
        if (std::string_view(c.utf8) == c.back) {
            EXPECT_EQ(shell::FromQt(QString::fromUtf8(c.utf8)), c.text);
            EXPECT_EQ(shell::ToQt(c.text).toStdString(), c.back);
        }
    }
}

TEST(Text, AnUnpairedSurrogateBecomesTheReplacementCharacter)
{
    constexpr char16_t high = 0xD83D;
    constexpr char16_t low = 0xDC1D;
    const struct {
        std::u16string text;
        const char* utf8;
    } cases[] = {
        {{u'a', high, u'b', low}, "a\xEF\xBF\xBD" "b\xEF\xBF\xBD"},
        // A lead surrogate before a whole pair; two trail surrogates and a lead at the end.
        {{high, high, low}, "\xEF\xBF\xBD\xF0\x9F\x90\x9D"},
        {{low, low, high}, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shell::Utf8(c.text), c.utf8);
}

TEST(StringField, SplitsOnNewlinesAndIsEmptyPastTheLast)
{
    EXPECT_EQ(shell::StringField(u"a\n\nc", 0), u"a");
    EXPECT_EQ(shell::StringField(u"a\n\nc", 1), u"");
    EXPECT_EQ(shell::StringField(u"a\n\nc", 2), u"c");
    EXPECT_EQ(shell::StringField(u"a\n\nc", 3), u"");
    EXPECT_EQ(shell::StringField(u"a", -1), u"");
    EXPECT_EQ(shell::StringField(u"Zarvex\nПчела", 1), u"Пчела");
}

}  // namespace
