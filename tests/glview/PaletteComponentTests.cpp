// The palette's component values by field width and shift: a table that needs no GL and no
// window, so every build checks it, the Windows one included.
#include <gtest/gtest.h>

#include "glview/CGLView.h"

TEST(PaletteComponent, FieldValuesByWidthAndShift)
{
    struct Case {
        unsigned index, width, shift;
        std::uint8_t value;
    };
    const Case cases[] = {
        {0, 1, 0, 0}, {1, 1, 0, 255}, {2, 1, 0, 0}, {2, 1, 1, 255},
        {1, 2, 0, 85}, {2, 2, 0, 170}, {3, 2, 0, 255}, {0xC0, 2, 6, 255}, {0x40, 2, 6, 85},
        {1, 3, 0, 36}, {2, 3, 0, 73}, {3, 3, 0, 109}, {4, 3, 0, 146}, {5, 3, 0, 182},
        {6, 3, 0, 219}, {7, 3, 0, 255}, {0x0F, 3, 0, 255}, {0x38, 3, 3, 255}, {0x18, 3, 3, 109},
        // Wider than 3 bits, or no bits at all: always 0.
        {0xFF, 4, 0, 0}, {0xFF, 8, 0, 0}, {0xFF, 0, 0, 0},
        // Shifted past every bit of the index.
        {0xFF, 3, 8, 0}, {0xFFFFFFFF, 2, 31, 85}, {0xFFFFFFFF, 3, 40, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGLView::PaletteComponent(c.index, c.width, c.shift), c.value)
            << c.index << " " << c.width << " " << c.shift;
    // Every 1-3 bit value is the integer nearest to k * 255 / (2^w - 1).
    for (unsigned w = 1; w <= 3; ++w)
        for (unsigned k = 0; k < (1u << w); ++k)
            EXPECT_EQ(CGLView::PaletteComponent(k, w, 0),
                      static_cast<int>(k * 255.0 / ((1u << w) - 1) + 0.5));
}
