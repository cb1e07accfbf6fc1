#pragma once

#include "platform/Fonts.h"

struct HFONT__;

// Fonts from GDI: CreateFontIndirectA from the logical description.
namespace platform::win32 {

class Win32Font final : public Font {
public:
    // Takes the handle; deletes it when the font goes.
    Win32Font(HFONT__* handle, LogFont logFont);
    ~Win32Font() override;
    Win32Font(const Win32Font&) = delete;
    Win32Font& operator=(const Win32Font&) = delete;

    HFONT__* handle() const { return m_handle; }
    const LogFont& logFont() const override { return m_logFont; }
    // The glyph as GDI rasterises it (GetGlyphOutlineA, one bit per pixel).
    bool glyph(int code, GlyphBitmap& out) const override;

private:
    HFONT__* m_handle;
    LogFont m_logFont;
};

// Makes platform::CreateFontIndirect create GDI fonts.
void InstallFontFactory();

}  // namespace platform::win32
