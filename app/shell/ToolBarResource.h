#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// A toolbar as its resources describe it: a little-endian record of 16-bit words (format
// version 1, the width and height of one button image, the number of items, then one
// command id per item, 0 for a separator), and a bitmap strip holding the buttons' images
// side by side in item order, drawn in the classic button colours that each toolkit
// replaces by its system's.
namespace shell {

struct ToolBarTemplate {
    int imageWidth = 0;
    int imageHeight = 0;
    std::vector<unsigned> items;  // command ids; 0 is a separator

    int ButtonCount() const;
};

// Null when the record is short, of another version, or describes no usable image size.
std::optional<ToolBarTemplate> ParseToolBarResource(std::span<const std::byte> data);

// What a classic colour of the bitmap stands for.
enum class ButtonColour { Text, Shadow, Face, Highlight };

struct ClassicButtonColour {
    std::uint32_t rgb;  // 0xRRGGBB
    ButtonColour role;
};

inline constexpr ClassicButtonColour kClassicButtonColours[] = {
    {0x000000, ButtonColour::Text},
    {0x808080, ButtonColour::Shadow},
    {0xC0C0C0, ButtonColour::Face},
    {0xFFFFFF, ButtonColour::Highlight},
};

}  // namespace shell
