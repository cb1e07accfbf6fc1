#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <vector>

// The vertices the backend draws, and how GL 1.1's primitives become what WebGL draws.
namespace platform::web::gl {

struct Vertex {
    std::array<float, 3> position;
    std::array<float, 3> normal;
    std::array<float, 4> colour;
    std::array<float, 3> aux;  // a widened line's other end, or a glyph corner's atlas texel
    float flags;  // of Shaders.h: what the vertex is, where its colour and normal come from
};

// WebGL draws no quads, polygons, strips, fans or loops in the same call as other
// primitives: `vertices` become separate triangles, lines or points, in the order GL makes
// them of the primitive given, each quad's first vertex first. The mode they now are, or 0
// for a mode GL 1.1 does not have.
GLenum Assemble(GLenum mode, std::vector<Vertex>& vertices);

// Each line of `lines` (as GL_LINES) as a band of two triangles about it, appended to `out`,
// which the vertex shader widens to the line width; the flags each vertex had are kept.
void AppendBands(const std::vector<Vertex>& lines, std::vector<Vertex>& out);

}  // namespace platform::web::gl
