#pragma once

#include <GLES3/gl3.h>

// The part of OpenGL 1.1 that WebGL 2 lacks, written on WebGL 2 for the views: the matrix
// stacks, glBegin/glEnd, per-vertex lighting with one light and colour material, display
// lists, and raster-position text drawn with glBitmap. It keeps one set of state for the one
// context the page has; what it makes on the GPU belongs to that context and goes with it.
// Calls made while a list is compiled are recorded, not drawn: colours, vertices and bitmaps
// go into the list, everything else takes effect at once, which is all the views rely on.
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

// This layer's own error first, then WebGL's.
GLenum GetError();

// Sends WebGL whatever still waits to be drawn; the frame is complete after it.
void Flush();

// The context these calls draw into has gone: forget every object made in it.
void ForgetContext();

}  // namespace platform::web::gl
