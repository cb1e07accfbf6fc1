// Text in the GL scene: one display list per character code, built from the glyphs of a
// system font, and a string drawn with one glCallLists.
#include <GL/gl.h>

#include <cmath>

#include "glview/CGLView.h"

using namespace platform;

void CGLView::CreateBitmapFont(const std::string& faceName, int height, bool bold, bool italic)
{
    if (!m_dc)
        return;

    // The height is in the window's pixels; on a scaled screen the glyphs are made that much
    // larger in device pixels, so that the text keeps its size beside the scene, and sharper.
    const double ratio = GetWindow() ? GetWindow()->pixelRatio() : 1.0;
    LogFont logFont;
    logFont.height = ratio == 1.0 ? height : static_cast<int>(std::lround(height * ratio));
    logFont.weight = bold ? FW_BOLD : FW_NORMAL;
    logFont.italic = italic ? 1 : 0;
    logFont.charSet = ANSI_CHARSET;
    // The face field holds 31 characters and its terminator.
    logFont.faceName = faceName.substr(0, 31);

    const std::unique_ptr<Font> font = CreateFontIndirect(logFont);
    if (!font) {
        m_fontBase = 0;  // an earlier block stays, and goes with the context
        return;
    }
    const Font* previous = m_dc->selectFont(font.get());

    // Only now that the new font exists does the old block go.
    if (m_fontBase != 0)
        glDeleteLists(m_fontBase, m_glyphCount);
    m_fontBase = glGenLists(m_glyphCount);
    if (m_fontBase != 0 &&
        !m_dc->useFontBitmaps(0, static_cast<unsigned>(m_glyphCount - 1), m_fontBase)) {
        glDeleteLists(m_fontBase, m_glyphCount);
        m_fontBase = 0;
    }

    m_dc->selectFont(previous);
}

void CGLView::DrawBitmapText(const std::string& text)
{
    if (m_fontBase == 0 || text.empty())
        return;
    glListBase(m_fontBase);
    glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
}
