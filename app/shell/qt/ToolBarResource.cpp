#include "app/shell/qt/ToolBarResource.h"

#include <QPalette>

namespace shell {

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
    auto system = [&palette](ButtonColour role) {
        const auto colour = [&palette](QPalette::ColorRole r) { return palette.color(QPalette::Active, r).rgb(); };
        switch (role) {
        case ButtonColour::Text: return colour(QPalette::ButtonText);
        case ButtonColour::Shadow: return colour(QPalette::Dark);
        case ButtonColour::Face: return colour(QPalette::Button) & 0xFFFFFFu;  // transparent
        case ButtonColour::Highlight: return colour(QPalette::Light);
        }
        return QRgb();
    };
    auto mapped = [&](QRgb c) {
        for (const ClassicButtonColour& classic : kClassicButtonColours) {
            if ((c & 0xFFFFFF) == classic.rgb)
                return system(classic.role);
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
