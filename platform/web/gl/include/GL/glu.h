#pragma once

// The GLU calls the views make, on the backend's fixed-function layer (see GL/gl.h here).

#include <GL/gl.h>

#include "platform/web/gl/Glu.h"

#define gluPerspective ::platform::web::gl::Perspective
#define gluNewQuadric ::platform::web::gl::NewQuadric
#define gluDeleteQuadric ::platform::web::gl::DeleteQuadric
#define gluSphere ::platform::web::gl::Sphere
#define gluErrorString ::platform::web::gl::ErrorString
