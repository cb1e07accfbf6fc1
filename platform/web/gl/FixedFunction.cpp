#include "platform/web/gl/FixedFunction.h"

#include <array>
#include <cstddef>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/web/gl/Matrix.h"
#include "platform/web/gl/Shaders.h"

namespace platform::web::gl {
namespace {

constexpr GLenum kLighting = 0x0B50, kColorMaterial = 0x0B57, kNormalize = 0x0BA1;
constexpr GLenum kLight0 = 0x4000;
constexpr GLenum kAmbient = 0x1200, kDiffuse = 0x1201, kSpecular = 0x1202, kPosition = 0x1203;
constexpr GLenum kModelView = 0x1700, kProjection = 0x1701;
constexpr GLenum kCompile = 0x1300, kCompileAndExecute = 0x1301;
constexpr GLenum kQuads = 0x0007, kQuadStrip = 0x0008, kPolygon = 0x0009;
constexpr GLenum kStackOverflow = 0x0503, kStackUnderflow = 0x0504;
// The stack depths GL promises at least.
constexpr std::size_t kModelViewDepth = 32, kProjectionDepth = 2;

using Colour = std::array<float, 4>;
using Vector3 = std::array<float, 3>;

struct Vertex {
    Vector3 position;
    Vector3 normal;
    Colour colour;
};

// Geometry uploaded once, for a list, or for the frame's own immediate drawing.
struct Mesh {
    GLuint array = 0;
    GLuint buffer = 0;
    GLenum mode = GL_TRIANGLES;
    GLsizei count = 0;
    // A list's vertices take the normal or the colour current when the list runs, unless the
    // list gave one of its own before them.
    bool normalFromState = false;
    bool colourFromState = false;
};

struct Glyph {
    GLuint texture = 0;
    GLsizei width = 0, height = 0;
    GLfloat xorig = 0, yorig = 0, xmove = 0, ymove = 0;
};

// One recorded call of a list.
struct Op {
    enum class Kind { Colour, Draw, Bitmap };
    Kind kind = Kind::Colour;
    Colour colour{};      // Colour: the new current colour; Draw: the colour current after it
    Vector3 normal{};     // Draw: the normal current after it
    Mesh mesh;
    Glyph glyph;
};

struct Light {
    Colour ambient{0, 0, 0, 1};
    Colour diffuse{1, 1, 1, 1};
    Colour specular{1, 1, 1, 1};
    Colour position{0, 0, 1, 0};  // in eye coordinates, as it was when set
};

struct State {
    bool ready = false;
    Programs programs;
    Mesh stream;  // immediate-mode drawing goes through this one buffer
    GLuint instances = 0;  // the model-view matrices of a batch, one per instance

    // Draws of one list's mesh that follow each other with nothing else between them (the
    // particles) wait here and go to WebGL as one instanced draw: the browser's cost is per
    // call, not per triangle. Anything that could change how they look draws them first.
    const Mesh* batchMesh = nullptr;
    std::vector<Matrix> batch;

    std::vector<Matrix> modelView{Matrix()};
    std::vector<Matrix> projection{Matrix()};
    GLenum matrixMode = kModelView;

    Colour colour{1, 1, 1, 1};
    Vector3 normal{0, 0, 1};
    bool lighting = false, light0 = false, colourMaterial = false;
    Light light;
    std::array<GLint, 4> viewport{0, 0, 0, 0};

    bool inBegin = false;
    GLenum mode = 0;
    std::vector<Vertex> vertices;

    std::map<GLuint, std::vector<Op>> lists;
    GLuint nextList = 1;
    GLuint listBase = 0;
    GLuint compiling = 0;
    bool executeWhileCompiling = false;
    std::vector<Op> recording;
    // A list compiled without being executed leaves the current colour and normal as they
    // were: the calls inside it set them only for the vertices it records.
    Colour colourBeforeList{};
    Vector3 normalBeforeList{};
    bool listSetColour = false, listSetNormal = false;
    int callDepth = 0;

