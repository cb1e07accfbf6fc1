/*
 * Builds the backend's GL program from two GLSL ES 3.00 sources and looks up its uniforms.
 * BuildProgram hands both sources to Link, which compiles each, and a failure comes back up as 0.
 * For each vertex the vertex shader tests aFlags: a glyph corner passes straight through, while
 * others take their matrices from uMatrices, may be pushed sideways into a band, and are then lit.
 * Only the two instance layout constants are spliced into the GLSL. The flag bits (1 to 32) and
 * attribute locations (0 to 4) are written there as plain numbers, so they must change together
 * with Shaders.h.
 */
#include "platform/web/gl/Shaders.h"

#include <cstdio>
#include <string>

namespace platform::web::gl {
namespace {

// GL 1.1's lighting of a vertex: the scene's ambient (0.2) and the light's ambient and
// diffuse terms on the material, which follows the vertex colour under colour material;
// the normal as the model-view matrix carries it, not made unit again; the colour clamped
// before it is interpolated; alpha from the diffuse material. A widened line is a band of
// uLineWidth device pixels about the line, reaching half that past either end so that the
// corners where lines meet are closed.
const std::string kVertex = R"(#version 300 es
precision highp float;
precision highp int;
uniform highp sampler2D uMatrices;
uniform int uBase;
uniform mat4 uProjection;
uniform vec2 uViewport;
uniform float uLineWidth;
uniform bool uLighting;
uniform bool uLight0;
uniform bool uColourMaterial;
uniform vec4 uLightAmbient;
uniform vec4 uLightDiffuse;
uniform vec4 uLightPosition;
uniform vec4 uColour;
uniform vec3 uNormal;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec3 aAux;
layout(location = 4) in float aFlags;
out vec4 vColour;
out vec2 vTexel;
flat out int vGlyph;

ivec2 Instance() {
    int i = uBase + gl_InstanceID;
    return ivec2((i % )" + std::to_string(kInstancesPerRow) + R"() * )" +
                        std::to_string(kInstanceTexels) + R"(, i / )" +
                        std::to_string(kInstancesPerRow) + R"();
}
vec4 Column(ivec2 at, int i) { return texelFetch(uMatrices, at + ivec2(i, 0), 0); }

void main() {
    int flags = int(aFlags);
    vTexel = aAux.xy;
    if ((flags & 4) != 0) {
        vGlyph = 1;
        vColour = aColour;
        gl_Position = vec4(aPosition, 1.0);
        return;
    }
    vGlyph = 0;
    ivec2 instance = Instance();
    mat4 modelView = mat4(Column(instance, 0), Column(instance, 1), Column(instance, 2), Column(instance, 3));
    vec4 colour = (flags & 1) != 0 ? uColour : aColour;
    vec3 normal = (flags & 2) != 0 ? uNormal : aNormal;
    vec4 eye = modelView * vec4(aPosition, 1.0);
    gl_Position = uProjection * eye;
    if ((flags & 8) != 0) {
        vec4 other = uProjection * (modelView * vec4(aAux, 1.0));
        vec2 halfSize = uViewport * 0.5;
        vec2 here = gl_Position.xy / gl_Position.w * halfSize, there = other.xy / other.w * halfSize;
        bool second = (flags & 32) != 0;
        vec2 along = second ? here - there : there - here;
        float span = length(along);
        vec2 direction = span > 0.0 ? along / span : vec2(1.0, 0.0);
        vec2 across = vec2(-direction.y, direction.x) * ((flags & 16) != 0 ? 0.5 : -0.5);
        vec2 shift = (across + direction * (second ? 0.5 : -0.5)) * uLineWidth;
        gl_Position.xy += shift / halfSize * gl_Position.w;
    }
    if (!uLighting) {
        vColour = colour;
        return;
    }
    vec4 ambient = uColourMaterial ? colour : vec4(0.2, 0.2, 0.2, 1.0);
    vec4 diffuse = uColourMaterial ? colour : vec4(0.8, 0.8, 0.8, 1.0);
    vec3 lit = vec3(0.2) * ambient.rgb;
    if (uLight0) {
        mat3 normalMatrix = mat3(Column(instance, 4).xyz, Column(instance, 5).xyz, Column(instance, 6).xyz);
        vec3 n = normalMatrix * normal;
        vec3 l = uLightPosition.w == 0.0 ? normalize(uLightPosition.xyz)
                                         : normalize(uLightPosition.xyz / uLightPosition.w - eye.xyz / eye.w);
        lit += uLightAmbient.rgb * ambient.rgb + max(dot(n, l), 0.0) * uLightDiffuse.rgb * diffuse.rgb;
    }
    vColour = vec4(clamp(lit, 0.0, 1.0), diffuse.a);
}
)";

// A glyph's quad covers its bitmap pixel for pixel: each fragment reads its own texel.
const char* const kFragment = R"(#version 300 es
precision highp float;
uniform highp sampler2D uAtlas;
in vec4 vColour;
in vec2 vTexel;
flat in int vGlyph;
out vec4 fragColour;
void main() {
    if (vGlyph != 0 && texelFetch(uAtlas, ivec2(vTexel), 0).r < 0.5)
        discard;
    fragColour = vColour;
}
)";

