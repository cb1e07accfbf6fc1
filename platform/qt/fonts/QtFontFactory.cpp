#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/Fonts.h"
#include "platform/qt/fonts/QtFonts.h"

namespace platform::qt {
namespace {

// The codes a GL view turns into display lists.
constexpr int kCodes = 127;

class QtFont final : public Font {
public:
    QtFont(LogFont logFont, std::vector<std::optional<GlyphBitmap>> glyphs)
        : m_logFont(std::move(logFont)), m_glyphs(std::move(glyphs)) {}

    const LogFont& logFont() const override { return m_logFont; }

    bool glyph(int code, GlyphBitmap& out) const override
    {
        if (code < 0 || code >= static_cast<int>(m_glyphs.size()) || !m_glyphs[code])
            return false;
        out = *m_glyphs[code];
        return true;
    }

private:
    LogFont m_logFont;
    std::vector<std::optional<GlyphBitmap>> m_glyphs;
};

// A positive height asks for the cell height (ascent plus descent), a negative one for the
// character height (the em), 0 for the system's default cell.
void SetHeight(QFont& font, int height)
{
    if (height < 0) {
        font.setPixelSize(-height);
        return;
    }
    const int cell = height > 0 ? height : 16;
    font.setPixelSize(cell);
    const int measured = QFontMetrics(font).height();
    int best = cell;
    if (measured > 0) {
        // The cell grows with the em but not in exact proportion once hinted: try the
        // neighbours of the proportional guess and keep the nearest that does not overshoot.
        const int guess = std::max(1, static_cast<int>(std::lround(double(cell) * cell / measured)));
        int bestError = -1;
        for (int size = std::max(1, guess - 2); size <= guess + 2; ++size) {
            font.setPixelSize(size);
            const int h = QFontMetrics(font).height();
            const int error = std::abs(h - cell) * 2 + (h > cell ? 1 : 0);
            if (bestError < 0 || error < bestError) {
                bestError = error;
                best = size;
            }
        }
    }
    font.setPixelSize(best);
}

QFont ToQFont(const LogFont& logFont)
{
    QFont font(QString::fromStdString(logFont.faceName.substr(0, 31)));
    // One bit per pixel, as glBitmap draws: no grey edges to threshold away.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setWeight(static_cast<QFont::Weight>(
        std::clamp(logFont.weight > 0 ? logFont.weight : FW_NORMAL, 1, 1000)));
    font.setItalic(logFont.italic != 0);
    font.setUnderline(logFont.underline != 0);
    font.setStrikeOut(logFont.strikeOut != 0);
    SetHeight(font, logFont.height);
    return font;
}

GlyphBitmap Render(const QFont& font, const QFontMetrics& metrics, QChar ch)
{
    GlyphBitmap glyph;
    const int advance = metrics.horizontalAdvance(ch);
    glyph.advanceX = static_cast<float>(advance);

    // Room on every side for overhangs (italics, negative bearings).
    const int margin = std::max(metrics.height(), 4);
    const int penX = margin;
    const int baseline = margin + metrics.ascent();
    QImage image(std::max(advance, 1) + 2 * margin, metrics.height() + 2 * margin,
                 QImage::Format_Grayscale8);
    image.fill(0);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QPoint(penX, baseline), QString(ch));
    }

    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] >= 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return glyph;  // nothing to draw (a space): only the advance

    glyph.width = right - left + 1;
    glyph.height = bottom - top + 1;
    // The raster position is the pen on the baseline; the bitmap's lower-left corner goes
    // to the glyph's leftmost column and lowest row.
    glyph.originX = static_cast<float>(penX - left);
    glyph.originY = static_cast<float>(bottom + 1 - baseline);
    const int rowBytes = (glyph.width + 7) / 8;
    glyph.bits.assign(static_cast<std::size_t>(rowBytes) * glyph.height, 0);
    for (int r = 0; r < glyph.height; ++r) {
        const uchar* row = image.constScanLine(bottom - r);  // bottom row first
        for (int c = 0; c < glyph.width; ++c) {
            if (row[left + c] >= 128)
                glyph.bits[static_cast<std::size_t>(r) * rowBytes + c / 8] |=
                    static_cast<std::uint8_t>(0x80u >> (c % 8));
        }
    }
    return glyph;
}

std::unique_ptr<Font> MakeFont(const LogFont& logFont)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    const QFont font = ToQFont(logFont);
    const QFontMetrics metrics(font);
    std::vector<std::optional<GlyphBitmap>> glyphs(kCodes);
    for (int code = 0; code < kCodes; ++code) {
        const QChar ch(static_cast<char16_t>(code));
        // Control codes have no glyph; their lists stay empty.
        if (code < 0x20 || !metrics.inFont(ch))
            continue;
        glyphs[code] = Render(font, metrics, ch);
    }
    LogFont kept = logFont;
    kept.faceName = kept.faceName.substr(0, 31);
    return std::make_unique<QtFont>(std::move(kept), std::move(glyphs));
}

}  // namespace

void InstallFontFactory()
{
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    SetFontFactory(&MakeFont);
}

bool EnsureGuiApplication()
{
    if (QCoreApplication::instance())
        return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    // The arguments must outlive the application; so must the application itself, which
    // stays reachable here until the process ends.
    static int argc = 3;
    static char arg0[] = "zarvex";
    static char arg1[] = "-platform";
    static char arg2[] = "offscreen";
    static char* argv[] = {arg0, arg1, arg2, nullptr};
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    return application != nullptr;
}

}  // namespace platform::qt
