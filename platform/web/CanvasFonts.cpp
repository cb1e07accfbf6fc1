#include "platform/web/CanvasFonts.h"

#include <emscripten/emscripten.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/Fonts.h"

namespace {

// Draws `code` in `css` (a CSS font whose cell, ascent plus descent, is `cell` pixels) and
// writes its set pixels as glBitmap reads them: rows bottom to top, each padded to a byte,
// the most significant bit leftmost. metrics receives width, height, x origin, y origin and
// advance. Returns the bytes written, or -1 when the glyph does not fit or cannot be drawn.
// clang-format off
EM_JS(int, DrawGlyph, (const char* css, int cell, int code, int* metrics, unsigned char* bits,
                       int capacity), {
    const font = UTF8ToString(css);
    const canvas = Module.zarvexGlyphCanvas ||
        (Module.zarvexGlyphCanvas = document.createElement('canvas'));
    const context = canvas.getContext('2d', { willReadFrequently: true });
    if (!context) return -1;
    // The size whose cell is `cell` pixels, found from the cell at 100 px.
    context.font = font.replace('{size}', '100px');
    const probe = context.measureText('Hg');
    const cell100 = probe.fontBoundingBoxAscent + probe.fontBoundingBoxDescent;
    const size = cell100 > 0 ? cell * 100 / cell100 : cell;
    context.font = font.replace('{size}', size + 'px');
    const text = String.fromCharCode(code);
    const measured = context.measureText(text);
    const ascent = Math.ceil(measured.fontBoundingBoxAscent);
    const margin = Math.max(4, cell);
    const width = Math.ceil(measured.width) + 2 * margin;
    const height = cell + 2 * margin;
    canvas.width = width;
    canvas.height = height;
    context.font = font.replace('{size}', size + 'px');
    context.fillStyle = '#fff';
    context.textBaseline = 'alphabetic';
    const baseline = margin + ascent;
    context.fillText(text, margin, baseline);
    const alpha = context.getImageData(0, 0, width, height).data;
    let left = width, right = -1, top = height, bottom = -1;
    for (let y = 0; y < height; ++y)
        for (let x = 0; x < width; ++x)
            if (alpha[(y * width + x) * 4 + 3] >= 128) {
                left = Math.min(left, x); right = Math.max(right, x);
                top = Math.min(top, y); bottom = Math.max(bottom, y);
            }
    const advance = Math.round(measured.width);
    const base = metrics >> 2;
    if (right < 0) {
        HEAP32.set([0, 0, 0, 0, advance], base);
        return 0;
    }
    const w = right - left + 1, h = bottom - top + 1, stride = (w + 7) >> 3;
    if (stride * h > capacity) return -1;
    HEAPU8.fill(0, bits, bits + stride * h);
    for (let row = 0; row < h; ++row) {
        const y = bottom - row;  // bottom row first
        for (let x = 0; x < w; ++x)
            if (alpha[(y * width + left + x) * 4 + 3] >= 128)
                HEAPU8[bits + row * stride + (x >> 3)] |= 0x80 >> (x & 7);
    }
    HEAP32.set([w, h, margin - left, bottom + 1 - baseline, advance], base);
    return stride * h;
});
// clang-format on

class CanvasFont final : public platform::Font {
public:
    explicit CanvasFont(platform::LogFont logFont) : m_logFont(std::move(logFont))
    {
        // The face asked for first, then the faces that share Arial's metrics.
        std::string face;
        for (const char c : m_logFont.faceName)
            if (c != '"' && c != '\\' && c != ';')
                face += c;
        m_css = std::string(m_logFont.italic ? "italic " : "") +
                (m_logFont.weight >= platform::FW_BOLD ? "bold " : "") + "{size} \"" + face +
                "\", \"Liberation Sans\", Arimo, Arial, sans-serif";
        m_cell = m_logFont.height > 0 ? m_logFont.height
                 : m_logFont.height < 0 ? -m_logFont.height * 115 / 100  // the em to a cell
                                        : 16;
    }

    const platform::LogFont& logFont() const override { return m_logFont; }

    bool glyph(int code, platform::GlyphBitmap& out) const override
    {
        if (code < 0 || code > 255)
            return false;
        std::array<int, 5> metrics{};
        std::vector<unsigned char> bits(static_cast<std::size_t>(m_cell) * m_cell * 4 + 64);
        const int written = DrawGlyph(m_css.c_str(), m_cell, code, metrics.data(), bits.data(),
                                      static_cast<int>(bits.size()));
        if (written < 0)
            return false;
        out.width = metrics[0];
        out.height = metrics[1];
        out.originX = static_cast<float>(metrics[2]);
        out.originY = static_cast<float>(metrics[3]);
        out.advanceX = static_cast<float>(metrics[4]);
        out.advanceY = 0;
        out.bits.assign(bits.begin(), bits.begin() + written);
        return true;
    }

private:
    platform::LogFont m_logFont;
    std::string m_css;
    int m_cell = 16;
};

}  // namespace

namespace platform::web {

void InstallFontFactory()
{
    SetFontFactory([](const LogFont& logFont) -> std::unique_ptr<Font> {
        return std::make_unique<CanvasFont>(logFont);
    });
}

}  // namespace platform::web
