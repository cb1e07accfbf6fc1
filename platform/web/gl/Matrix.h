#pragma once

#include <array>

// A 4x4 matrix in single precision, column-major as GL keeps it, with the products the
// fixed-function calls define.
namespace platform::web::gl {

struct Matrix {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int column) { return m[column * 4 + row]; }
    float at(int row, int column) const { return m[column * 4 + row]; }

    // this * other: other applies first, as glMultMatrix leaves it.
    Matrix operator*(const Matrix& other) const;
    std::array<float, 4> Apply(float x, float y, float z, float w) const;
    // The inverse transpose of the upper-left 3x3, which carries normals; column-major.
    std::array<float, 9> NormalMatrix() const;

    static Matrix Translation(float x, float y, float z);
    static Matrix Rotation(float degrees, float x, float y, float z);
    static Matrix Scaling(float x, float y, float z);
};

}  // namespace platform::web::gl
