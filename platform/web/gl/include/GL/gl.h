#pragma once

// OpenGL 1.1 as the views call it, in the browser: WebGL 2 has no fixed-function pipeline,
// display lists or bitmaps, so the calls that need them go to the backend's own
// implementation (FixedFunction.h), and the rest straight to WebGL. Only the web build puts
// this folder on the include path, ahead of the system's GL headers.

#include <GLES3/gl3.h>

#include "platform/web/gl/FixedFunction.h"

#define GL_CLIENT_PIXEL_STORE_BIT 0x00000001
#define GL_UNPACK_SWAP_BYTES 0x0CF0
#define GL_UNPACK_LSB_FIRST 0x0CF1
#define GL_PERSPECTIVE_CORRECTION_HINT 0x0C50
#define GL_LIGHTING 0x0B50
#define GL_COLOR_MATERIAL 0x0B57
#define GL_NORMALIZE 0x0BA1
#define GL_LIGHT0 0x4000
#define GL_AMBIENT 0x1200
#define GL_DIFFUSE 0x1201
#define GL_SPECULAR 0x1202
#define GL_POSITION 0x1203
#define GL_FLAT 0x1D00
#define GL_SMOOTH 0x1D01
#define GL_MODELVIEW 0x1700
#define GL_PROJECTION 0x1701
#define GL_COMPILE 0x1300
#define GL_COMPILE_AND_EXECUTE 0x1301
#define GL_QUADS 0x0007
#define GL_QUAD_STRIP 0x0008
#define GL_POLYGON 0x0009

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
