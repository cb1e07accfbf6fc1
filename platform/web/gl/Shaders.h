#pragma once

#include <GLES3/gl3.h>

// The one program the backend draws everything with. Each vertex says what it is (its flags):
// a vertex of the scene, lit per vertex as GL 1.1 lights it (one light, colour material, no
// specular) and placed by the model-view matrix of its instance; a vertex of a line widened
// into a band of the line width in device pixels; or a corner of a glyph's quad, already in
// clip space, whose pixels are the glyph's set bits in the atlas.
namespace platform::web::gl {

inline constexpr GLuint kPositionAttribute = 0;
inline constexpr GLuint kNormalAttribute = 1;
inline constexpr GLuint kColourAttribute = 2;
inline constexpr GLuint kAuxAttribute = 3;  // a line's other end, or a glyph's atlas texel
inline constexpr GLuint kFlagsAttribute = 4;

// What a vertex is and where it takes its colour and normal from.
inline constexpr int kColourFromState = 1;  // the colour current when its list runs
inline constexpr int kNormalFromState = 2;  // the normal current when its list runs
inline constexpr int kGlyphCorner = 4;
inline constexpr int kWideLine = 8;
inline constexpr int kLeftSide = 16;  // of a widened line: which edge of the band
inline constexpr int kSecondEnd = 32;  // of a widened line: the end its aux does not name

// What each draw's instances need of the model-view matrix (the matrix, and the inverse
// transpose of its upper left 3x3, which carries normals) is read from a texture: eight
// texels an instance, this many instances to a row.
inline constexpr int kInstanceTexels = 8;
inline constexpr int kInstancesPerRow = 128;
inline constexpr GLint kMatrixUnit = 0;
inline constexpr GLint kAtlasUnit = 1;

struct Program {
    GLuint program = 0;
    GLint base = -1, projection = -1, viewport = -1, lineWidth = -1;
    GLint lighting = -1, light0 = -1, colourMaterial = -1;
    GLint lightAmbient = -1, lightDiffuse = -1, lightPosition = -1;
    GLint colour = -1, normal = -1;
    GLint matrices = -1, atlas = -1;
};

// Needs a current context. A program that does not compile or link is 0, with the reason on
// the console.
Program BuildProgram();

}  // namespace platform::web::gl
