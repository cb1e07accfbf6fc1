#pragma once

#include <QIcon>
#include <QImage>

// An icon drawn pixel by pixel for one size, as the toolbar's 16-colour buttons are. On a
// scaled screen it grows by whole multiples only, each pixel a square block of device pixels:
// twice the size at a ratio of 2, and at 1.5 the largest whole multiple that fits, centred,
// instead of a blur. At a ratio of 1 it is the image itself, as a plain icon would be.
namespace shell {

QIcon PixelIcon(const QImage& image);

}  // namespace shell
