#pragma once

#include <GLES3/gl3.h>

// The GLU calls the views make, on the fixed-function layer: a perspective, spheres in the
// order GLU draws them (so that the normal left current afterwards is GLU's), error texts.
struct GLUquadric;

namespace platform::web::gl {

void Perspective(double fovy, double aspect, double zNear, double zFar);
GLUquadric* NewQuadric();
void DeleteQuadric(GLUquadric* quadric);
void Sphere(GLUquadric* quadric, double radius, GLint slices, GLint stacks);
const GLubyte* ErrorString(GLenum error);

}  // namespace platform::web::gl
