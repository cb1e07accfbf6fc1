#pragma once

#include <GLES3/gl3.h>

// The two programs the fixed-function layer draws with: the scene's, which lights each vertex
// as GL 1.1 does (one light, colour material, no specular), and the bitmaps', which colours
// a glyph's set pixels with the raster colour.
namespace platform::web::gl {

inline constexpr GLuint kPositionAttribute = 0;
inline constexpr GLuint kNormalAttribute = 1;
inline constexpr GLuint kColourAttribute = 2;
// A batch's model-view matrix per instance: four columns, from this location on.
inline constexpr GLuint kModelViewAttribute = 3;

struct ProgramUniforms {
    GLuint program = 0;
    GLint instanced = -1, modelView = -1, projection = -1, normalMatrix = -1;
    GLint normalFromState = -1, normal = -1, colourFromState = -1, colour = -1;
    GLint lighting = -1, light0 = -1, colourMaterial = -1;
    GLint lightAmbient = -1, lightDiffuse = -1, lightPosition = -1;
};

struct BitmapUniforms {
    GLuint program = 0;
    GLint rect = -1, depth = -1, colour = -1, glyph = -1;
};

struct Programs {
    ProgramUniforms scene;
    BitmapUniforms bitmap;
};

// Needs a current context. A program that does not build is 0, and draws nothing.
Programs BuildPrograms();

}  // namespace platform::web::gl
