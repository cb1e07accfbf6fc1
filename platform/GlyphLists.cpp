#include "platform/GlyphLists.h"

#include <GL/gl.h>

#include <vector>

namespace platform {

bool BuildGlyphLists(const Font* font, unsigned first, unsigned count, std::uint32_t listBase)
{
    if (!font)
        return false;

    // Rendered before any list is compiled, so that a font with nothing to show leaves the
    // block untouched.
    std::vector<GlyphBitmap> glyphs(count);
    std::vector<bool> present(count, false);
    bool any = false;
    for (unsigned i = 0; i < count; ++i) {
        present[i] = font->glyph(static_cast<int>(first + i), glyphs[i]);
        const auto& g = glyphs[i];
        // A bitmap whose bytes do not cover its rows would be read past its end.
        if (present[i] && (g.width < 0 || g.height < 0 ||
                           g.bits.size() < static_cast<std::size_t>((g.width + 7) / 8) * g.height))
            present[i] = false;
        any = any || present[i];
    }
    if (!any)
        return false;

    // Rows are byte-aligned, most significant bit first: say so while the bitmaps are
    // copied into the lists, and give the caller's unpacking state back afterwards.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    // An empty glyph (a space) still needs a bitmap pointer: Mesa records a null one as
    // an allocation failure and raises GL_OUT_OF_MEMORY, which the next frame would report.
    static const GLubyte kNoBits = 0;
    for (unsigned i = 0; i < count; ++i) {
        glNewList(listBase + i, GL_COMPILE);
        if (present[i]) {
            const auto& g = glyphs[i];
            glBitmap(g.width, g.height, g.originX, g.originY, g.advanceX, g.advanceY,
                     g.bits.empty() ? &kNoBits : g.bits.data());
        }
        glEndList();
    }
    glPopClientAttrib();
    return true;
}

}  // namespace platform
