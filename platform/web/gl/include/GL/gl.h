#pragma once

// OpenGL 1.1 as the views call it, in the browser: WebGL 2 has no fixed-function pipeline,
// display lists or bitmaps, so the calls that need them go to the backend's own
// implementation (FixedFunction.h), as do those that must take their turn in its recording
// of the frame (clearing, the viewport, capabilities, blending). Only the web build puts this
// folder on the include path, ahead of the system's GL headers.

#include <GLES3/gl3.h>

#include "platform/web/gl/Enums.h"
#include "platform/web/gl/FixedFunction.h"

#define glBegin ::platform::web::gl::Begin
#define glEnd ::platform::web::gl::End
#define glVertex3f ::platform::web::gl::Vertex3f
#define glNormal3f ::platform::web::gl::Normal3f
#define glColor3f ::platform::web::gl::Color3f
#define glColor4f ::platform::web::gl::Color4f
#define glEnable ::platform::web::gl::Enable
#define glDisable ::platform::web::gl::Disable
#define glMatrixMode ::platform::web::gl::MatrixMode
#define glLoadIdentity ::platform::web::gl::LoadIdentity
#define glPushMatrix ::platform::web::gl::PushMatrix
#define glPopMatrix ::platform::web::gl::PopMatrix
#define glTranslatef ::platform::web::gl::Translatef
#define glRotatef ::platform::web::gl::Rotatef
#define glScalef ::platform::web::gl::Scalef
#define glMultMatrixd ::platform::web::gl::MultMatrixd
#define glViewport ::platform::web::gl::Viewport
#define glClearColor ::platform::web::gl::ClearColor
#define glClearDepth ::platform::web::gl::ClearDepth
#define glClear ::platform::web::gl::Clear
#define glBlendFunc ::platform::web::gl::BlendFunc
#define glLightfv ::platform::web::gl::Lightfv
#define glShadeModel ::platform::web::gl::ShadeModel
#define glHint ::platform::web::gl::Hint
#define glGenLists ::platform::web::gl::GenLists
#define glDeleteLists ::platform::web::gl::DeleteLists
#define glNewList ::platform::web::gl::NewList
#define glEndList ::platform::web::gl::EndList
#define glCallList ::platform::web::gl::CallList
#define glCallLists ::platform::web::gl::CallLists
#define glListBase ::platform::web::gl::ListBase
#define glRasterPos3f ::platform::web::gl::RasterPos3f
#define glBitmap ::platform::web::gl::Bitmap
#define glPixelStorei ::platform::web::gl::PixelStorei
#define glPushClientAttrib ::platform::web::gl::PushClientAttrib
#define glPopClientAttrib ::platform::web::gl::PopClientAttrib
#define glGetError ::platform::web::gl::GetError
