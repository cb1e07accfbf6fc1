#pragma once

// OpenGL 1.1 as the views call it, in the browser: WebGL 2 has no fixed-function pipeline,
// display lists or bitmaps, so the calls that need them go to the backend's own
// implementation (FixedFunction.h), as do those that must take their turn in its recording
// of the frame (clearing, the viewport, capabilities, blending). Only the web build puts this
// folder on the include path, ahead of the system's GL headers.

#include <GLES3/gl3.h>

#include "platform/web/gl/Enums.h"
#include "platform/web/gl/FixedFunction.h"

// The calls the context takes as they are.
#define ZARVEX_WEB_GL(method, ...) \
    ::platform::web::gl::OnCurrent(&::platform::web::gl::Context::method __VA_OPT__(, ) __VA_ARGS__)
#define glBegin(...) ZARVEX_WEB_GL(Begin, __VA_ARGS__)
#define glEnd(...) ZARVEX_WEB_GL(End, __VA_ARGS__)
#define glNormal3f(...) ZARVEX_WEB_GL(Normal, __VA_ARGS__)
#define glLightfv(...) ZARVEX_WEB_GL(Light, __VA_ARGS__)
#define glClear(...) ZARVEX_WEB_GL(Clear, __VA_ARGS__)
#define glBlendFunc(...) ZARVEX_WEB_GL(BlendFunc, __VA_ARGS__)
#define glViewport(...) ZARVEX_WEB_GL(Viewport, __VA_ARGS__)
#define glMatrixMode(...) ZARVEX_WEB_GL(MatrixMode, __VA_ARGS__)
#define glLoadIdentity(...) ZARVEX_WEB_GL(LoadIdentity, __VA_ARGS__)
#define glPushMatrix(...) ZARVEX_WEB_GL(PushMatrix, __VA_ARGS__)
#define glPopMatrix(...) ZARVEX_WEB_GL(PopMatrix, __VA_ARGS__)
#define glDeleteLists(...) ZARVEX_WEB_GL(DeleteLists, __VA_ARGS__)
#define glNewList(...) ZARVEX_WEB_GL(NewList, __VA_ARGS__)
#define glEndList(...) ZARVEX_WEB_GL(EndList, __VA_ARGS__)
#define glCallList(...) ZARVEX_WEB_GL(CallList, __VA_ARGS__)
#define glListBase(...) ZARVEX_WEB_GL(ListBase, __VA_ARGS__)
#define glRasterPos3f(...) ZARVEX_WEB_GL(RasterPos, __VA_ARGS__)
#define glBitmap(...) ZARVEX_WEB_GL(Bitmap, __VA_ARGS__)

// The calls put in the context's terms first (FixedFunction.h).
#define glVertex3f ::platform::web::gl::Vertex3f
#define glColor3f ::platform::web::gl::Color3f
#define glColor4f ::platform::web::gl::Color4f
#define glEnable ::platform::web::gl::Enable
#define glDisable ::platform::web::gl::Disable
#define glClearColor ::platform::web::gl::ClearColor
#define glClearDepth ::platform::web::gl::ClearDepth
#define glTranslatef ::platform::web::gl::Translatef
#define glRotatef ::platform::web::gl::Rotatef
#define glScalef ::platform::web::gl::Scalef
#define glMultMatrixd ::platform::web::gl::MultMatrixd
#define glGenLists ::platform::web::gl::GenLists
#define glCallLists ::platform::web::gl::CallLists
#define glShadeModel ::platform::web::gl::ShadeModel
#define glHint ::platform::web::gl::Hint
#define glPixelStorei ::platform::web::gl::PixelStorei
#define glPushClientAttrib ::platform::web::gl::PushClientAttrib
#define glPopClientAttrib ::platform::web::gl::PopClientAttrib
#define glGetError ::platform::web::gl::GetError
