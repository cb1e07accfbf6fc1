/*
 * Checks how the text of an option becomes a pixel size or a count. Accepted sizes are compared by
 * value, while bad text must throw an OptionValueError whose message contains a given fragment.
 * ExpectRefusals runs a table of such cases through whatever parser it is handed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>

#include "tools/common/OptionValues.h"

namespace {

struct Refusal {
    const char* text;
    const char* mentions;
};

// Each text is refused with a reason that mentions what the case says.
template <class Parse>
void ExpectRefusals(Parse parse, std::initializer_list<Refusal> cases)
{
    for (const Refusal& c : cases) {
        try {
            parse(c.text);
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const OptionValueError& e) {
            // The fragment may stand anywhere in the message, so a case can quote all of it or
            // just the telling part.
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos)
                << c.text << ": " << e.what();
        }
    }
}

TEST(OptionValues, PixelSizes)
{
    // The limit is inclusive: a side of 4096 passes here and 4097 is refused below.
    EXPECT_EQ(ParsePixelSize("--size", "800x500", 4096), (PixelSize{800, 500}));
    EXPECT_EQ(ParsePixelSize("--size", "1x4096", 4096), (PixelSize{1, 4096}));
    ExpectRefusals([](const char* text) { ParsePixelSize("--size", text, 4096); }, {
        {"800", "--size needs WIDTHxHEIGHT, not '800'"},
        {"800x", "needs WIDTHxHEIGHT"},
        {"x500", "needs WIDTHxHEIGHT"},
        {"800X500", "needs WIDTHxHEIGHT"},
        {"8.5x500", "needs WIDTHxHEIGHT"},
        {"800x500x2", "needs WIDTHxHEIGHT"},
        {"0x500", "--size 0x500: width and height must be at least 1"},
        {"800x-1", "must be at least 1"},
        {"4097x10", "--size 4097x10 is too large (at most 4096 pixels a side)"},
        {"10x99999999999999999999", "is too large"},
        {"10x-99999999999999999999", "must be at least 1"},
    });
}

TEST(OptionValues, CountsFarBelowTheLeastAreNotTooLarge)
{
    // The first text lies below the range of a 64-bit integer, so the parser must tell by the sign
    // which way a number overflowed.
    for (const char* text : {"-99999999999999999999", "-1"}) {
        try {
            ParseCount("--iterations", text);
            ADD_FAILURE() << text << " was accepted";
        } catch (const OptionValueError& e) {
            EXPECT_NE(std::string(e.what()).find("must be at least 1"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(ParseCount("--iterations", "99999999999999999999"), OptionValueError);
}

}  // namespace
