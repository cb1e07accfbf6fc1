// System fonts through Qt: the face found, the cell height, and glyph bitmaps in glBitmap's
// layout, one bit per pixel.
#include <QFont>
#include <QFontInfo>
#include <gtest/gtest.h>

#include <bit>

#include "platform/Fonts.h"
#include "platform/qt/fonts/QtFonts.h"

using namespace platform;

namespace {

class QtFonts : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(platform::qt::EnsureGuiApplication());
        EXPECT_TRUE(platform::qt::EnsureGuiApplication());  // once is enough
        platform::qt::InstallFontFactory();
    }

    static std::unique_ptr<Font> Make(const std::string& face, int height, int weight = FW_NORMAL,
                                      bool italic = false)
    {
        LogFont lf;
        lf.faceName = face;
        lf.height = height;
        lf.weight = weight;
        lf.italic = italic ? 1 : 0;
        return CreateFontIndirect(lf);
    }

    static GlyphBitmap Glyph(const Font& font, char code)
    {
        GlyphBitmap g;
        EXPECT_TRUE(font.glyph(code, g)) << code;
        return g;
    }

    static int Bits(const GlyphBitmap& g)
    {
        int n = 0;
        for (std::uint8_t b : g.bits)
            n += std::popcount(b);
        return n;
    }

    static bool Bit(const GlyphBitmap& g, int x, int row)
    {
        const int rowBytes = (g.width + 7) / 8;
        return g.bits[static_cast<std::size_t>(row) * rowBytes + x / 8] & (0x80 >> (x % 8));
    }
};

TEST_F(QtFonts, ArialAndItsKinFindTheirMetricCompatibleFaces)
{
    for (const auto& [asked, found] : {std::pair{"Arial", "Liberation Sans"},
                                       std::pair{"Times New Roman", "Liberation Serif"},
                                       std::pair{"Courier New", "Liberation Mono"}})
        EXPECT_EQ(QFontInfo(QFont(QString::fromLatin1(asked))).family().toStdString(), found);
}

TEST_F(QtFonts, CellHeightIsTheRequestedHeight)
{
    for (int height : {10, 13, 20, 32, 48}) {
        SCOPED_TRACE(height);
        const auto font = Make("Arial", height);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->logFont().height, height);
        // The tallest ascender to the deepest descender fits the cell and nearly fills it.
        int top = 0, bottom = 0;
        for (char c : std::string("HdlbfgjpqyQ|()[]")) {
            GlyphBitmap g;
            if (!font->glyph(static_cast<unsigned char>(c), g) || g.height == 0)
                continue;
            top = std::max(top, g.height - static_cast<int>(g.originY));
            bottom = std::min(bottom, -static_cast<int>(g.originY));
        }
        EXPECT_LE(top - bottom, height);
        EXPECT_GE(top - bottom, height * 3 / 4);
        // Capitals are about 0.6 of the cell in this face.
        const GlyphBitmap h = Glyph(*font, 'H');
        EXPECT_NEAR(h.height, height * 0.6, height * 0.12 + 1);
    }
    // A negative height is the em, not the cell: the same font grows taller.
    EXPECT_GT(Glyph(*Make("Arial", -20), 'H').height, Glyph(*Make("Arial", 20), 'H').height);
}