    bool rasterValid = false;
    float rasterX = 0, rasterY = 0, rasterZ = 0;
    Colour rasterColour{1, 1, 1, 1};

    GLenum error = GL_NO_ERROR;
};

State& S()
{
    static auto state = std::make_unique<State>();
    return *state;
}

void RecordError(GLenum error)
{
    if (S().error == GL_NO_ERROR)
        S().error = error;
}

void MakeMesh(Mesh& mesh, GLuint instances)
{
    glGenVertexArrays(1, &mesh.array);
    glGenBuffers(1, &mesh.buffer);
    glBindVertexArray(mesh.array);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.buffer);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(kPositionAttribute);
    glVertexAttribPointer(kPositionAttribute, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(kNormalAttribute);
    glVertexAttribPointer(kNormalAttribute, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(kColourAttribute);
    glVertexAttribPointer(kColourAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, colour)));
    // Every mesh can be drawn in a batch: four columns of a matrix per instance.
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(kModelViewAttribute + column);
        glVertexAttribPointer(kModelViewAttribute + column, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix),
                              reinterpret_cast<const void*>(column * 4 * sizeof(float)));
        glVertexAttribDivisor(kModelViewAttribute + column, 1);
    }
    glBindVertexArray(0);
}

void Upload(Mesh& mesh, const std::vector<Vertex>& vertices, GLenum usage)
{
    glBindBuffer(GL_ARRAY_BUFFER, mesh.buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), usage);
    mesh.count = static_cast<GLsizei>(vertices.size());
}

void FreeMesh(Mesh& mesh)
{
    glDeleteBuffers(1, &mesh.buffer);
    glDeleteVertexArrays(1, &mesh.array);
    mesh = Mesh{};
}

State& Ready()
{
    State& s = S();
    if (!s.ready) {
        s.programs = BuildPrograms();
        // Never empty: a draw that is not a batch still has an instance to read.
        glGenBuffers(1, &s.instances);
        glBindBuffer(GL_ARRAY_BUFFER, s.instances);
        const Matrix identity;
        glBufferData(GL_ARRAY_BUFFER, sizeof identity, identity.m.data(), GL_STREAM_DRAW);
        MakeMesh(s.stream, s.instances);
        s.ready = true;
    }
    return s;
}

void DrawBatch();

// The matrix the matrix calls change. The batch waiting was drawn with the projection as
// it is: it is drawn before the projection changes.
Matrix& Top()
{
    State& s = S();
    if (s.matrixMode == kProjection)
        DrawBatch();
    return s.matrixMode == kProjection ? s.projection.back() : s.modelView.back();
}

// WebGL draws no quads or polygons: they become triangles, in an order that keeps each
// quad's first vertex first, as GL's own splitting does.
GLenum Triangulate(GLenum mode, std::vector<Vertex>& vertices)
{
    if (mode == kPolygon)
        return GL_TRIANGLE_FAN;
    if (mode != kQuads && mode != kQuadStrip)
        return mode;
    std::vector<Vertex> triangles;
    const auto quad = [&](const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
        triangles.insert(triangles.end(), {a, b, c, a, c, d});
    };
    if (mode == kQuads) {
        for (std::size_t i = 0; i + 3 < vertices.size(); i += 4)
            quad(vertices[i], vertices[i + 1], vertices[i + 2], vertices[i + 3]);
    } else {
        for (std::size_t i = 0; i + 3 < vertices.size(); i += 2)
            quad(vertices[i], vertices[i + 1], vertices[i + 3], vertices[i + 2]);
    }
    vertices.swap(triangles);
    return GL_TRIANGLES;
}

