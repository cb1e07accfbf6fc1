/*
 * Unpacks one-bit bitmaps to a byte a pixel and lays them out left to right on shelves in one
 * growing image. Add numbers an entry by its place in the vector, Kill only marks it dead, and
 * Repack rebuilds the image from the living. Numbers therefore hold until Repack, whose result
 * must be used to rename those kept elsewhere.
 */
#include "platform/web/gl/GlyphAtlas.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace platform::web::gl {

int GlyphAtlas::Add(GLsizei width, GLsizei height, const GLubyte* bitmap, bool transient)
{
    if (width > kWidth)
        return -1;
    Entry entry;
    entry.width = width;
    entry.height = height;
    entry.transient = transient;
    entry.texels.resize(static_cast<std::size_t>(width) * height);
    // Rounds up to whole bytes: a width of 10 takes 2 bytes a row, and column 9 is read from the
    // second with mask 0x40.
    const GLsizei rowBytes = (width + 7) / 8;
    for (GLsizei row = 0; row < height; ++row)
        for (GLsizei column = 0; column < width; ++column) {
            const GLubyte byte = bitmap[row * rowBytes + column / 8];
            entry.texels[static_cast<std::size_t>(row) * width + column] =
                (byte & (0x80 >> (column % 8))) ? 255 : 0;
        }
    Place(entry);
    m_entries.push_back(std::move(entry));
    return static_cast<int>(m_entries.size()) - 1;
}

void GlyphAtlas::Place(Entry& entry)
{
    // A new shelf starts above the tallest entry of the full one: at x 1020, a width of 8 would
    // reach 1028, past 1024.
    if (m_shelfX + entry.width > kWidth) {
        m_shelfY += m_shelfHeight;
        m_shelfX = 0;
        m_shelfHeight = 0;
    }
    // The row length is fixed, so adding rows leaves texels already placed where they are.
    // Doubling keeps growth rare.
    if (m_shelfY + entry.height > m_rows) {
        m_rows = std::max({64, m_rows * 2, m_shelfY + entry.height});
        m_texels.resize(static_cast<std::size_t>(kWidth) * m_rows);
    }
    entry.x = m_shelfX;
    entry.y = m_shelfY;
    for (int row = 0; row < entry.height; ++row)
        std::copy_n(entry.texels.begin() + static_cast<std::ptrdiff_t>(row) * entry.width, entry.width,
                    m_texels.begin() + static_cast<std::ptrdiff_t>(entry.y + row) * kWidth + entry.x);
    m_shelfX += entry.width;
    m_shelfHeight = std::max(m_shelfHeight, entry.height);
    m_livePixels += static_cast<long>(entry.width) * entry.height;
    m_changed = true;
}

void GlyphAtlas::Kill(int index)
{
    if (index < 0)
        return;
    Entry& entry = m_entries[static_cast<std::size_t>(index)];
    // A second Kill of one entry must not move its pixels from live to dead again.
    if (!entry.live)
        return;
    entry.live = false;
    const long pixels = static_cast<long>(entry.width) * entry.height;
    m_livePixels -= pixels;
    m_deadPixels += pixels;
}

void GlyphAtlas::KillTransient()
{
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].transient)
            Kill(static_cast<int>(i));
}

std::vector<int> GlyphAtlas::Repack()
{
    std::vector<Entry> old;
    old.swap(m_entries);
    // With entries live, dead, live, the result is 0, -1, 1.
    std::vector<int> renamed(old.size(), -1);
    std::fill(m_texels.begin(), m_texels.end(), 0);
    m_shelfX = m_shelfY = m_shelfHeight = 0;
    m_livePixels = m_deadPixels = 0;
    for (std::size_t i = 0; i < old.size(); ++i) {
        if (!old[i].live)
            continue;
        // Each entry kept its own texels, so it can be placed again although the image has just
        // been cleared.
        Place(old[i]);
        renamed[i] = static_cast<int>(m_entries.size());
        m_entries.push_back(std::move(old[i]));
    }
    m_changed = true;
    return renamed;
}

// Reading clears the flag, so whoever gets true must act on it: the same change is not reported
// twice.
bool GlyphAtlas::TakeChanged() { return std::exchange(m_changed, false); }

}  // namespace platform::web::gl
