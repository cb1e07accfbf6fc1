#pragma once

#include <GLES3/gl3.h>

#include "platform/web/gl/Context.h"

// The GL 1.1 calls the views make that WebGL 2 lacks or that must go through the backend's
// recording: each goes to the current context, and does nothing when there is none. The calls
// the context takes as they are reach it through OnCurrent (GL/gl.h names them); the others,
// declared here, are put in its terms first.
namespace platform::web::gl {

// Calls `method` with `args` on the current context, if there is one.
template <class... Parameters, class... Arguments>
void OnCurrent(void (Context::*method)(Parameters...), Arguments... args)
{
    if (Context* context = Context::Current())
        (context->*method)(args...);
}

void Vertex3f(GLfloat x, GLfloat y, GLfloat z);
void Color3f(GLfloat r, GLfloat g, GLfloat b);
void Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
void Enable(GLenum cap);
void Disable(GLenum cap);
void ClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
void ClearDepth(double depth);

void Translatef(GLfloat x, GLfloat y, GLfloat z);
void Rotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
void Scalef(GLfloat x, GLfloat y, GLfloat z);
// Column-major, as GL takes matrices.
void MultMatrixd(const double* m);

GLuint GenLists(GLsizei range);
void CallLists(GLsizei n, GLenum type, const void* lists);

// What WebGL does always: smooth shading, interpolation with perspective correction.
void ShadeModel(GLenum mode);
void Hint(GLenum target, GLenum mode);
// Bitmaps are always read as glBitmap says; the unpacking state of the client is not kept.
void PixelStorei(GLenum name, GLint value);
void PushClientAttrib(GLbitfield mask);
void PopClientAttrib();

// This layer's own error (what WebGL would have raised for the call is checked by the
// layer); GL_NO_ERROR without a current context.
GLenum GetError();

}  // namespace platform::web::gl