// Draws `mesh` once with the current model-view matrix, or, given `batch`, once per matrix.
void DrawMesh(const Mesh& mesh, const std::vector<Matrix>* batch = nullptr)
{
    State& s = Ready();
    const ProgramUniforms& u = s.programs.scene;
    glUseProgram(u.program);
    const Matrix& mv = s.modelView.back();
    glUniform1i(u.instanced, batch ? 1 : 0);
    glUniform1i(u.normalFromState, mesh.normalFromState ? 1 : 0);
    glUniform3fv(u.normal, 1, s.normal.data());
    glUniform1i(u.colourFromState, mesh.colourFromState ? 1 : 0);
    glUniform4fv(u.colour, 1, s.colour.data());
    glUniformMatrix4fv(u.modelView, 1, GL_FALSE, mv.m.data());
    glUniformMatrix4fv(u.projection, 1, GL_FALSE, s.projection.back().m.data());
    glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, mv.NormalMatrix().data());
    glUniform1i(u.lighting, s.lighting ? 1 : 0);
    glUniform1i(u.light0, s.light0 ? 1 : 0);
    glUniform1i(u.colourMaterial, s.colourMaterial ? 1 : 0);
    glUniform4fv(u.lightAmbient, 1, s.light.ambient.data());
    glUniform4fv(u.lightDiffuse, 1, s.light.diffuse.data());
    glUniform4fv(u.lightPosition, 1, s.light.position.data());
    glBindVertexArray(mesh.array);
    if (batch) {
        glBindBuffer(GL_ARRAY_BUFFER, s.instances);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch->size() * sizeof(Matrix)),
                     batch->data(), GL_STREAM_DRAW);
        glDrawArraysInstanced(mesh.mode, 0, mesh.count, static_cast<GLsizei>(batch->size()));
    } else {
        glDrawArrays(mesh.mode, 0, mesh.count);
    }
    glBindVertexArray(0);
}

void DrawBatch()
{
    State& s = S();
    if (!s.batchMesh)
        return;
    const Mesh* mesh = s.batchMesh;
    s.batchMesh = nullptr;
    if (s.batch.size() == 1) {
        // One alone is drawn as it came, with its own matrix.
        s.modelView.push_back(s.batch.front());
        DrawMesh(*mesh);
        s.modelView.pop_back();
    } else {
        DrawMesh(*mesh, &s.batch);
    }
    s.batch.clear();
}

void Batch(const Mesh& mesh)
{
    State& s = S();
    if (s.batchMesh != &mesh)
        DrawBatch();
    s.batchMesh = &mesh;
    s.batch.push_back(s.modelView.back());
}

void DrawGlyph(const Glyph& glyph)
{
    DrawBatch();
    State& s = Ready();
    if (!s.rasterValid)
        return;
    if (glyph.width > 0 && glyph.height > 0 && glyph.texture != 0 && s.viewport[2] > 0 &&
        s.viewport[3] > 0) {
        // The bitmap's lower left corner lands on a whole pixel, as GL places it.
        const float x0 = std::floor(s.rasterX - glyph.xorig);
        const float y0 = std::floor(s.rasterY - glyph.yorig);
        const auto ndcX = [&](float x) { return (x - s.viewport[0]) / s.viewport[2] * 2.0f - 1.0f; };
        const auto ndcY = [&](float y) { return (y - s.viewport[1]) / s.viewport[3] * 2.0f - 1.0f; };
        const BitmapUniforms& u = s.programs.bitmap;
        glUseProgram(u.program);
        glUniform4f(u.rect, ndcX(x0), ndcY(y0), ndcX(x0 + glyph.width), ndcY(y0 + glyph.height));
        glUniform1f(u.depth, s.rasterZ * 2.0f - 1.0f);
        glUniform4fv(u.colour, 1, s.rasterColour.data());
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, glyph.texture);
        glUniform1i(u.glyph, 0);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    s.rasterX += glyph.xmove;
    s.rasterY += glyph.ymove;
}

