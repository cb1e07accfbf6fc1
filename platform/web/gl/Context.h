#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "platform/web/gl/Enums.h"
#include "platform/web/gl/GlyphAtlas.h"
#include "platform/web/gl/Matrix.h"
#include "platform/web/gl/Primitives.h"
#include "platform/web/gl/Shaders.h"

// OpenGL 1.1 as the views use it, on one WebGL 2 context, drawn the way a browser draws fast:
// few calls, each doing much.
//
// Implemented: the model-view and projection stacks (32 and 2 deep); glBegin/glEnd with
// points, lines, line strips and loops, triangles, strips, fans, quads, quad strips and
// polygons; colours and normals; lighting with GL_LIGHT0 (ambient, diffuse, position, a
// directional or positional light), the scene's ambient and GL_COLOR_MATERIAL; display lists
// of geometry and bitmaps, called one at a time or by glCallLists; glRasterPos3f and glBitmap;
// glClear, glClearColor, glClearDepth, glViewport, glBlendFunc and the capabilities WebGL
// has (depth test, blending, ...), passed on. Lines are one page pixel wide: the device's
// pixel ratio in device pixels.
// Ignored: GL_NORMALIZE (normals are carried as GL carries them without it), the specular
// term and the other lights, glShadeModel (always smooth), glHint, the client's pixel
// unpacking state (bitmaps are always read as glBitmap describes them), matrices other than
// the two stacks. A list that is compiled keeps its colours, normals, vertices and bitmaps;
// every other call made while compiling takes effect at once, as if not compiled.
//
// How it draws: a frame's calls are recorded, not sent. The geometry of every display list
// lives in one vertex buffer, uploaded once when lists change; what the frame draws itself
// (immediate mode, glyphs) is appended to the same buffer and uploaded in one call at the
// end of the frame, with the model-view matrix of every draw in one texture. A draw joins
// the one before it when it is the last thing recorded and would be drawn with the same
// uniforms: the same list called again and again becomes one instanced draw, a string's
// glyphs one draw, a run of glBegin/glEnd under one matrix one draw. Every state change
// either records a command of its own or changes the uniforms the next draw needs, and so
// ends the batch before it: that is the one path by which state reaches a batch. At the
// end, the commands are sent in order, each uniform only when its value changes.
namespace platform::web::gl {

using Colour = std::array<float, 4>;
using Vector3 = std::array<float, 3>;

class Context {
public:
    // Makes no WebGL call: its objects are made at the first flush, with the context current.
    Context() = default;
    // Nor does this: the WebGL context it belongs to takes them with it.
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // The context the GL calls go to, or none. Whoever switches WebGL's current context
    // flushes this one's first.
    static Context* Current();
    static void MakeCurrent(Context* context);

    // Device pixels per page pixel: how wide a line of width 1 is drawn.
    void SetPixelRatio(float ratio);
    // Sends WebGL everything recorded: the frame is complete after it. Needs this context's
    // WebGL context current.
    void Flush();

    void Begin(GLenum mode);
    void End();
    void AddVertex(GLfloat x, GLfloat y, GLfloat z);
    void Normal(GLfloat x, GLfloat y, GLfloat z);
    void SetColour(const Colour& colour);

    void SetCapability(GLenum cap, bool on);
    void Light(GLenum light, GLenum name, const GLfloat* values);
    void ClearColour(const Colour& colour);
    void ClearDepth(GLfloat depth);
    void Clear(GLbitfield mask);
    void BlendFunc(GLenum source, GLenum destination);
    void Viewport(GLint x, GLint y, GLsizei width, GLsizei height);

    void MatrixMode(GLenum mode);
    void LoadIdentity();
    void PushMatrix();
    void PopMatrix();
    void MultMatrix(const Matrix& m);

    GLuint GenLists(GLsizei range);
    void DeleteLists(GLuint list, GLsizei range);
    void NewList(GLuint list, GLenum mode);
    void EndList();
    void CallList(GLuint list);
    void ListBase(GLuint base) { m_listBase = base; }
    GLuint ListBaseValue() const { return m_listBase; }

    void RasterPos(GLfloat x, GLfloat y, GLfloat z);
    void Bitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove,
                GLfloat ymove, const GLubyte* bitmap);

    // The first error since the last call: the layer's own checks stand for WebGL's.
    GLenum GetError();
    void RecordError(GLenum error);

private:
    // Geometry of a list, in the shared buffer: as WebGL draws it (triangles by indices into
    // one copy of each distinct vertex, so that a vertex shared by six triangles is lit
    // once), and for lines also as bands, drawn when lines are wider than one device pixel.
    struct Segment {
        GLenum mode = GL_TRIANGLES;
        GLint first = 0;
        GLsizei count = 0;
        GLint indexFirst = 0;
        GLsizei indexCount = 0;  // 0: drawn as arrays
        GLint wideFirst = 0;
        GLsizei wideCount = 0;
        bool readsColour = false, readsNormal = false;
    };
    struct Glyph {
        int entry = -1;  // in the atlas; -1 for a bitmap with no pixels
        GLsizei width = 0, height = 0;
        GLfloat xorig = 0, yorig = 0, xmove = 0, ymove = 0;
    };
    struct Item {
        bool isGlyph = false;
        Segment segment;
        Glyph glyph;
    };
    struct List {
        std::vector<Item> items;
        std::optional<Colour> colourAfter;  // what the list leaves current, if it sets it
        std::optional<Vector3> normalAfter;
        // One segment and nothing else: calls of it in a row can be one instanced draw.
        bool instanced() const { return items.size() == 1 && !items.front().isGlyph; }
    };

