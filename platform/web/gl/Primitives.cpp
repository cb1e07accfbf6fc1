/*
 * Reduces the modes of glBegin to points, separate lines and separate triangles, and widens lines
 * into triangles. Assemble rewrites the vertices in place and returns the mode to draw them with.
 * AppendBands takes line pairs, as Assemble leaves them, and adds its triangles after whatever the
 * output already holds.
 */
#include "platform/web/gl/Primitives.h"

#include <cstddef>

#include "platform/web/gl/Enums.h"
#include "platform/web/gl/Shaders.h"

namespace platform::web::gl {

GLenum Assemble(GLenum mode, std::vector<Vertex>& v)
{
    std::vector<Vertex> out;
    const std::size_t n = v.size();
    const auto triangle = [&](std::size_t a, std::size_t b, std::size_t c) {
        out.insert(out.end(), {v[a], v[b], v[c]});
    };
    switch (mode) {
    case GL_POINTS: return GL_POINTS;
    case GL_LINES:
        // An unfinished primitive at the end is dropped: 5 vertices leave 2 lines.
        v.resize(n - n % 2);
        return GL_LINES;
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
        for (std::size_t i = 0; i + 1 < n; ++i)
            out.insert(out.end(), {v[i], v[i + 1]});
        // The closing line runs from the last vertex back to the first. A lone vertex makes no
        // line.
        if (mode == GL_LINE_LOOP && n >= 2)
            out.insert(out.end(), {v[n - 1], v[0]});
        v.swap(out);
        return GL_LINES;
    case GL_TRIANGLES:
        v.resize(n - n % 3);
        return GL_TRIANGLES;
    case GL_TRIANGLE_STRIP:
        for (std::size_t i = 0; i + 2 < n; ++i) {
            // Every second triangle of a strip turns the other way, so its first two vertices are
            // swapped: vertices 0 to 3 give (0, 1, 2) and (2, 1, 3).
            if (i % 2 == 0)
                triangle(i, i + 1, i + 2);
            else
                triangle(i + 1, i, i + 2);
        }
        break;
    case GL_TRIANGLE_FAN:
    case GL_POLYGON:
        // Vertex 0 is shared by all: 5 vertices give (0, 1, 2), (0, 2, 3) and (0, 3, 4).
        for (std::size_t i = 1; i + 1 < n; ++i)
            triangle(0, i, i + 1);
        break;
    case GL_QUADS:
        for (std::size_t i = 0; i + 3 < n; i += 4) {
            triangle(i, i + 1, i + 2);
            triangle(i, i + 2, i + 3);
        }
        break;
    case GL_QUAD_STRIP:
        // Vertices come in pairs across the strip, so the outline of a quad runs i, i+1, i+3, i+2,
        // and each step reuses the last pair.
        for (std::size_t i = 0; i + 3 < n; i += 2) {
            triangle(i, i + 1, i + 3);
            triangle(i, i + 3, i + 2);
        }
        break;
    default: return 0;
    }
    v.swap(out);
    return GL_TRIANGLES;
}

void AppendBands(const std::vector<Vertex>& lines, std::vector<Vertex>& out)
{
    const auto flagged = [](Vertex v, const Vertex& other, int flags) {
        v.aux = other.position;
        // Flags are bits held in a float: the cast to int lets new ones join those already set.
        v.flags = static_cast<float>(static_cast<int>(v.flags) | kWideLine | flags);
        return v;
    };
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        const Vertex& a = lines[i];
        const Vertex& b = lines[i + 1];
        const Vertex aLeft = flagged(a, b, kLeftSide), aRight = flagged(a, b, 0);
        const Vertex bLeft = flagged(b, a, kSecondEnd | kLeftSide), bRight = flagged(b, a, kSecondEnd);
        // Two triangles sharing the edge from aRight to bLeft, so each line of 2 vertices becomes
        // 6.
        out.insert(out.end(), {aLeft, aRight, bLeft, bLeft, aRight, bRight});
    }
}

}  // namespace platform::web::gl