Glyph MakeGlyph(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove,
                GLfloat ymove, const GLubyte* bitmap)
{
    Glyph glyph{0, width, height, xorig, yorig, xmove, ymove};
    if (width <= 0 || height <= 0 || !bitmap)
        return glyph;
    Ready();
    // One byte a pixel, so that the texture needs no unpacking of bits.
    const GLsizei rowBytes = (width + 7) / 8;
    std::vector<GLubyte> texels(static_cast<std::size_t>(width) * height);
    for (GLsizei row = 0; row < height; ++row)
        for (GLsizei column = 0; column < width; ++column) {
            const GLubyte byte = bitmap[row * rowBytes + column / 8];
            texels[static_cast<std::size_t>(row) * width + column] =
                (byte & (0x80 >> (column % 8))) ? 255 : 0;
        }
    glGenTextures(1, &glyph.texture);
    glBindTexture(GL_TEXTURE_2D, glyph.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return glyph;
}

void FreeOps(std::vector<Op>& ops)
{
    for (Op& op : ops) {
        if (op.mesh.array != 0)
            FreeMesh(op.mesh);
        if (op.glyph.texture != 0)
            glDeleteTextures(1, &op.glyph.texture);
    }
    ops.clear();
}

bool Recording() { return S().compiling != 0; }
bool Executing() { return !Recording() || S().executeWhileCompiling; }

void Run(const std::vector<Op>& ops)
{
    State& s = S();
    for (const Op& op : ops) {
        switch (op.kind) {
        case Op::Kind::Colour: s.colour = op.colour; break;
        case Op::Kind::Draw:
            if (op.mesh.normalFromState || op.mesh.colourFromState) {
                DrawBatch();
                DrawMesh(op.mesh);
            } else {
                Batch(op.mesh);
            }
            if (!op.mesh.colourFromState)
                s.colour = op.colour;
            if (!op.mesh.normalFromState)
                s.normal = op.normal;
            break;
        case Op::Kind::Bitmap: DrawGlyph(op.glyph); break;
        }
    }
}

}  // namespace

void Begin(GLenum mode)
{
    State& s = S();
    if (s.inBegin) {
        RecordError(GL_INVALID_OPERATION);
        return;
    }
    s.inBegin = true;
    s.mode = mode;
    s.vertices.clear();
}

void End()
{
    State& s = Ready();
    if (!s.inBegin) {
        RecordError(GL_INVALID_OPERATION);
        return;
    }
    s.inBegin = false;
    std::vector<Vertex> vertices;
    vertices.swap(s.vertices);
    const GLenum mode = Triangulate(s.mode, vertices);
    if (vertices.empty())
        return;
    if (Recording()) {
        Op op;
        op.kind = Op::Kind::Draw;
        MakeMesh(op.mesh, s.instances);
        Upload(op.mesh, vertices, GL_STATIC_DRAW);
        op.mesh.mode = mode;
        op.mesh.normalFromState = !s.listSetNormal;
        op.mesh.colourFromState = !s.listSetColour;
        op.colour = s.colour;
        op.normal = s.normal;
        s.recording.push_back(op);
    }
    if (Executing()) {
        DrawBatch();
        Upload(s.stream, vertices, GL_STREAM_DRAW);
        s.stream.mode = mode;
        DrawMesh(s.stream);
    }
}

void Vertex3f(GLfloat x, GLfloat y, GLfloat z)
{
    State& s = S();
    if (s.inBegin)
        s.vertices.push_back(Vertex{{x, y, z}, s.normal, s.colour});
}

void Normal3f(GLfloat x, GLfloat y, GLfloat z)
{
    State& s = S();
    s.normal = {x, y, z};
    if (Recording())
        s.listSetNormal = true;
}

void Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a)
{
    State& s = S();
    const Colour colour{r, g, b, a};
    if (Recording() && !s.inBegin)
    {
        Op op;
        op.colour = colour;
        s.recording.push_back(op);
    }
    // Inside glBegin the colour goes with the vertices that follow, recorded or not.
    s.colour = colour;
    if (Recording())
        s.listSetColour = true;
}

void Color3f(GLfloat r, GLfloat g, GLfloat b) { Color4f(r, g, b, 1.0f); }

namespace {

bool SetCapability(GLenum cap, bool on)
{
    State& s = S();
    switch (cap) {
    case kLighting: s.lighting = on; return true;
    case kLight0: s.light0 = on; return true;
    case kColorMaterial: s.colourMaterial = on; return true;
    case kNormalize: return true;  // the views draw nothing that needs it
    default: return false;
    }
}

}  // namespace