    // The uniforms a draw needs; those it does not read are left as the draw before had them.
    struct Uniforms {
        Matrix projection;
        std::array<float, 2> viewport{0, 0};
        float lineWidth = 1;
        int lighting = 0, light0 = 0, colourMaterial = 0;
        Colour lightAmbient{}, lightDiffuse{}, lightPosition{};
        Colour colour{};
        Vector3 normal{};
        bool operator==(const Uniforms& other) const;
    };

    // Eight texels of the instances' texture: the model-view matrix's four columns, then the
    // normal matrix's three (the fourth value of each unused), and one unused.
    struct Instance {
        std::array<float, 16> modelView;
        std::array<float, 16> normal;
    };

    struct Command {
        enum class Kind { Draw, Clear, Capability, BlendFunc, ClearColour, ClearDepth, Viewport };
        Kind kind = Kind::Draw;
        // Draw
        GLenum mode = GL_TRIANGLES;
        GLint first = 0;
        GLsizei count = 0;
        bool indexed = false;  // first and count are then of the lists' indices
        GLint base = 0;  // the first instance's matrix
        GLsizei instances = 1;
        int uniforms = -1;  // -1: glyphs, which read none
        GLuint list = 0;  // the list whose calls these are, 0 for none
        // The other kinds
        GLenum name = 0, value = 0;
        bool on = false;
        std::array<float, 4> values{};
    };

    bool Recording() const { return m_compiling != 0; }
    bool Executing() const { return m_compiling == 0 || m_executeWhileCompiling; }
    Matrix& Top();
    void Record(const Command& command);
    int UniformsFor(bool readsColour, bool readsNormal, bool wide);
    // Adds the current model-view matrix as an instance; its number.
    GLint AddInstance();
    bool Wide() const { return m_lineWidth > 1.0f; }
    void DrawSegment(GLuint list, const Segment& segment);
    void DrawImmediate(GLenum mode, std::vector<Vertex>& vertices);
    void DrawGlyph(const Glyph& glyph);
    void Run(GLuint name, const List& list);
    void SetNormal(const Vector3& normal);
    void FreeList(List& list);
    void CompactLists();

    int AddToAtlas(GLsizei width, GLsizei height, const GLubyte* bitmap, bool transient);

    bool Ready();
    void Upload();
    void Replay(const Command& command);
    void Apply(const Uniforms& u);

    // WebGL's objects, made at the first flush.
    bool m_made = false;
    Program m_program;
    GLuint m_array = 0, m_buffer = 0, m_indexBuffer = 0, m_matrixTexture = 0, m_atlasTexture = 0;
    std::size_t m_bufferCapacity = 0;  // in vertices
    int m_instanceRows = 0;
    GLsync m_frameDone = nullptr;  // signalled when the GPU has drawn the last frame sent
    std::optional<Uniforms> m_sent;
    GLint m_sentBase = -1;

    // The buffer's contents: the lists' vertices, then the frame's.
    std::vector<Vertex> m_vertices;
    std::size_t m_listVertices = 0;
    std::size_t m_deadVertices = 0;  // of deleted lists, until the lists are packed again
    bool m_listsChanged = false;
    std::vector<GLuint> m_indices;  // of the lists' triangles
    bool m_indicesChanged = false;

    // The frame recorded so far.
    std::vector<Command> m_commands;
    std::vector<Instance> m_instances;
    std::vector<Uniforms> m_uniforms;

    // State as the calls have set it, at the point the recording has reached.
    std::vector<Matrix> m_modelView{Matrix()};
    std::vector<Matrix> m_projection{Matrix()};
    GLenum m_matrixMode = GL_MODELVIEW;
    Colour m_colour{1, 1, 1, 1};
    Vector3 m_normal{0, 0, 1};
    bool m_lighting = false, m_light0 = false, m_colourMaterial = false;
    Colour m_lightAmbient{0, 0, 0, 1}, m_lightDiffuse{1, 1, 1, 1}, m_lightPosition{0, 0, 1, 0};
    std::array<GLint, 4> m_viewport{0, 0, 0, 0};
    float m_lineWidth = 1;
    // WebGL's own state as recorded: a call that changes nothing is not recorded.
    std::map<GLenum, bool> m_capabilities;
    std::optional<std::array<GLenum, 2>> m_blend;
    std::optional<Colour> m_clearColour;
    std::optional<GLfloat> m_clearDepth;
    std::optional<std::array<GLint, 4>> m_recordedViewport;

    bool m_inBegin = false;
    GLenum m_mode = 0;
    std::vector<Vertex> m_begun;

    std::map<GLuint, List> m_lists;
    GLuint m_nextList = 1;
    GLuint m_listBase = 0;
    GLuint m_compiling = 0;
    bool m_executeWhileCompiling = false;
    List m_recording;
    std::vector<Vertex> m_recordedVertices;
    std::vector<Vertex> m_recordedBands;  // its lines as bands, put after its vertices
    // A list compiled without being executed leaves the current colour and normal as they
    // were: the calls inside it set them only for the vertices it records.
    Colour m_colourBeforeList{};
    Vector3 m_normalBeforeList{};
    int m_callDepth = 0;

    bool m_rasterValid = false;
    float m_rasterX = 0, m_rasterY = 0, m_rasterZ = 0;
    Colour m_rasterColour{1, 1, 1, 1};

    GlyphAtlas m_atlas;

    GLenum m_error = GL_NO_ERROR;
};

}  // namespace platform::web::gl
