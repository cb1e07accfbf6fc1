#include "platform/web/gl/FixedFunction.h"

#include "platform/web/gl/Context.h"
#include "platform/web/gl/Matrix.h"

namespace platform::web::gl {
namespace {

// Calls `call` on the current context, if there is one.
template <class Call>
void OnCurrent(Call call)
{
    if (Context* context = Context::Current())
        call(*context);
}

}  // namespace

void Begin(GLenum mode) { OnCurrent([&](Context& c) { c.Begin(mode); }); }
void End() { OnCurrent([&](Context& c) { c.End(); }); }
void Vertex3f(GLfloat x, GLfloat y, GLfloat z) { OnCurrent([&](Context& c) { c.AddVertex(x, y, z); }); }
void Normal3f(GLfloat x, GLfloat y, GLfloat z) { OnCurrent([&](Context& c) { c.Normal(x, y, z); }); }
void Color3f(GLfloat r, GLfloat g, GLfloat b) { Color4f(r, g, b, 1.0f); }
void Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a)
{
    OnCurrent([&](Context& c) { c.SetColour({r, g, b, a}); });
}

void Enable(GLenum cap) { OnCurrent([&](Context& c) { c.SetCapability(cap, true); }); }
void Disable(GLenum cap) { OnCurrent([&](Context& c) { c.SetCapability(cap, false); }); }
void Lightfv(GLenum light, GLenum name, const GLfloat* values)
{
    OnCurrent([&](Context& c) { c.Light(light, name, values); });
}
void ShadeModel(GLenum) {}  // smooth shading is what the scene draws with, and all WebGL does
void Hint(GLenum, GLenum) {}  // WebGL interpolates with perspective correction always
void ClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a)
{
    OnCurrent([&](Context& c) { c.ClearColour({r, g, b, a}); });
}
void ClearDepth(double depth)
{
    OnCurrent([&](Context& c) { c.ClearDepth(static_cast<GLfloat>(depth)); });
}
void Clear(GLbitfield mask) { OnCurrent([&](Context& c) { c.Clear(mask); }); }
void BlendFunc(GLenum source, GLenum destination)
{
    OnCurrent([&](Context& c) { c.BlendFunc(source, destination); });
}
void Viewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    OnCurrent([&](Context& c) { c.Viewport(x, y, width, height); });
}

void MatrixMode(GLenum mode) { OnCurrent([&](Context& c) { c.MatrixMode(mode); }); }
void LoadIdentity() { OnCurrent([&](Context& c) { c.LoadIdentity(); }); }
void PushMatrix() { OnCurrent([&](Context& c) { c.PushMatrix(); }); }
void PopMatrix() { OnCurrent([&](Context& c) { c.PopMatrix(); }); }
void Translatef(GLfloat x, GLfloat y, GLfloat z)
{
    OnCurrent([&](Context& c) { c.MultMatrix(Matrix::Translation(x, y, z)); });
}
void Rotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z)
{
    OnCurrent([&](Context& c) { c.MultMatrix(Matrix::Rotation(angle, x, y, z)); });
}
void Scalef(GLfloat x, GLfloat y, GLfloat z)
{
    OnCurrent([&](Context& c) { c.MultMatrix(Matrix::Scaling(x, y, z)); });
}
void MultMatrixd(const double* m)
{
    Matrix other;
    for (int i = 0; i < 16; ++i)
        other.m[i] = static_cast<float>(m[i]);
    OnCurrent([&](Context& c) { c.MultMatrix(other); });
}

GLuint GenLists(GLsizei range)
{
    Context* context = Context::Current();
    return context ? context->GenLists(range) : 0;
}
void DeleteLists(GLuint list, GLsizei range)
{
    OnCurrent([&](Context& c) { c.DeleteLists(list, range); });
}
void NewList(GLuint list, GLenum mode) { OnCurrent([&](Context& c) { c.NewList(list, mode); }); }
void EndList() { OnCurrent([&](Context& c) { c.EndList(); }); }
void CallList(GLuint list) { OnCurrent([&](Context& c) { c.CallList(list); }); }
void CallLists(GLsizei n, GLenum type, const void* lists)
{
    OnCurrent([&](Context& c) {
        if (type != GL_UNSIGNED_BYTE) {
            c.RecordError(GL_INVALID_ENUM);
            return;
        }
        const auto* names = static_cast<const GLubyte*>(lists);
        for (GLsizei i = 0; i < n; ++i)
            c.CallList(c.ListBaseValue() + names[i]);
    });
}
void ListBase(GLuint base) { OnCurrent([&](Context& c) { c.ListBase(base); }); }

void RasterPos3f(GLfloat x, GLfloat y, GLfloat z)
{
    OnCurrent([&](Context& c) { c.RasterPos(x, y, z); });
}
void Bitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove,
            GLfloat ymove, const GLubyte* bitmap)
{
    OnCurrent([&](Context& c) { c.Bitmap(width, height, xorig, yorig, xmove, ymove, bitmap); });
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
