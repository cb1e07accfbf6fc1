#include "platform/web/gl/Glu.h"

#include <cmath>
#include <vector>

#include "platform/web/gl/Enums.h"
#include "platform/web/gl/include/GL/gl.h"

// GLU's quadric: its defaults (filled, smooth normals, pointing outwards) are all the views use.
struct GLUquadric {};

namespace platform::web::gl {
namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

void Perspective(double fovy, double aspect, double zNear, double zFar)
{
    const double radians = fovy / 2.0 * kPi / 180.0;
    const double sine = std::sin(radians);
    const double depth = zFar - zNear;
    if (depth == 0.0 || sine == 0.0 || aspect == 0.0)
        return;
    const double f = std::cos(radians) / sine;
    const double m[16] = {
        f / aspect, 0, 0, 0,
        0, f, 0, 0,
        0, 0, -(zFar + zNear) / depth, -1,
        0, 0, -2.0 * zNear * zFar / depth, 0,
    };
    glMultMatrixd(m);
}

GLUquadric* NewQuadric() { return new GLUquadric; }

void DeleteQuadric(GLUquadric* quadric) { delete quadric; }

void Sphere(GLUquadric* quadric, double radius, GLint slices, GLint stacks)
{
    if (!quadric || slices < 2 || stacks < 2 || radius < 0.0)
        return;
    // Longitude i about the z axis (x = sin, y = cos), latitude j from the +z pole; the last
    // slice repeats the first exactly, so the seam closes.
    std::vector<float> sinLong(slices + 1), cosLong(slices + 1);
    for (GLint i = 0; i < slices; ++i) {
        const double angle = 2.0 * kPi * i / slices;
        sinLong[i] = static_cast<float>(std::sin(angle));
        cosLong[i] = static_cast<float>(std::cos(angle));
    }
    sinLong[slices] = sinLong[0];
    cosLong[slices] = cosLong[0];
    std::vector<float> sinLat(stacks + 1), cosLat(stacks + 1);
    for (GLint j = 0; j <= stacks; ++j) {
        const double angle = kPi * j / stacks;
        sinLat[j] = static_cast<float>(std::sin(angle));
        cosLat[j] = static_cast<float>(std::cos(angle));
    }
    sinLat[0] = sinLat[stacks] = 0.0f;
    const float r = static_cast<float>(radius);
    const auto point = [&](GLint i, GLint j) {
        glNormal3f(sinLong[i] * sinLat[j], cosLong[i] * sinLat[j], cosLat[j]);
        glVertex3f(r * sinLat[j] * sinLong[i], r * sinLat[j] * cosLong[i], r * cosLat[j]);
    };

    // The caps first, as fans about the poles, then the bands between them as quad strips:
    // GLU's order, so that the last normal given, and left current, is the one GLU leaves.
    glNormal3f(0.0f, 0.0f, 1.0f);
    glBegin(GL_TRIANGLE_FAN);
    glVertex3f(0.0f, 0.0f, r);
    for (GLint i = slices; i >= 0; --i)
        point(i, 1);
    glEnd();

    glNormal3f(0.0f, 0.0f, -1.0f);
    glBegin(GL_TRIANGLE_FAN);
    glVertex3f(0.0f, 0.0f, -r);
    for (GLint i = 0; i <= slices; ++i)
        point(i, stacks - 1);
    glEnd();

    for (GLint j = 1; j < stacks - 1; ++j) {
        glBegin(GL_QUAD_STRIP);
        for (GLint i = 0; i <= slices; ++i) {
            point(i, j);
            point(i, j + 1);
        }
        glEnd();
    }
}

const GLubyte* ErrorString(GLenum error)
{
    const char* text = nullptr;
    switch (error) {
    case GL_NO_ERROR: text = "no error"; break;
    case GL_INVALID_ENUM: text = "invalid enumerant"; break;
    case GL_INVALID_VALUE: text = "invalid value"; break;
    case GL_INVALID_OPERATION: text = "invalid operation"; break;
    case GL_STACK_OVERFLOW: text = "stack overflow"; break;
    case GL_STACK_UNDERFLOW: text = "stack underflow"; break;
    case GL_OUT_OF_MEMORY: text = "out of memory"; break;
    case GL_INVALID_FRAMEBUFFER_OPERATION: text = "invalid framebuffer operation"; break;
    default: return nullptr;
    }
    return reinterpret_cast<const GLubyte*>(text);
}

}  // namespace platform::web::gl