TEST_F(QtFonts, GlyphsSitOnTheBaselineInGlBitmapsLayout)
{
    const auto font = Make("Arial", 24);
    ASSERT_NE(font, nullptr);

    const GlyphBitmap h = Glyph(*font, 'H');
    EXPECT_EQ(h.originY, 0.0f);  // rests on the baseline
    EXPECT_LE(h.originX, 0.0f);  // starts at or right of the pen
    EXPECT_GT(h.advanceX, static_cast<float>(h.width));
    EXPECT_EQ(h.advanceY, 0.0f);
    EXPECT_EQ(h.bits.size(), static_cast<std::size_t>((h.width + 7) / 8 * h.height));
    // Two full-height stems: the left and right columns are lit on every row; the
    // crossbar joins them on some row, which is lit all the way.
    bool crossbar = false;
    for (int row = 0; row < h.height; ++row) {
        EXPECT_TRUE(Bit(h, 0, row));
        EXPECT_TRUE(Bit(h, h.width - 1, row));
        bool full = true;
        for (int x = 0; x < h.width; ++x)
            full = full && Bit(h, x, row);
        crossbar = crossbar || full;
    }
    EXPECT_TRUE(crossbar);
    // Padding bits past the width stay clear.
    const int rowBytes = (h.width + 7) / 8;
    for (int row = 0; row < h.height; ++row)
        for (int x = h.width; x < rowBytes * 8; ++x)
            EXPECT_FALSE(Bit(h, x, row));

    EXPECT_GT(Glyph(*font, 'g').originY, 0.0f);  // hangs below the baseline
    EXPECT_GT(Glyph(*font, '_').originY, 0.0f);
    const GlyphBitmap dot = Glyph(*font, '.');
    EXPECT_EQ(dot.originY, 0.0f);
    EXPECT_LE(dot.height, 4);
    // The apostrophe floats high above the baseline: a negative y origin lifts its bitmap.
    EXPECT_LT(Glyph(*font, '\'').originY, -8.0f);
    // Rows run bottom-up: 'L' has its foot in the first row, not the last.
    const GlyphBitmap l = Glyph(*font, 'L');
    EXPECT_TRUE(Bit(l, l.width - 1, 0));
    EXPECT_FALSE(Bit(l, l.width - 1, l.height - 1));
}

TEST_F(QtFonts, SpaceHasOnlyAnAdvanceAndControlCodesHaveNoGlyph)
{
    const auto font = Make("Arial", 20);
    const GlyphBitmap space = Glyph(*font, ' ');
    EXPECT_EQ(space.width, 0);
    EXPECT_EQ(space.height, 0);
    EXPECT_TRUE(space.bits.empty());
    EXPECT_GT(space.advanceX, 2.0f);
    GlyphBitmap g;
    for (int code : {0, 1, 9, 10, 13, 31, 127, 128, 255, -1})
        EXPECT_FALSE(font->glyph(code, g)) << code;
    for (int code = 32; code < 127; ++code)
        EXPECT_TRUE(font->glyph(code, g)) << code;
}

TEST_F(QtFonts, WeightItalicAndFaceChangeTheGlyphs)
{
    const auto normal = Make("Arial", 20);
    const auto bold = Make("Arial", 20, FW_BOLD);
    const auto italic = Make("Arial", 20, FW_NORMAL, true);
    EXPECT_GT(Bits(Glyph(*bold, 'H')), Bits(Glyph(*normal, 'H')) * 5 / 4);
    // Upright 'l' is one straight stem; the italic one leans, so it is wider than its stem.
    const GlyphBitmap upright = Glyph(*normal, 'l'), slanted = Glyph(*italic, 'l');
    EXPECT_GE(slanted.width, upright.width + 2);
    // A monospaced face advances every glyph alike.
    const auto mono = Make("Courier New", 20);
    EXPECT_EQ(Glyph(*mono, 'i').advanceX, Glyph(*mono, 'W').advanceX);
    EXPECT_NE(Glyph(*normal, 'i').advanceX, Glyph(*normal, 'W').advanceX);
    // Weight 0 asks for nothing in particular: the normal weight.
    EXPECT_EQ(Bits(Glyph(*Make("Arial", 20, 0), 'H')), Bits(Glyph(*normal, 'H')));
}

TEST_F(QtFonts, LongFaceNamesAreCutTo31Characters)
{
    const std::string face = "Liberation Sans" + std::string(40, 'x');
    const auto font = Make(face, 12);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->logFont().faceName, face.substr(0, 31));
}

}  // namespace