void Enable(GLenum cap)
{
    DrawBatch();
    if (!SetCapability(cap, true))
        glEnable(cap);
}

void Disable(GLenum cap)
{
    DrawBatch();
    if (!SetCapability(cap, false))
        glDisable(cap);
}

void Lightfv(GLenum light, GLenum name, const GLfloat* values)
{
    if (light != kLight0) {
        RecordError(GL_INVALID_ENUM);
        return;
    }
    DrawBatch();
    State& s = S();
    const Colour given{values[0], values[1], values[2], values[3]};
    switch (name) {
    case kAmbient: s.light.ambient = given; break;
    case kDiffuse: s.light.diffuse = given; break;
    case kSpecular: s.light.specular = given; break;
    case kPosition: {
        // A light's position is taken through the model-view matrix of the moment it is set.
        const auto eye = s.modelView.back().Apply(values[0], values[1], values[2], values[3]);
        s.light.position = {eye[0], eye[1], eye[2], eye[3]};
        break;
    }
    default: RecordError(GL_INVALID_ENUM); break;
    }
}

void ShadeModel(GLenum) {}  // smooth shading is what the scene draws with, and all WebGL does

void Hint(GLenum, GLenum) {}  // WebGL interpolates with perspective correction always

void ClearDepth(double depth) { glClearDepthf(static_cast<GLfloat>(depth)); }

void Clear(GLbitfield mask)
{
    DrawBatch();
    glClear(mask);
}

void BlendFunc(GLenum source, GLenum destination)
{
    DrawBatch();
    glBlendFunc(source, destination);
}

void Flush() { DrawBatch(); }

void Viewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    DrawBatch();
    S().viewport = {x, y, width, height};
    glViewport(x, y, width, height);
}

void MatrixMode(GLenum mode)
{
    if (mode != kModelView && mode != kProjection) {
        RecordError(GL_INVALID_ENUM);
        return;
    }
    S().matrixMode = mode;
}

void LoadIdentity() { Top() = Matrix(); }

void PushMatrix()
{
    State& s = S();
    auto& stack = s.matrixMode == kProjection ? s.projection : s.modelView;
    if (stack.size() >= (s.matrixMode == kProjection ? kProjectionDepth : kModelViewDepth)) {
        RecordError(kStackOverflow);
        return;
    }
    stack.push_back(stack.back());
}

void PopMatrix()
{
    State& s = S();
    auto& stack = s.matrixMode == kProjection ? s.projection : s.modelView;
    if (stack.size() <= 1) {
        RecordError(kStackUnderflow);
        return;
    }
    stack.pop_back();
}

void Translatef(GLfloat x, GLfloat y, GLfloat z) { Top() = Top() * Matrix::Translation(x, y, z); }

void Rotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z)
{
    Top() = Top() * Matrix::Rotation(angle, x, y, z);
}

void Scalef(GLfloat x, GLfloat y, GLfloat z) { Top() = Top() * Matrix::Scaling(x, y, z); }

void MultMatrixd(const double* m)
{
    Matrix other;
    for (int i = 0; i < 16; ++i)
        other.m[i] = static_cast<float>(m[i]);
    Top() = Top() * other;
}

GLuint GenLists(GLsizei range)
{
    State& s = S();
    if (range <= 0) {
        if (range < 0)
            RecordError(GL_INVALID_VALUE);
        return 0;
    }
    const GLuint first = s.nextList;
    s.nextList += static_cast<GLuint>(range);
    for (GLsizei i = 0; i < range; ++i)
        s.lists[first + static_cast<GLuint>(i)];  // named, empty until compiled
    return first;
}

void DeleteLists(GLuint list, GLsizei range)
{
    State& s = S();
    DrawBatch();
    for (GLsizei i = 0; i < range; ++i) {
        const auto it = s.lists.find(list + static_cast<GLuint>(i));
        if (it == s.lists.end())
            continue;
        FreeOps(it->second);
        s.lists.erase(it);
    }
}

