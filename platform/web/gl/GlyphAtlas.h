#pragma once

#include <GLES3/gl3.h>

#include <vector>

// The bitmaps of glBitmap in one texture of one byte a pixel, so that a string's glyphs are
// drawn in one call: filled shelf by shelf, rows added as needed, packed again when more of
// it is dead than alive.
namespace platform::web::gl {

class GlyphAtlas {
public:
    static constexpr int kWidth = 1024;

    struct Entry {
        int x = 0, y = 0, width = 0, height = 0;
        bool live = true;
        bool transient = false;  // a bitmap drawn outside a list: gone after its frame
        std::vector<GLubyte> texels;
    };

    // A bitmap of rows bottom to top, each padded to a whole byte, the most significant bit
    // leftmost. Its number, or -1 when it is wider than the atlas.
    int Add(GLsizei width, GLsizei height, const GLubyte* bitmap, bool transient);
    const Entry& operator[](int index) const { return m_entries[static_cast<std::size_t>(index)]; }
    void Kill(int index);
    void KillTransient();

    // More of it dead than alive: worth packing again.
    bool Wasteful() const { return m_deadPixels > m_livePixels; }
    // Packs the live entries again; the new number of each old one, -1 for the dead.
    std::vector<int> Repack();

    // Its texels, kWidth a row; whether they changed since the last call says so.
    bool TakeChanged();
    int Rows() const { return m_rows; }
    const GLubyte* Texels() const { return m_texels.data(); }

private:
    void Place(Entry& entry);

    std::vector<Entry> m_entries;
    std::vector<GLubyte> m_texels;
    int m_rows = 0;
    int m_shelfX = 0, m_shelfY = 0, m_shelfHeight = 0;
    long m_livePixels = 0, m_deadPixels = 0;
    bool m_changed = false;
};

}  // namespace platform::web::gl
