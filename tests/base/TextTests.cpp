#include <gtest/gtest.h>

#include <string>

#include "base/Text.h"

namespace {

TEST(Text, OneLineEscapesControlCharacters)
{
    EXPECT_EQ(OneLine("plain text, 'quoted' and UTF-8 \xc3\xa9"), "plain text, 'quoted' and UTF-8 \xc3\xa9");
    EXPECT_EQ(OneLine("a\nb\rc\td"), "a\\nb\\rc\\td");
    EXPECT_EQ(OneLine(std::string("\x1b[2J\x7f\0z", 7)), "\\x1b[2J\\x7f\\x00z");
}

TEST(Text, QuotedAndLowerCaseAsMessagesAndNamesNeedThem)
{
    // Quoted once or twice (a reason quoted, then made one line again) reads the same.
    EXPECT_EQ(Quoted("a\nb"), "'a\\nb'");
    EXPECT_EQ(OneLine(Quoted("a\nb\\x")), Quoted("a\nb\\x"));
    EXPECT_EQ(Quoted(""), "''");
    // Only ASCII letters change: a UTF-8 name keeps its bytes.
    EXPECT_EQ(LowerCase("Film.MP4"), "film.mp4");
    EXPECT_EQ(LowerCase("\xc3\x89T\xc3\xa9.GIF"), "\xc3\x89t\xc3\xa9.gif");
}

}  // namespace
