#include "app/shell/qt/ToolBarResource.h"

#include <algorithm>

#include <QPalette>

namespace shell {

namespace {

unsigned Word(const QByteArray& data, int index)
{
    const auto lo = static_cast<unsigned char>(data[2 * index]);
    const auto hi = static_cast<unsigned char>(data[2 * index + 1]);
    return lo | (hi << 8);
}

}  // namespace

int ToolBarTemplate::ButtonCount() const
{
    return static_cast<int>(std::count_if(items.begin(), items.end(),
                                          [](unsigned id) { return id != 0; }));
}

std::optional<ToolBarTemplate> ParseToolBarResource(const QByteArray& data)
{
    constexpr int kHeaderWords = 4;
    if (data.size() < 2 * kHeaderWords || Word(data, 0) != 1)
        return std::nullopt;
    ToolBarTemplate result;
    result.imageWidth = static_cast<int>(Word(data, 1));
    result.imageHeight = static_cast<int>(Word(data, 2));
    const int count = static_cast<int>(Word(data, 3));
    if (result.imageWidth == 0 || result.imageHeight == 0 ||
        data.size() < 2 * (kHeaderWords + count))
        return std::nullopt;
    for (int i = 0; i < count; ++i)
        result.items.push_back(Word(data, kHeaderWords + i));
    return result;
}

std::optional<std::vector<QImage>> LoadButtonImages(const QByteArray& bitmap, int width,
                                                    int height, int count,
                                                    const QPalette& palette)
{
    QImage strip = QImage::fromData(bitmap, "BMP");
    if (strip.isNull() || width <= 0 || height <= 0 || strip.height() < height ||
        strip.width() < width * count)
        return std::nullopt;

    // Indexed bitmaps change only their colour table, others every matching pixel. The face
    // colour is also left transparent: a flat button's face is whatever the toolbar paints
    // behind it, which in many styles is a gradient rather than one colour.
    const QRgb face = palette.color(QPalette::Active, QPalette::Button).rgb();
    const std::pair<QRgb, QRgb> map[] = {
        {qRgb(0x00, 0x00, 0x00), palette.color(QPalette::Active, QPalette::ButtonText).rgb()},
        {qRgb(0x80, 0x80, 0x80), palette.color(QPalette::Active, QPalette::Dark).rgb()},
        {qRgb(0xC0, 0xC0, 0xC0), qRgba(qRed(face), qGreen(face), qBlue(face), 0)},
        {qRgb(0xFF, 0xFF, 0xFF), palette.color(QPalette::Active, QPalette::Light).rgb()},
    };
    auto mapped = [&](QRgb c) {
        for (const auto& [from, to] : map) {
            if ((c & 0xFFFFFF) == (from & 0xFFFFFF))
                return to;
        }
        return c | 0xFF000000u;
    };
    if (strip.colorCount() > 0) {
        QList<QRgb> table = strip.colorTable();
        for (QRgb& c : table)
            c = mapped(c);
        strip.setColorTable(table);
        strip = strip.convertToFormat(QImage::Format_ARGB32);
    } else {
        strip = strip.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < strip.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
            for (int x = 0; x < strip.width(); ++x)
                line[x] = mapped(line[x]);
        }
    }

    std::vector<QImage> images;
    for (int i = 0; i < count; ++i)
        images.push_back(strip.copy(i * width, 0, width, height));
    return images;
}

}  // namespace shell
