/*
 * Makes GDI fonts from logical descriptions and turns their glyphs into bitmaps laid out for
 * glBitmap. InstallFontFactory registers CreateGdiFont, which wraps each new HFONT in a Win32Font
 * that owns it; glyph then draws on that handle through a short-lived memory DC.
 */
#include "platform/win32/Win32Fonts.h"

#include <cstring>
#include <vector>

#include "platform/win32/WinApi.h"

namespace platform::win32 {
namespace {

std::unique_ptr<Font> CreateGdiFont(const LogFont& logFont)
{
    // Zeroed, which also supplies the face name's terminator: strncpy adds none when the name
    // fills all 31 characters.
    LOGFONTA lf{};
    lf.lfHeight = logFont.height;
    lf.lfWidth = logFont.width;
    lf.lfEscapement = logFont.escapement;
    lf.lfOrientation = logFont.orientation;
    lf.lfWeight = logFont.weight;
    lf.lfItalic = logFont.italic;
    lf.lfUnderline = logFont.underline;
    lf.lfStrikeOut = logFont.strikeOut;
    lf.lfCharSet = logFont.charSet;
    lf.lfOutPrecision = logFont.outPrecision;
    lf.lfClipPrecision = logFont.clipPrecision;
    lf.lfQuality = logFont.quality;
    lf.lfPitchAndFamily = logFont.pitchAndFamily;
    // The face field holds 31 characters and its terminator.
    std::strncpy(lf.lfFaceName, logFont.faceName.c_str(), LF_FACESIZE - 1);
    // GDI picks the nearest font it has, so a handle does not prove that the named face exists.
    const HFONT handle = CreateFontIndirectA(&lf);
    if (!handle)
        return nullptr;
    return std::make_unique<Win32Font>(handle, logFont);
}

}  // namespace

Win32Font::Win32Font(HFONT handle, LogFont logFont) : m_handle(handle), m_logFont(std::move(logFont))
{
}

// GDI does not delete a font still selected into a DC, so it must be deselected first.
Win32Font::~Win32Font() { DeleteObject(m_handle); }

// Failures up to the rasterising leave `out` untouched.
bool Win32Font::glyph(int code, GlyphBitmap& out) const
{
    if (code < 0 || code > 255)
        return false;
    const HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return false;
    const HGDIOBJ before = SelectObject(dc, m_handle);
    // Each FIXED is fraction then whole part, so {0, 1} is 1.0.
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS gm{};
    const UINT ch = static_cast<unsigned char>(code);
    // Asks for the size alone; 0 is a glyph without ink, not a failure.
    const DWORD size = GetGlyphOutlineA(dc, ch, GGO_BITMAP, &gm, 0, nullptr, &identity);
    bool ok = size != GDI_ERROR;
    std::vector<unsigned char> bits;
    if (ok && size > 0) {
        bits.resize(size);
        ok = GetGlyphOutlineA(dc, ch, GGO_BITMAP, &gm, size, bits.data(), &identity) != GDI_ERROR;
    }
    // Deselects the font before its DC goes, so that the destructor can delete it.
    SelectObject(dc, before);
    DeleteDC(dc);
    if (!ok)
        return false;

    // GDI's rows run top to bottom, each padded to four bytes; glBitmap's run bottom to top,
    // padded to one. A glyph without ink (a space) has no bits but still an advance.
    const int width = size > 0 ? static_cast<int>(gm.gmBlackBoxX) : 0;
    const int height = size > 0 ? static_cast<int>(gm.gmBlackBoxY) : 0;
    // A width of 10 takes 4 bytes a row from GDI but 2 for GL.
    const int gdiStride = ((width + 31) / 32) * 4;
    const int glStride = (width + 7) / 8;
    out.width = width;
    out.height = height;
    out.originX = static_cast<float>(-gm.gmptGlyphOrigin.x);
    // GDI measures up from the baseline to the top row, GL from the bottom row to the baseline:
    // height 9 with its top at 7 gives 2.
    out.originY = static_cast<float>(height - gm.gmptGlyphOrigin.y);
    out.advanceX = gm.gmCellIncX;
    out.advanceY = gm.gmCellIncY;
    out.bits.assign(static_cast<std::size_t>(glStride) * height, 0);
    for (int row = 0; row < height; ++row) {
        if (static_cast<std::size_t>((row + 1) * gdiStride) > bits.size())
            return false;
        // Flips the rows: of 9, GDI's row 0 becomes row 8.
        std::memcpy(&out.bits[static_cast<std::size_t>(height - 1 - row) * glStride],
                    &bits[static_cast<std::size_t>(row) * gdiStride], glStride);
    }
    return true;
}

void InstallFontFactory() { SetFontFactory(CreateGdiFont); }

}  // namespace platform::win32
