#include "platform/web/gl/Shaders.h"

#include <cstdio>

namespace platform::web::gl {
namespace {

// GL 1.1's lighting of a vertex: the scene's ambient (0.2) and the light's ambient and
// diffuse terms on the material, which follows the vertex colour under colour material;
// the normal as the model-view matrix carries it, not made unit again; the colour clamped
// before it is interpolated; alpha from the diffuse material.
constexpr const char* kSceneVertex = R"(#version 300 es
uniform bool uInstanced;
uniform bool uNormalFromState;
uniform vec3 uNormal;
uniform bool uColourFromState;
uniform vec4 uColour;
uniform mat4 uModelView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
uniform bool uLighting;
uniform bool uLight0;
uniform bool uColourMaterial;
uniform vec4 uLightAmbient;
uniform vec4 uLightDiffuse;
uniform vec4 uLightPosition;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in mat4 aModelView;
out vec4 vColour;
void main() {
    mat4 modelView = uInstanced ? aModelView : uModelView;
    vec4 colour = uColourFromState ? uColour : aColour;
    vec3 normal = uNormalFromState ? uNormal : aNormal;
    vec4 eye = modelView * vec4(aPosition, 1.0);
    gl_Position = uProjection * eye;
    if (!uLighting) {
        vColour = colour;
        return;
    }
    vec4 ambient = uColourMaterial ? colour : vec4(0.2, 0.2, 0.2, 1.0);
    vec4 diffuse = uColourMaterial ? colour : vec4(0.8, 0.8, 0.8, 1.0);
    vec3 lit = vec3(0.2) * ambient.rgb;
    if (uLight0) {
        mat3 normalMatrix = uInstanced ? transpose(inverse(mat3(modelView))) : uNormalMatrix;
        vec3 n = normalMatrix * normal;
        vec3 l = uLightPosition.w == 0.0 ? normalize(uLightPosition.xyz)
                                         : normalize(uLightPosition.xyz / uLightPosition.w - eye.xyz / eye.w);
        lit += uLightAmbient.rgb * ambient.rgb + max(dot(n, l), 0.0) * uLightDiffuse.rgb * diffuse.rgb;
    }
    vColour = vec4(clamp(lit, 0.0, 1.0), diffuse.a);
}
)";

constexpr const char* kSceneFragment = R"(#version 300 es
precision highp float;
in vec4 vColour;
out vec4 fragColour;
void main() { fragColour = vColour; }
)";

// A quad over the bitmap's pixels, from the vertex number alone: no buffer needed.
constexpr const char* kBitmapVertex = R"(#version 300 es
uniform vec4 uRect;
uniform float uDepth;
out vec2 vTexel;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    vTexel = corner;
    gl_Position = vec4(mix(uRect.xy, uRect.zw, corner), uDepth, 1.0);
}
)";

constexpr const char* kBitmapFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uGlyph;
uniform vec4 uColour;
in vec2 vTexel;
out vec4 fragColour;
void main() {
    if (texture(uGlyph, vTexel).r < 0.5)
        discard;
    fragColour = uColour;
}
)";

GLuint Compile(GLenum type, const char* source)
{
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = "";
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "shader: %s\n", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const char* vertexSource, const char* fragmentSource)
{
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    GLuint program = 0;
    if (vertex != 0 && fragment != 0) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            glDeleteProgram(program);
            program = 0;
        }
    }
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

}  // namespace

Programs BuildPrograms()
{
    Programs p;
    ProgramUniforms& s = p.scene;
    s.program = Link(kSceneVertex, kSceneFragment);
    s.instanced = glGetUniformLocation(s.program, "uInstanced");
    s.normalFromState = glGetUniformLocation(s.program, "uNormalFromState");
    s.normal = glGetUniformLocation(s.program, "uNormal");
    s.colourFromState = glGetUniformLocation(s.program, "uColourFromState");
    s.colour = glGetUniformLocation(s.program, "uColour");
    s.modelView = glGetUniformLocation(s.program, "uModelView");
    s.projection = glGetUniformLocation(s.program, "uProjection");
    s.normalMatrix = glGetUniformLocation(s.program, "uNormalMatrix");
    s.lighting = glGetUniformLocation(s.program, "uLighting");
    s.light0 = glGetUniformLocation(s.program, "uLight0");
    s.colourMaterial = glGetUniformLocation(s.program, "uColourMaterial");
    s.lightAmbient = glGetUniformLocation(s.program, "uLightAmbient");
    s.lightDiffuse = glGetUniformLocation(s.program, "uLightDiffuse");
    s.lightPosition = glGetUniformLocation(s.program, "uLightPosition");

    BitmapUniforms& b = p.bitmap;
    b.program = Link(kBitmapVertex, kBitmapFragment);
    b.rect = glGetUniformLocation(b.program, "uRect");
    b.depth = glGetUniformLocation(b.program, "uDepth");
    b.colour = glGetUniformLocation(b.program, "uColour");
    b.glyph = glGetUniformLocation(b.program, "uGlyph");
    return p;
}

}  // namespace platform::web::gl