void NewList(GLuint list, GLenum mode)
{
    State& s = S();
    if (list == 0 || (mode != kCompile && mode != kCompileAndExecute)) {
        RecordError(list == 0 ? GL_INVALID_VALUE : GL_INVALID_ENUM);
        return;
    }
    if (s.compiling != 0 || s.inBegin) {
        RecordError(GL_INVALID_OPERATION);
        return;
    }
    s.compiling = list;
    s.executeWhileCompiling = mode == kCompileAndExecute;
    s.recording.clear();
    s.colourBeforeList = s.colour;
    s.normalBeforeList = s.normal;
    s.listSetColour = s.listSetNormal = false;
}

void EndList()
{
    State& s = S();
    if (s.compiling == 0 || s.inBegin) {
        RecordError(GL_INVALID_OPERATION);
        return;
    }
    DrawBatch();
    std::vector<Op>& list = s.lists[s.compiling];
    FreeOps(list);
    list.swap(s.recording);
    if (!s.executeWhileCompiling) {
        s.colour = s.colourBeforeList;
        s.normal = s.normalBeforeList;
    }
    s.compiling = 0;
}

void CallList(GLuint list)
{
    State& s = S();
    const auto it = s.lists.find(list);
    // GL allows calls 64 deep; the views never nest them at all.
    if (it == s.lists.end() || s.callDepth >= 64)
        return;
    ++s.callDepth;
    Run(it->second);
    --s.callDepth;
}

void CallLists(GLsizei n, GLenum type, const void* lists)
{
    if (type != GL_UNSIGNED_BYTE) {
        RecordError(GL_INVALID_ENUM);
        return;
    }
    const auto* names = static_cast<const GLubyte*>(lists);
    for (GLsizei i = 0; i < n; ++i)
        CallList(S().listBase + names[i]);
}

void ListBase(GLuint base) { S().listBase = base; }

void RasterPos3f(GLfloat x, GLfloat y, GLfloat z)
{
    State& s = S();
    const auto eye = s.modelView.back().Apply(x, y, z, 1.0f);
    const auto clip = s.projection.back().Apply(eye[0], eye[1], eye[2], eye[3]);
    const float w = clip[3];
    // A position outside the view volume makes the raster position invalid: nothing is
    // drawn from it until the next one.
    s.rasterValid = w > 0.0f && std::fabs(clip[0]) <= w && std::fabs(clip[1]) <= w &&
                    std::fabs(clip[2]) <= w;
    if (!s.rasterValid)
        return;
    s.rasterX = (clip[0] / w + 1.0f) * 0.5f * s.viewport[2] + s.viewport[0];
    s.rasterY = (clip[1] / w + 1.0f) * 0.5f * s.viewport[3] + s.viewport[1];
    s.rasterZ = (clip[2] / w + 1.0f) * 0.5f;
    s.rasterColour = s.colour;
}

void Bitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove,
            GLfloat ymove, const GLubyte* bitmap)
{
    if (width < 0 || height < 0) {
        RecordError(GL_INVALID_VALUE);
        return;
    }
    State& s = S();
    const Glyph glyph = MakeGlyph(width, height, xorig, yorig, xmove, ymove, bitmap);
    if (Recording()) {
        Op op;
        op.kind = Op::Kind::Bitmap;
        op.glyph = glyph;
        s.recording.push_back(op);
        if (Executing())
            DrawGlyph(glyph);
        return;
    }
    DrawGlyph(glyph);
    if (glyph.texture != 0)
        glDeleteTextures(1, &glyph.texture);
}

void PixelStorei(GLenum, GLint) {}
void PushClientAttrib(GLbitfield) {}
void PopClientAttrib() {}

GLenum GetError()
{
    DrawBatch();
    State& s = S();
    if (s.error != GL_NO_ERROR)
        return std::exchange(s.error, static_cast<GLenum>(GL_NO_ERROR));
    return glGetError();
}

void ForgetContext() { S() = State(); }

}  // namespace platform::web::gl
