// The logical palette a view builds where its pixel format asks for one. Palette displays
// do not exist here: the headless device context describes its real format as one.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/headless/HeadlessWindow.h"
#include "tests/glview/ProbeViewTest.h"

using namespace platform;
using namespace platform::headless;

namespace {

// Each colour takes a width and a shift, in bits of the palette index. The 3-3-2 layout (3, 0, 3,
// 3, 2, 6) has red in bits 0 to 2, green in bits 3 to 5 and blue in bits 6 and 7.
PixelFormatDescriptor PaletteFormat(int colorBits, int r, int rs, int g, int gs, int b, int bs,
                                    bool needPalette = true)
{
    PixelFormatDescriptor pfd;
    pfd.flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER |
                (needPalette ? PFD_NEED_PALETTE : 0u);
    pfd.colorBits = static_cast<std::uint8_t>(colorBits);
    pfd.redBits = static_cast<std::uint8_t>(r);
    pfd.redShift = static_cast<std::uint8_t>(rs);
    pfd.greenBits = static_cast<std::uint8_t>(g);
    pfd.greenShift = static_cast<std::uint8_t>(gs);
    pfd.blueBits = static_cast<std::uint8_t>(b);
    pfd.blueShift = static_cast<std::uint8_t>(bs);
    pfd.depthBits = 16;
    return pfd;
}

// The plan changes how the format is described and nothing else, so the rest of creation runs as
// usual.
FailurePlan DescribedAs(const PixelFormatDescriptor& pfd)
{
    FailurePlan plan;
    plan.describeAs = pfd;
    return plan;
}

// What the rule alone gives, without the reserved colours.
PaletteEntry RampEntry(unsigned i, const PixelFormatDescriptor& f)
{
    // Each component is cut out of the index separately. In the 3-3-2 layout index 91 is 01 011
    // 011 in binary: red 3 gives 109, green 3 gives 109 and blue 1 gives 85.
    return {CGLView::PaletteComponent(i, f.redBits, f.redShift),
            CGLView::PaletteComponent(i, f.greenBits, f.greenShift),
            CGLView::PaletteComponent(i, f.blueBits, f.blueShift), 0};
}

class GLViewPalette : public ProbeViewTest {};

TEST_F(GLViewPalette, ThreeThreeTwoFormatGetsTheRampWithTheReservedColours)
{
    ProbeView view;
    const PixelFormatDescriptor format = PaletteFormat(8, 3, 0, 3, 3, 2, 6);
    std::optional<HeadlessWindow> window(std::in_place, view, 40, 40, DescribedAs(format));
    ASSERT_TRUE(window->create());
    ASSERT_NE(view.palette(), nullptr);
    // Refers to data held by the view's palette, so it is usable as long as that palette exists.
    const LogPalette& lp = view.palette()->logPalette();
    EXPECT_EQ(lp.version, 0x300);
    ASSERT_EQ(lp.entries.size(), 256u);

    // A mix of ramp entries and replaced ones. Entry 2 is plain ramp, 2 * 255 / 7 being about 73.
    // Entry 164 would be (146, 146, 170) by the ramp and holds the reserved grey (160, 160, 164)
    // instead.
    const std::pair<unsigned, PaletteEntry> expected[] = {
        {0, {0, 0, 0, 0}},     {2, {73, 0, 0, 0}},          {3, {128, 0, 0, 0}},
        {7, {255, 0, 0, 0}},   {91, {128, 128, 128, 0}},    {192, {0, 0, 255, 0}},
        {255, {255, 255, 255, 0}}, {56, {0, 255, 0, 0}},   {164, {160, 160, 164, 0}},
    };
    for (const auto& [i, e] : expected)
        EXPECT_EQ(lp.entries[i], e) << "entry " << i;
    // Without their replacements, entries 3 and 91 would be ramp colours.
    EXPECT_EQ(RampEntry(3, format), (PaletteEntry{109, 0, 0, 0}));
    EXPECT_EQ(RampEntry(91, format), (PaletteEntry{109, 109, 85, 0}));

    // All twenty reserved colours are there; every other entry is the ramp's.
    for (const PaletteEntry& reserved : DefaultPalette()->logPalette().entries)
        EXPECT_NE(std::find(lp.entries.begin(), lp.entries.end(), reserved), lp.entries.end())
            << int(reserved.red) << "," << int(reserved.green) << "," << int(reserved.blue);
    // Twelve entries give way. The other eight reserved colours, whose components are all 0 or
    // 255, already occur in the ramp: black is entry 0, red is 7 and white is 255.
    const unsigned replaced[] = {3, 24, 27, 64, 67, 88, 173, 181, 236, 247, 164, 91};
    for (unsigned i = 0; i < 256; ++i) {
        if (std::find(std::begin(replaced), std::end(replaced), i) == std::end(replaced)) {
            EXPECT_EQ(lp.entries[i], RampEntry(i, format)) << "entry " << i;
        }
    }

    // Selected in the foreground and realised once, before the context was made.
    const DeviceContextLog& log = window->dcLog();
    ASSERT_EQ(log.paletteSelections.size(), 1u);
    EXPECT_EQ(log.paletteSelections[0].palette, view.palette());
    EXPECT_FALSE(log.paletteSelections[0].forceBackground);
    EXPECT_EQ(log.realizations, 1);
    EXPECT_NE(view.context(), nullptr);

    // Teardown puts the default palette back; the view keeps its own until it goes.
    const Palette* own = view.palette();
    // The palette pointer is saved first, so that the last check can show that teardown left the
    // view's own palette in place.
    window->destroy();
    EXPECT_EQ(window->selectedPalette(), DefaultPalette());
    EXPECT_EQ(log.paletteSelections.back().palette, DefaultPalette());
    EXPECT_EQ(view.palette(), own);
}

TEST_F(GLViewPalette, OtherLayoutsFollowTheRuleAlone)
{
    struct Case {
        const char* name;
        PixelFormatDescriptor format;
        std::size_t entries;
    };
    // The first three have 256 entries like the 3-3-2 palette, yet get no reserved colours, so the
    // count alone does not bring them in. With 7 colour bits there are 2^7 = 128 entries and just
    // the low bit of the blue field is left, so blue is 0 or 85.
    const Case cases[] = {
        {"blue at shift 0", PaletteFormat(8, 2, 6, 3, 3, 3, 0), 256},
        {"colour index: fields without bits", PaletteFormat(8, 0, 0, 0, 0, 0, 0), 256},
        {"red 4 bits wide", PaletteFormat(8, 4, 0, 2, 4, 2, 6), 256},
        {"3-3-2 in 7 colour bits", PaletteFormat(7, 3, 0, 3, 3, 2, 6), 128},
        {"4-bit", PaletteFormat(4, 1, 0, 2, 1, 1, 3), 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeView view;
        HeadlessWindow window(view, 20, 20, DescribedAs(c.format));
        ASSERT_TRUE(window.create());
        ASSERT_NE(view.palette(), nullptr);
        const auto& entries = view.palette()->logPalette().entries;
        ASSERT_EQ(entries.size(), c.entries);
        for (unsigned i = 0; i < entries.size(); ++i)
            ASSERT_EQ(entries[i], RampEntry(i, c.format)) << "entry " << i;
    }
    // Spot checks of what the rule gives.
    ProbeView view;
    HeadlessWindow window(view, 20, 20, DescribedAs(PaletteFormat(8, 4, 0, 2, 4, 2, 6)));
    ASSERT_TRUE(window.create());
    const auto& entries = view.palette()->logPalette().entries;
    // Green and blue are the two-bit fields at shifts 4 and 6. 0xFF has 3 in both, giving 255,
    // while 0x5F has 1 in both, giving 85.
    EXPECT_EQ(entries[0xFF], (PaletteEntry{0, 255, 255, 0}));  // the 4-bit red field gives 0
    EXPECT_EQ(entries[0x5F], (PaletteEntry{0, 85, 85, 0}));
}

TEST_F(GLViewPalette, NoPaletteWhereTheFormatNeedsNoneOrCannotBeCounted)
{
    struct Case {
        const char* name;
        std::optional<PixelFormatDescriptor> format;
        // Mode 2 unless a case says otherwise; the colour-index case passes 0.
        int colourMode = 2;
    };
    const Case cases[] = {
        {"real RGBA format", std::nullopt},
        // A true-colour display meets a colour-index request with an RGBA format.
        {"colour-index request on real formats", std::nullopt, 0},
        {"3-3-2 without the flag", PaletteFormat(8, 3, 0, 3, 3, 2, 6, false)},
        // 2^16 entries and more do not fit a palette's count.
        {"16-bit format asking for a palette", PaletteFormat(16, 5, 11, 6, 5, 5, 0)},
        {"24-bit format asking for a palette", PaletteFormat(24, 8, 16, 8, 8, 8, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeView view;
        view.colourMode = c.colourMode;
        FailurePlan plan;
        // An empty value leaves the real format as it is described, which is what the first two
        // cases rely on.
        plan.describeAs = c.format;
        HeadlessWindow window(view, 20, 20, plan);
        ASSERT_TRUE(window.create());
        EXPECT_EQ(view.palette(), nullptr);
        // Without a palette, creation must select and realise nothing, and the context is made all
        // the same.
        EXPECT_TRUE(window.dcLog().paletteSelections.empty());
        EXPECT_EQ(window.dcLog().realizations, 0);
        EXPECT_NE(view.context(), nullptr);
        window.destroy();
        // The one selection in the whole life of the window is the default palette at teardown,
        // which takes place even though no other palette was selected.
        ASSERT_EQ(window.dcLog().paletteSelections.size(), 1u);
        EXPECT_EQ(window.dcLog().paletteSelections[0].palette, DefaultPalette());
        EXPECT_FALSE(window.dcLog().paletteSelections[0].forceBackground);
    }
}

}  // namespace
