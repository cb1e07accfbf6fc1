/*
 * Builds and combines the matrices behind the transform calls. Elements are reached through
 * at(row, column), which hides the column-major storage, so the formulas read as on paper.
 * Translation, Rotation and Scaling start from the identity that a new Matrix holds and set only
 * the elements they need.
 */
#include "platform/web/gl/Matrix.h"

#include <cmath>

namespace platform::web::gl {

Matrix Matrix::operator*(const Matrix& other) const
{
    Matrix r;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += at(row, k) * other.at(k, column);
            r.at(row, column) = sum;
        }
    }
    return r;
}

// With w 1 a point is moved by the translation column, with w 0 a direction is not. The result is
// not divided by its w.
std::array<float, 4> Matrix::Apply(float x, float y, float z, float w) const
{
    std::array<float, 4> r{};
    for (int row = 0; row < 4; ++row)
        r[row] = at(row, 0) * x + at(row, 1) * y + at(row, 2) * z + at(row, 3) * w;
    return r;
}

std::array<float, 9> Matrix::NormalMatrix() const
{
    // The inverse transpose of A is its cofactor matrix over the determinant.
    const float a = at(0, 0), b = at(0, 1), c = at(0, 2);
    const float d = at(1, 0), e = at(1, 1), f = at(1, 2);
    const float g = at(2, 0), h = at(2, 1), i = at(2, 2);
    const float cofactor[3][3] = {
        {e * i - f * h, -(d * i - f * g), d * h - e * g},
        {-(b * i - c * h), a * i - c * g, -(a * h - b * g)},
        {b * f - c * e, -(a * f - c * d), a * e - b * d},
    };
    // Expanded along the first row, reusing its cofactors.
    const float det = a * cofactor[0][0] + b * cofactor[0][1] + c * cofactor[0][2];
    // A singular matrix has no inverse: its normals become zero rather than infinite. Scaling by
    // (2, 1, 1) gives cofactors 1, 2, 2 on the diagonal and determinant 2, so the result is 0.5,
    // 1, 1.
    const float scale = det != 0.0f ? 1.0f / det : 0.0f;
    std::array<float, 9> r{};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            r[column * 3 + row] = cofactor[row][column] * scale;
    return r;
}

namespace {

// The identity with x, y and z in the first three rows of `column`, or on the diagonal when
// `column` is -1.
Matrix IdentityWith(int column, float x, float y, float z)
{
    // Column 3 holds the translation: Translation(5, 6, 7) fills m[12], m[13] and m[14].
    Matrix r;
    const float values[] = {x, y, z};
    for (int row = 0; row < 3; ++row)
        r.at(row, column < 0 ? row : column) = values[row];
    return r;
}

}  // namespace

Matrix Matrix::Translation(float x, float y, float z) { return IdentityWith(3, x, y, z); }

Matrix Matrix::Rotation(float degrees, float x, float y, float z)
{
    Matrix r;
    const float length = std::sqrt(x * x + y * y + z * z);
    // An axis of no length gives no direction to turn about, and dividing by it would fill the
    // matrix with NaN.
    if (length == 0.0f)
        return r;
    x /= length;
    y /= length;
    z /= length;
    const float radians = degrees * 3.14159265358979323846f / 180.0f;
    // The terms below hold for a unit axis only, hence the division above. For 90 degrees about z,
    // s is 1 and c about 0, which carries +x to +y.
    const float s = std::sin(radians), c = std::cos(radians), t = 1.0f - c;
    r.at(0, 0) = x * x * t + c;     r.at(0, 1) = x * y * t - z * s; r.at(0, 2) = x * z * t + y * s;
    r.at(1, 0) = y * x * t + z * s; r.at(1, 1) = y * y * t + c;     r.at(1, 2) = y * z * t - x * s;
    r.at(2, 0) = x * z * t - y * s; r.at(2, 1) = y * z * t + x * s; r.at(2, 2) = z * z * t + c;
    return r;
}

Matrix Matrix::Scaling(float x, float y, float z) { return IdentityWith(-1, x, y, z); }

}  // namespace platform::web::gl
