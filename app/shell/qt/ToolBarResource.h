#pragma once

#include <optional>
#include <vector>

#include <QByteArray>
#include <QImage>

class QPalette;

// A toolbar as its resources describe it: a little-endian record of 16-bit words (format
// version 1, the width and height of one button image, the number of items, then one
// command id per item, 0 for a separator), and a bitmap strip holding the buttons' images
// side by side in item order.
namespace shell {

struct ToolBarTemplate {
    int imageWidth = 0;
    int imageHeight = 0;
    std::vector<unsigned> items;  // command ids; 0 is a separator

    int ButtonCount() const;
};

// Null when the record is short, of another version, or describes no usable image size.
std::optional<ToolBarTemplate> ParseToolBarResource(const QByteArray& data);

// The strip cut into `count` images of width x height, with the classic button colours
// replaced by the system's: black by the button text, dark grey by the button shadow, light
// grey by the button face (left transparent, so the face the style paints shows) and white
// by the button highlight. Null when the bitmap cannot be read or holds fewer images.
std::optional<std::vector<QImage>> LoadButtonImages(const QByteArray& bitmap, int width,
                                                    int height, int count,
                                                    const QPalette& palette);

}  // namespace shell
