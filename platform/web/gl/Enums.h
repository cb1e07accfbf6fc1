#pragma once

// The values of OpenGL 1.1 that WebGL 2's header does not define, as GL 1.1 gives them: the
// one list of them that the views' GL/gl.h and the backend both use.

#define GL_CLIENT_PIXEL_STORE_BIT 0x00000001

#define GL_QUADS 0x0007
#define GL_QUAD_STRIP 0x0008
#define GL_POLYGON 0x0009

#define GL_STACK_OVERFLOW 0x0503
#define GL_STACK_UNDERFLOW 0x0504

#define GL_LIGHTING 0x0B50
#define GL_COLOR_MATERIAL 0x0B57
#define GL_NORMALIZE 0x0BA1
#define GL_PERSPECTIVE_CORRECTION_HINT 0x0C50
#define GL_UNPACK_SWAP_BYTES 0x0CF0
#define GL_UNPACK_LSB_FIRST 0x0CF1

#define GL_AMBIENT 0x1200
#define GL_DIFFUSE 0x1201
#define GL_SPECULAR 0x1202
#define GL_POSITION 0x1203

#define GL_COMPILE 0x1300
#define GL_COMPILE_AND_EXECUTE 0x1301

#define GL_MODELVIEW 0x1700
#define GL_PROJECTION 0x1701

#define GL_FLAT 0x1D00
#define GL_SMOOTH 0x1D01

#define GL_LIGHT0 0x4000
