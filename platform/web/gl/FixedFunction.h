#pragma once

#include <GLES3/gl3.h>

// The GL 1.1 calls the views make that WebGL 2 lacks or that must go through the backend's
// recording (see Context.h, which implements them): each goes to the current context, and
// does nothing when there is none.
namespace platform::web::gl {

void Begin(GLenum mode);
void End();
void Vertex3f(GLfloat x, GLfloat y, GLfloat z);
void Normal3f(GLfloat x, GLfloat y, GLfloat z);
void Color3f(GLfloat r, GLfloat g, GLfloat b);
void Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a);

void Enable(GLenum cap);
void Disable(GLenum cap);
void Lightfv(GLenum light, GLenum name, const GLfloat* values);
void ShadeModel(GLenum mode);
void Hint(GLenum target, GLenum mode);
void ClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
void ClearDepth(double depth);
void Clear(GLbitfield mask);
void BlendFunc(GLenum source, GLenum destination);
void Viewport(GLint x, GLint y, GLsizei width, GLsizei height);

void MatrixMode(GLenum mode);
void LoadIdentity();
void PushMatrix();
void PopMatrix();
void Translatef(GLfloat x, GLfloat y, GLfloat z);
void Rotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
void Scalef(GLfloat x, GLfloat y, GLfloat z);
// Column-major, as GL takes matrices.
void MultMatrixd(const double* m);

GLuint GenLists(GLsizei range);
void DeleteLists(GLuint list, GLsizei range);
void NewList(GLuint list, GLenum mode);
void EndList();
void CallList(GLuint list);
void CallLists(GLsizei n, GLenum type, const void* lists);
void ListBase(GLuint base);

void RasterPos3f(GLfloat x, GLfloat y, GLfloat z);
// Rows bottom to top, each padded to a whole byte, the most significant bit leftmost.
void Bitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove,
            GLfloat ymove, const GLubyte* bitmap);
// Bitmaps are always read as Bitmap says; the unpacking state of the client is not kept.
void PixelStorei(GLenum name, GLint value);
void PushClientAttrib(GLbitfield mask);
void PopClientAttrib();

// This layer's own error (what WebGL would have raised for the call is checked by the
// layer); GL_NO_ERROR without a current context.
GLenum GetError();

}  // namespace platform::web::gl
