/*
 * Turns GL 1.1 calls into calls on the current context, which does the recording. Arguments are
 * first put into the types the context takes: colours become a Colour, transforms a Matrix for
 * MultMatrix, doubles floats. OnCurrent returns nothing and makes a single call, so GenLists,
 * CallLists and GetError fetch the context themselves.
 */
#include "platform/web/gl/FixedFunction.h"

#include "platform/web/gl/Matrix.h"

namespace platform::web::gl {

void Vertex3f(GLfloat x, GLfloat y, GLfloat z) { OnCurrent(&Context::AddVertex, x, y, z); }
void Color3f(GLfloat r, GLfloat g, GLfloat b) { Color4f(r, g, b, 1.0f); }
void Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a)
{
    OnCurrent(&Context::SetColour, Colour{r, g, b, a});
}

void Enable(GLenum cap) { OnCurrent(&Context::SetCapability, cap, true); }
void Disable(GLenum cap) { OnCurrent(&Context::SetCapability, cap, false); }
void ShadeModel(GLenum) {}  // smooth shading is what the scene draws with, and all WebGL does
void Hint(GLenum, GLenum) {}  // WebGL interpolates with perspective correction always
void ClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a)
{
    OnCurrent(&Context::ClearColour, Colour{r, g, b, a});
}
void ClearDepth(double depth) { OnCurrent(&Context::ClearDepth, static_cast<GLfloat>(depth)); }

void Translatef(GLfloat x, GLfloat y, GLfloat z)
{
    OnCurrent(&Context::MultMatrix, Matrix::Translation(x, y, z));
}
void Rotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z)
{
    OnCurrent(&Context::MultMatrix, Matrix::Rotation(angle, x, y, z));
}
void Scalef(GLfloat x, GLfloat y, GLfloat z)
{
    OnCurrent(&Context::MultMatrix, Matrix::Scaling(x, y, z));
}
void MultMatrixd(const double* m)
{
    // Both sides are column-major, so the sixteen values keep their places and only lose precision
    // to float.
    Matrix other;
    for (int i = 0; i < 16; ++i)
        other.m[i] = static_cast<float>(m[i]);
    OnCurrent(&Context::MultMatrix, other);
}

GLuint GenLists(GLsizei range)
{
    Context* context = Context::Current();
    // 0 names no list in GL, so a caller can tell that none was made.
    return context ? context->GenLists(range) : 0;
}
void CallLists(GLsizei n, GLenum type, const void* lists)
{
    Context* context = Context::Current();
    if (!context)
        return;
    // Tested before the loop, so a refused type records its error and runs no list at all.
    if (type != GL_UNSIGNED_BYTE) {
        context->RecordError(GL_INVALID_ENUM);
        return;
    }
    const auto* names = static_cast<const GLubyte*>(lists);
    // Each byte is an offset from the list base: with base 1000, the byte 65 calls list 1065.
    for (GLsizei i = 0; i < n; ++i)
        context->CallList(context->ListBaseValue() + names[i]);
}

void PixelStorei(GLenum, GLint) {}
void PushClientAttrib(GLbitfield) {}
void PopClientAttrib() {}

GLenum GetError()
{
    Context* context = Context::Current();
    return context ? context->GetError() : static_cast<GLenum>(GL_NO_ERROR);
}

}  // namespace platform::web::gl
