#pragma once

#include <optional>
#include <vector>

#include <QByteArray>
#include <QImage>

#include "app/shell/ToolBarResource.h"

class QPalette;

// The toolbar's resources read on Qt: the record from its bytes, the bitmap strip as images in
// the system's colours.
namespace shell {

inline std::optional<ToolBarTemplate> ParseToolBarResource(const QByteArray& data)
{
    return ParseToolBarResource(std::as_bytes(std::span(data.constData(), static_cast<std::size_t>(data.size()))));
}

// The strip cut into `count` images of width x height, with the classic button colours
// replaced by the system's: black by the button text, dark grey by the button shadow, light
// grey by the button face (left transparent, so the face the style paints shows) and white
// by the button highlight. Null when the bitmap cannot be read or holds fewer images.
std::optional<std::vector<QImage>> LoadButtonImages(const QByteArray& bitmap, int width,
                                                    int height, int count,
                                                    const QPalette& palette);

}  // namespace shell