// Shaders and programs need different log queries, so `program` must say which kind `object` is.
std::string InfoLog(GLuint object, bool program)
{
    // Starts empty, so a query that writes nothing gives an empty string. GL cuts a longer log to
    // 1023 characters and a terminator.
    char log[1024] = "";
    if (program)
        glGetProgramInfoLog(object, sizeof log, nullptr, log);
    else
        glGetShaderInfoLog(object, sizeof log, nullptr, log);
    return log;
}

// The caller owns the shader returned; 0 means it failed and nothing is left to delete.
GLuint Compile(GLenum type, const char* source)
{
    const GLuint shader = glCreateShader(type);
    // The null length array tells GL that the source ends at its terminator. GL copies the text.
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    // Stays false if the status query itself fails, which then counts as a failed compile.
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::fprintf(stderr, "The %s shader does not compile: %s\n",
                     type == GL_VERTEX_SHADER ? "vertex" : "fragment",
                     InfoLog(shader, false).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Compiles both shaders before testing either, so one run reports the errors of both.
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
            // The log belongs to the program, so it is read before the program is deleted.
            std::fprintf(stderr, "The shaders do not link: %s\n", InfoLog(program, true).c_str());
            glDeleteProgram(program);
            program = 0;
        }
    }
    // Deleting 0 does nothing, so this serves the failure paths too. A shader attached to a linked
    // program is only marked here and goes when the program does.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

}  // namespace

Program BuildProgram()
{
    Program p;
    // kVertex is put together during static initialisation, so this must not run from another
    // file's static initialiser.
    p.program = Link(kVertex.c_str(), kFragment);
    // The locations all stay -1 here, which glUniform calls ignore without an error.
    if (p.program == 0)
        return p;
    // Reads p.program by reference, so it works only after the link. A name that is misspelt or
    // unused in the shaders gives -1 with no message.
    const auto at = [&](const char* name) { return glGetUniformLocation(p.program, name); };
    // The first instance of a draw. With 128 instances to a row and 8 texels each, instance 130
    // starts at column (130 % 128) * 8 = 16 of row 1.
    p.base = at("uBase");
    p.projection = at("uProjection");
    p.viewport = at("uViewport");
    p.lineWidth = at("uLineWidth");
    p.lighting = at("uLighting");
    // With lighting on but this off, only the scene's ambient is left: 0.2 * 0.2 = 0.04 a channel
    // without colour material.
    p.light0 = at("uLight0");
    p.colourMaterial = at("uColourMaterial");
    p.lightAmbient = at("uLightAmbient");
    p.lightDiffuse = at("uLightDiffuse");
    // In eye space: w of 0 makes xyz a direction, any other w a point at xyz / w.
    p.lightPosition = at("uLightPosition");
    p.colour = at("uColour");
    p.normal = at("uNormal");
    // Linking leaves both samplers on unit 0, so uAtlas reads kAtlasUnit only once glUniform1i has
    // set it with the program in use.
    p.matrices = at("uMatrices");
    p.atlas = at("uAtlas");
    return p;
}

}  // namespace platform::web::gl
