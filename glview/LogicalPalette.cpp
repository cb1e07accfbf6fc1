// The logical palette a GL view builds where its pixel format shows colours through palette
// indices: every index maps to the colour its red, green and blue bit fields encode.
#include <array>

#include "glview/CGLView.h"

using namespace platform;

namespace {

struct Replacement {
    unsigned index;
    PaletteEntry entry;
};

// The twelve reserved system colours that a 3-3-2 ramp lacks, each in place of one ramp
// entry, so that the palette holds all twenty and other windows keep their colours.
constexpr std::array<Replacement, 12> kReservedColours{{
    {3, {128, 0, 0, 0}},
    {24, {0, 128, 0, 0}},
    {27, {128, 128, 0, 0}},
    {64, {0, 0, 128, 0}},
    {67, {128, 0, 128, 0}},
    {88, {0, 128, 128, 0}},
    {173, {192, 192, 192, 0}},
    {181, {192, 220, 192, 0}},
    {236, {166, 202, 240, 0}},
    {247, {255, 251, 240, 0}},
    {164, {160, 160, 164, 0}},
    {91, {128, 128, 128, 0}},
}};

bool IsThreeThreeTwo(const PixelFormatDescriptor& pfd)
{
    return pfd.colorBits == 8 && pfd.redBits == 3 && pfd.redShift == 0 && pfd.greenBits == 3 &&
           pfd.greenShift == 3 && pfd.blueBits == 2 && pfd.blueShift == 6;
}

}  // namespace

std::uint8_t CGLView::PaletteComponent(unsigned index, unsigned width, unsigned shift)
{
    static constexpr std::uint8_t oneBit[] = {0, 255};
    static constexpr std::uint8_t twoBits[] = {0, 85, 170, 255};
    static constexpr std::uint8_t threeBits[] = {0, 36, 73, 109, 146, 182, 219, 255};

    const unsigned value = shift < 32 ? index >> shift : 0;
    switch (width) {
    case 1: return oneBit[value & 0x1];
    case 2: return twoBits[value & 0x3];
    case 3: return threeBits[value & 0x7];
    default: return 0;
    }
}

void CGLView::BuildPalette()
{
    PixelFormatDescriptor pfd;
    if (m_dc->describePixelFormat(m_dc->getPixelFormat(), kPixelFormatDescriptorSize, &pfd) == 0)
        return;
    if (!(pfd.flags & PFD_NEED_PALETTE))
        return;
    // A palette counts its entries in 16 bits: a format of 16 or more colour bits cannot be
    // mapped by one, and such a format shows its colours well enough without.
    if (pfd.colorBits >= 16)
        return;

    LogPalette logPalette;
    logPalette.version = 0x300;
    logPalette.entries.resize(std::size_t{1} << pfd.colorBits);
    for (unsigned i = 0; i < logPalette.entries.size(); ++i) {
        PaletteEntry& e = logPalette.entries[i];
        e.red = PaletteComponent(i, pfd.redBits, pfd.redShift);
        e.green = PaletteComponent(i, pfd.greenBits, pfd.greenShift);
        e.blue = PaletteComponent(i, pfd.blueBits, pfd.blueShift);
        e.flags = 0;
    }
    if (IsThreeThreeTwo(pfd)) {
        for (const Replacement& r : kReservedColours)
            logPalette.entries[r.index] = r.entry;
    }

    m_palette = CreatePalette(logPalette);
    if (!m_palette)
        return;
    m_dc->selectPalette(m_palette.get(), false);
    m_dc->realizePalette();
}
