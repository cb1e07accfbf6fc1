/*
 * Carries out fixed-function OpenGL calls on top of WebGL by recording them first and sending them
 * later. Draws append vertices, instances with their matrices, uniform sets and commands to the
 * context's vectors; state calls change fields that a later draw copies, or record a command of
 * their own. Flush makes the GL objects on first need, uploads the vectors, replays the commands
 * in order and then empties them. Display lists keep their vertices at the front of the same
 * vertex vector, below m_listVertices, with the frame's behind them, so a list is finished only
 * after the frame so far has been sent.
 */
#include "platform/web/gl/Context.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

#include "platform/web/gl/Enums.h"
#include "platform/web/gl/Primitives.h"

namespace platform::web::gl {
namespace {

// The stack depths GL promises at least.
constexpr std::size_t kModelViewDepth = 32, kProjectionDepth = 2;
// Calls of lists inside lists: GL allows 64 deep.
constexpr int kCallDepth = 64;

// Not owned: MakeCurrent stores the pointer, and the destructor clears it if it still names the
// context being destroyed.
Context* g_current = nullptr;

}  // namespace

// UniformsFor uses this to decide whether a draw can share the last set. A field added to Uniforms
// has to be added here and in Apply, or draws that differ only in it would share one set and the
// change would not reach the shader.
bool Context::Uniforms::operator==(const Uniforms& o) const
{
    return projection.m == o.projection.m && viewport == o.viewport && lineWidth == o.lineWidth &&
           lighting == o.lighting && light0 == o.light0 && colourMaterial == o.colourMaterial &&
           lightAmbient == o.lightAmbient && lightDiffuse == o.lightDiffuse &&
           lightPosition == o.lightPosition && colour == o.colour && normal == o.normal;
}

Context::~Context()
{
    if (g_current == this)
        g_current = nullptr;
}

Context* Context::Current() { return g_current; }

void Context::MakeCurrent(Context* context) { g_current = context; }

// The ratio is the line width that wide draws put into their uniforms. Zero, a negative number or
// NaN fails the comparison and gives 1.
void Context::SetPixelRatio(float ratio) { m_lineWidth = ratio > 0.0f ? ratio : 1.0f; }

void Context::RecordError(GLenum error)
{
    // The first error is kept until GetError takes it; those raised in between are dropped.
    if (m_error == GL_NO_ERROR)
        m_error = error;
}

// WebGL's own getError is not asked: it waits until the browser's GPU process has done all
// that was sent before it, which with software WebGL kept the page's thread waiting most of
// each second. What the layer sends is checked before it is sent instead, so WebGL raises
// nothing; a context the browser has lost reads as out of memory.
GLenum Context::GetError()
{
    // Sending comes first, so an error raised while sending, such as a program that could not be
    // built, is already in this answer.
    Flush();
    if (m_error != GL_NO_ERROR)
        return std::exchange(m_error, static_cast<GLenum>(GL_NO_ERROR));
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE current = emscripten_webgl_get_current_context();
    if (current != 0 && emscripten_is_webgl_context_lost(current))
        return GL_OUT_OF_MEMORY;
    return GL_NO_ERROR;
}

// --- recording ---------------------------------------------------------------------------

void Context::Record(const Command& command) { m_commands.push_back(command); }

// Gives the index in m_uniforms of a set fit for a draw made now. The flags say which parts of the
// state the draw reads, and only those are brought up to date.
int Context::UniformsFor(bool readsColour, bool readsNormal, bool wide)
{
    // Starting from the last set leaves unread fields at their old values, so they cannot make two
    // sets differ. With lighting off, for example, moving the light between two draws changes
    // nothing in the copy, and both draws get the same index and may be merged.
    Uniforms u = !m_uniforms.empty() ? m_uniforms.back() : m_sent ? *m_sent : Uniforms{};
    u.projection = m_projection.back();
    u.lighting = m_lighting;
    if (m_lighting) {
        u.light0 = m_light0;
        u.colourMaterial = m_colourMaterial;
        if (m_light0) {
            u.lightAmbient = m_lightAmbient;
            u.lightDiffuse = m_lightDiffuse;
            u.lightPosition = m_lightPosition;
            if (readsNormal)
                u.normal = m_normal;
        }
    }
    if (readsColour)
        u.colour = m_colour;
    // Only lines drawn as bands need the viewport's size and the line width, so a resize does not
    // split other draws.
    if (wide) {
        u.viewport = {static_cast<float>(m_viewport[2]), static_cast<float>(m_viewport[3])};
        u.lineWidth = m_lineWidth;
    }
    // Only the last set is compared: states A, B, A give three entries, which keeps the indices in
    // the order of drawing.
    if (m_uniforms.empty() || !(u == m_uniforms.back()))
        m_uniforms.push_back(u);
    return static_cast<int>(m_uniforms.size()) - 1;
}

// Stores the current model-view matrix with its normal matrix and returns its index. The merging
// in DrawSegment and DrawImmediate relies on these indices being handed out one after another.
GLint Context::AddInstance()
{
    const Matrix& m = m_modelView.back();
    Instance instance{m.m, {}};
    const std::array<float, 9> normal = m.NormalMatrix();
    // The nine floats are spread over columns of four, so that each column fills one RGBA texel.
    // Column 2, row 1 goes from index 7 to index 9; the fourth float of a column stays zero.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            instance.normal[column * 4 + row] = normal[column * 3 + row];
    m_instances.push_back(instance);
    return static_cast<GLint>(m_instances.size()) - 1;
}

// Draws a stored segment in one of three forms: its bands as triangles when lines are wide, its
// indices if it has them, or its plain vertices. A list of 0 means the segment is one item among
// others of a list and must not be merged into an instanced draw.
void Context::DrawSegment(GLuint list, const Segment& segment)
{
    const bool wide = segment.mode == GL_LINES && Wide();
    const bool indexed = !wide && segment.indexCount > 0;
    const GLenum mode = wide ? GL_TRIANGLES : segment.mode;
    const GLint first = wide ? segment.wideFirst : indexed ? segment.indexFirst : segment.first;
    const GLsizei count = wide ? segment.wideCount : indexed ? segment.indexCount : segment.count;
    // Left before AddInstance, so an empty segment uses up no instance and does not break a run.
    if (count == 0)
        return;
    const int uniforms = UniformsFor(segment.readsColour, segment.readsNormal, wide);
    const GLint base = AddInstance();
    // The same list drawn again and again under different matrices becomes one instanced draw.
    // With base 5 and 3 instances so far, a new matrix at index 8 follows on and makes it 4. Only
    // the last command is looked at, so a clear or a state change in between starts a new draw and
    // the order is kept.
    if (list != 0 && !m_commands.empty()) {
        Command& last = m_commands.back();
        if (last.kind == Command::Kind::Draw && last.list == list && last.mode == mode &&
            last.indexed == indexed && last.first == first && last.uniforms == uniforms &&
            last.base + last.instances == base) {
            ++last.instances;
            return;
        }
    }
    Command draw;
    draw.mode = mode;
    draw.first = first;
    draw.count = count;
    draw.indexed = indexed;
    draw.base = base;
    draw.uniforms = uniforms;
    draw.list = list;
    Record(draw);
}

// Adds vertices to the frame's part of the buffer and draws them. The caller's vector is used up:
// for wide lines it is swapped for the bands.
void Context::DrawImmediate(GLenum mode, std::vector<Vertex>& vertices)
{
    const bool wide = mode == GL_LINES && Wide();
    if (wide) {
        std::vector<Vertex> bands;
        AppendBands(vertices, bands);
        vertices.swap(bands);
        mode = GL_TRIANGLES;
    }
    // Neither colour nor normal is read from the state, because End has cleared the flags and each
    // vertex carries its own.
    const int uniforms = UniformsFor(false, false, wide);
    const auto first = static_cast<GLint>(m_vertices.size());
    m_vertices.insert(m_vertices.end(), vertices.begin(), vertices.end());
    const auto count = static_cast<GLsizei>(vertices.size());
    // Vertices that follow directly on the last draw lengthen it: a draw of 6 from 1000 and 3 new
    // ones at 1006 become 9 from 1000. Segments of lists are recorded with list 0 too, so it is
    // the test against m_listVertices that keeps them out; a list's draw must not grow into the
    // frame's vertices.
    if (!m_commands.empty()) {
        Command& last = m_commands.back();
        // Still the frame's own vertices, drawn just before, the same way, with this matrix.
        if (last.kind == Command::Kind::Draw && last.uniforms == uniforms && last.list == 0 &&
            !last.indexed && last.mode == mode && last.first >= static_cast<GLint>(m_listVertices) &&
            last.first + last.count == first && last.instances == 1 &&
            last.base + 1 == static_cast<GLint>(m_instances.size()) &&
            m_instances.back().modelView == m_modelView.back().m) {
            last.count += count;
            return;
        }
    }
    Command draw;
    draw.mode = mode;
    draw.first = first;
    draw.count = count;
    draw.base = AddInstance();
    draw.uniforms = uniforms;
    Record(draw);
}

// Draws a bitmap as two triangles at the raster position and then moves that position on. The
// corners are worked out here in normalised device coordinates, so the draw needs no matrix and no
// uniform set.
void Context::DrawGlyph(const Glyph& glyph)
{
    // An invalid raster position is not moved either, so the rest of a string stays undrawn until
    // RasterPos gives a valid one.
    if (!m_rasterValid)
        return;
    // An entry of -1 is a bitmap without pixels, such as a space, which only moves the position.
    // The viewport's size is a divisor below and so must not be zero.
    if (glyph.entry >= 0 && m_viewport[2] > 0 && m_viewport[3] > 0) {
        // The bitmap's lower left corner lands on a whole pixel, as GL places it.
        const float x0 = std::floor(m_rasterX - glyph.xorig);
        const float y0 = std::floor(m_rasterY - glyph.yorig);
        // The raster depth runs from 0 to 1 and is taken back to the -1 to 1 of device
        // coordinates.
        const float z = m_rasterZ * 2.0f - 1.0f;
        // The inverse of the viewport transform: with a viewport at 0 and 800 wide, x = 200 gives
        // 200 / 800 * 2 - 1 = -0.5.
        const auto ndcX = [&](float x) { return (x - m_viewport[0]) / m_viewport[2] * 2.0f - 1.0f; };
        const auto ndcY = [&](float y) { return (y - m_viewport[1]) / m_viewport[3] * 2.0f - 1.0f; };
        const GlyphAtlas::Entry& e = m_atlas[glyph.entry];
        // Texel rows rise together with window y, so the entry's first row lands at the bottom,
        // where GL puts a bitmap's first row.
        const auto corner = [&](int dx, int dy) {
            Vertex v{};
            v.position = {ndcX(x0 + static_cast<float>(dx * glyph.width)),
                          ndcY(y0 + static_cast<float>(dy * glyph.height)), z};
            v.colour = m_rasterColour;
            v.aux = {static_cast<float>(e.x + dx * glyph.width),
                     static_cast<float>(e.y + dy * glyph.height), 0.0f};
            v.flags = static_cast<float>(kGlyphCorner);
            return v;
        };
        const Vertex ll = corner(0, 0), lr = corner(1, 0), ul = corner(0, 1), ur = corner(1, 1);
        const auto first = static_cast<GLint>(m_vertices.size());
        // Both triangles run counter-clockwise, so face culling treats the two halves alike.
        m_vertices.insert(m_vertices.end(), {ll, lr, ul, ul, lr, ur});
        // A negative uniform index marks a glyph draw. Glyphs in a row share one draw: ten of them
        // give a count of 60.
        Command* last = m_commands.empty() ? nullptr : &m_commands.back();
        if (last && last->kind == Command::Kind::Draw && last->uniforms < 0 &&
            last->first + last->count == first) {
            last->count += 6;
        } else {
            Command draw;
            draw.first = first;
            draw.count = 6;
            Record(draw);
        }
    }
    // Moved by the unrounded amounts, so fractions add up over a string and only the drawn corner
    // is rounded.
    m_rasterX += glyph.xmove;
    m_rasterY += glyph.ymove;
}

// --- immediate mode ----------------------------------------------------------------------

void Context::Begin(GLenum mode)
{
    // A nested Begin leaves the open one and its vertices as they are.
    if (m_inBegin) {
        RecordError(GL_INVALID_OPERATION);
        return;
    }
    m_inBegin = true;
    m_mode = mode;
    m_begun.clear();
}

// Turns the collected vertices into something WebGL can draw, then stores them in the list being
// compiled, draws them now, or does both.
void Context::End()
{
    if (!m_inBegin) {
        RecordError(GL_INVALID_OPERATION);
        return;
    }
    m_inBegin = false;
    std::vector<Vertex> vertices;
    vertices.swap(m_begun);
    // Assemble rewrites the vertices and returns the mode to draw them with, or 0 for a mode it
    // does not take. A wrong mode is therefore reported here and not in Begin.
    const GLenum mode = Assemble(m_mode, vertices);
    if (mode == 0) {
        RecordError(GL_INVALID_ENUM);
        return;
    }
    if (vertices.empty())
        return;
    if (Recording()) {
        // The positions count from the start of the recorded vectors; EndList turns them into
        // positions in the shared buffer.
        Segment segment;
        segment.mode = mode;
        segment.first = static_cast<GLint>(m_recordedVertices.size());
        segment.count = static_cast<GLsizei>(vertices.size());
        segment.wideFirst = static_cast<GLint>(m_recordedBands.size());
        // One vertex that takes its colour or normal from the state is enough for the whole
        // segment's draw to need it in its uniforms.
        for (const Vertex& v : vertices) {
            const int flags = static_cast<int>(v.flags);
            segment.readsColour = segment.readsColour || (flags & kColourFromState);
            segment.readsNormal = segment.readsNormal || (flags & kNormalFromState);
        }
        m_recordedVertices.insert(m_recordedVertices.end(), vertices.begin(), vertices.end());
        // Lines are kept both as lines and as bands, because whether they are wide is asked afresh
        // each time the list is drawn.
        if (mode == GL_LINES) {
            AppendBands(vertices, m_recordedBands);
            segment.wideCount = static_cast<GLsizei>(m_recordedBands.size()) - segment.wideFirst;
        }
        // Geometry of one kind in a row is one segment: one draw.
        auto& items = m_recording.items;
        // Joining needs no copying, since the new vertices and bands already lie right behind the
        // previous ones: 6 from 0 and 3 from 6 become 9 from 0.
        if (!items.empty() && !items.back().isGlyph && items.back().segment.mode == mode) {
            Segment& previous = items.back().segment;
            previous.count += segment.count;
            previous.wideCount += segment.wideCount;
            previous.readsColour = previous.readsColour || segment.readsColour;
            previous.readsNormal = previous.readsNormal || segment.readsNormal;
        } else {
            Item item;
            item.segment = segment;
            items.push_back(item);
        }
    }
    // This has to come after the recording: it clears flags the list needs, and DrawImmediate may
    // replace the vertices.
    if (Executing()) {
        // Drawn now, the vertices have the colour and normal they were given with.
        for (Vertex& v : vertices)
            v.flags = 0;
        DrawImmediate(mode, vertices);
    }
}

// A vertex outside Begin and End is ignored without an error.
void Context::AddVertex(GLfloat x, GLfloat y, GLfloat z)
{
    if (!m_inBegin)
        return;
    int flags = 0;
    if (Recording()) {
        // Until the list gives its own, its vertices take what is current when it runs.
        if (!m_recording.colourAfter)
            flags |= kColourFromState;
        if (!m_recording.normalAfter)
            flags |= kNormalFromState;
    }
    // The current colour and normal are stored even when the flags are set, because the same
    // vertex may also be drawn at once, with its flags cleared.
    m_begun.push_back({{x, y, z}, m_normal, m_colour, {0, 0, 0}, static_cast<float>(flags)});
}

// In a list the value has two further uses: vertices after it no longer take the normal from the
// state, and Run makes the last one current when the list has been drawn.
void Context::Normal(GLfloat x, GLfloat y, GLfloat z)
{
    m_normal = {x, y, z};
    if (Recording())
        m_recording.normalAfter = m_normal;
}

void Context::SetColour(const Colour& colour)
{
    m_colour = colour;
    if (Recording())
        m_recording.colourAfter = colour;
}

// --- state -------------------------------------------------------------------------------

void Context::SetCapability(GLenum cap, bool on)
{
    // Lighting, the light and colour material are uniforms here, so they are only noted and the
    // next draw picks them up. GL_NORMALIZE is accepted without effect. The capabilities WebGL has
    // itself go on to be recorded.
    switch (cap) {
    case GL_LIGHTING: m_lighting = on; return;
    case GL_LIGHT0: m_light0 = on; return;
    case GL_COLOR_MATERIAL: m_colourMaterial = on; return;
    case GL_NORMALIZE: return;
    case GL_BLEND:
    case GL_CULL_FACE:
    case GL_DEPTH_TEST:
    case GL_DITHER:
    case GL_POLYGON_OFFSET_FILL:
    case GL_SAMPLE_ALPHA_TO_COVERAGE:
    case GL_SAMPLE_COVERAGE:
    case GL_SCISSOR_TEST:
    case GL_STENCIL_TEST: break;
    default: RecordError(GL_INVALID_ENUM); return;
    }
    // A capability not yet in the map is recorded whatever its value; after that only a change is.
    const auto known = m_capabilities.find(cap);
    if (known != m_capabilities.end() && known->second == on)
        return;
    m_capabilities[cap] = on;
    Record({.kind = Command::Kind::Capability, .name = cap, .on = on});
}

void Context::Light(GLenum light, GLenum name, const GLfloat* values)
{
    if (light != GL_LIGHT0) {
        RecordError(GL_INVALID_ENUM);
        return;
    }
    // Four values are read before the name is looked at, so callers must pass four floats for each
    // name.
    const Colour given{values[0], values[1], values[2], values[3]};
    switch (name) {
    case GL_AMBIENT: m_lightAmbient = given; break;
    case GL_DIFFUSE: m_lightDiffuse = given; break;
    case GL_SPECULAR: break;
    case GL_POSITION: {
        // A light's position is taken through the model-view matrix of the moment it is set.
        const auto eye = m_modelView.back().Apply(values[0], values[1], values[2], values[3]);
        m_lightPosition = {eye[0], eye[1], eye[2], eye[3]};
        break;
    }
    default: RecordError(GL_INVALID_ENUM); break;
    }
}

void Context::ClearColour(const Colour& colour)
{
    // Recorded in order with the clears, so that a clear already waiting still uses the colour it
    // was asked for with.
    if (m_clearColour == colour)
        return;
    m_clearColour = colour;
    Record({.kind = Command::Kind::ClearColour, .values = colour});
}

void Context::ClearDepth(GLfloat depth)
{
    if (m_clearDepth == depth)
        return;
    m_clearDepth = depth;
    Record({.kind = Command::Kind::ClearDepth, .values = {depth}});
}

void Context::Clear(GLbitfield mask)
{
    // One unknown bit rejects the whole call, and nothing is cleared.
    if (mask & ~static_cast<GLbitfield>(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT)) {
        RecordError(GL_INVALID_VALUE);
        return;
    }
    Record({.kind = Command::Kind::Clear, .name = mask});
}

void Context::BlendFunc(GLenum source, GLenum destination)
{
    const auto factor = [](GLenum f) {
        switch (f) {
        case GL_ZERO: case GL_ONE: case GL_SRC_COLOR: case GL_ONE_MINUS_SRC_COLOR:
        case GL_DST_COLOR: case GL_ONE_MINUS_DST_COLOR: case GL_SRC_ALPHA:
        case GL_ONE_MINUS_SRC_ALPHA: case GL_DST_ALPHA: case GL_ONE_MINUS_DST_ALPHA:
        case GL_SRC_ALPHA_SATURATE: return true;
        default: return false;
        }
    };
    // GL_SRC_ALPHA_SATURATE is accepted as a source factor but refused as a destination.
    if (!factor(source) || !factor(destination) || destination == GL_SRC_ALPHA_SATURATE) {
        RecordError(GL_INVALID_ENUM);
        return;
    }
    const std::array<GLenum, 2> blend{source, destination};
    if (m_blend == blend)
        return;
    m_blend = blend;
    Record({.kind = Command::Kind::BlendFunc, .name = source, .value = destination});
}

void Context::Viewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    if (width < 0 || height < 0) {
        RecordError(GL_INVALID_VALUE);
        return;
    }
    // m_viewport is what raster positions, glyphs and wide lines reckon with; m_recordedViewport
    // is the one last put into a command, so that an unchanged viewport is not recorded again.
    m_viewport = {x, y, width, height};
    if (m_recordedViewport == m_viewport)
        return;
    m_recordedViewport = m_viewport;
    Command command;
    command.kind = Command::Kind::Viewport;
    for (int i = 0; i < 4; ++i)
        command.values[i] = static_cast<float>(m_viewport[i]);
    Record(command);
}

// --- matrices ----------------------------------------------------------------------------

Matrix& Context::Top()
{
    // The reference is into the stack's vector, so it must not be kept across a push or pop.
    return m_matrixMode == GL_PROJECTION ? m_projection.back() : m_modelView.back();
}

void Context::MatrixMode(GLenum mode)
{
    if (mode != GL_MODELVIEW && mode != GL_PROJECTION) {
        RecordError(GL_INVALID_ENUM);
        return;
    }
    m_matrixMode = mode;
}

void Context::LoadIdentity() { Top() = Matrix(); }

void Context::PushMatrix()
{
    const bool projection = m_matrixMode == GL_PROJECTION;
    auto& stack = projection ? m_projection : m_modelView;
    // The bottom matrix counts towards the depth, so a projection stack holding one matrix takes
    // one push and refuses the second.
    if (stack.size() >= (projection ? kProjectionDepth : kModelViewDepth)) {
        RecordError(GL_STACK_OVERFLOW);
        return;
    }
    stack.push_back(stack.back());
}

void Context::PopMatrix()
{
    auto& stack = m_matrixMode == GL_PROJECTION ? m_projection : m_modelView;
    // The last matrix is never popped, which is what lets the rest of the code call back() without
    // asking.
    if (stack.size() <= 1) {
        RecordError(GL_STACK_UNDERFLOW);
        return;
    }
    stack.pop_back();
}

// Multiplied on the right, as GL does it: the newest transform reaches a vertex before the older
// ones.
void Context::MultMatrix(const Matrix& m) { Top() = Top() * m; }

// --- display lists -----------------------------------------------------------------------

GLuint Context::GenLists(GLsizei range)
{
    // A range of zero is no error, but gives no list either.
    if (range <= 0) {
        if (range < 0)
            RecordError(GL_INVALID_VALUE);
        return 0;
    }
    // Names are handed out in a row: with m_nextList at 7, a range of 3 gives 7 to 9 and the next
    // call starts at 10.
    const GLuint first = m_nextList;
    m_nextList += static_cast<GLuint>(range);
    for (GLsizei i = 0; i < range; ++i)
        m_lists[first + static_cast<GLuint>(i)];  // named, empty until compiled
    return first;
}

// Empties a list but only counts its vertices as dead, leaving them in the buffer; EndList decides
// from that count when packing is worth it.
void Context::FreeList(List& list)
{
    for (const Item& item : list.items) {
        if (item.isGlyph)
            m_atlas.Kill(item.glyph.entry);
        else
            m_deadVertices += static_cast<std::size_t>(item.segment.count + item.segment.wideCount);
    }
    list = List();
}

void Context::DeleteLists(GLuint list, GLsizei range)
{
    if (range < 0) {
        RecordError(GL_INVALID_VALUE);
        return;
    }
    // Their vertices stay in the buffer, where the frame may still draw them, until the
    // lists are packed again.
    for (GLsizei i = 0; i < range; ++i) {
        const auto it = m_lists.find(list + static_cast<GLuint>(i));
        if (it == m_lists.end())
            continue;
        FreeList(it->second);
        m_lists.erase(it);
    }
}

// Recording goes into vectors of its own, so an older list of this name can still be called until
// EndList replaces it.
void Context::NewList(GLuint list, GLenum mode)
{
    if (list == 0 || (mode != GL_COMPILE && mode != GL_COMPILE_AND_EXECUTE)) {
        RecordError(list == 0 ? GL_INVALID_VALUE : GL_INVALID_ENUM);
        return;
    }
    if (m_compiling != 0 || m_inBegin) {
        RecordError(GL_INVALID_OPERATION);
        return;
    }
    m_compiling = list;
    m_executeWhileCompiling = mode == GL_COMPILE_AND_EXECUTE;
    m_recording = List();
    m_recordedVertices.clear();
    m_recordedBands.clear();
    // Compiling changes the current colour and normal so that the vertices pick them up; a list
    // that is only compiled must not leave them changed, so EndList puts these back.
    m_colourBeforeList = m_colour;
    m_normalBeforeList = m_normal;
}

void Context::EndList()
{
    if (m_compiling == 0 || m_inBegin) {
        RecordError(GL_INVALID_OPERATION);
        return;
    }
    // The lists' vertices come before the frame's in the buffer: the frame so far is sent
    // first, so that the new list's can go at the end of the lists'.
    if (!m_commands.empty())
        Flush();
    // A name that did not come from GenLists gets its entry here.
    List& list = m_lists[m_compiling];
    FreeList(list);
    for (Item& item : m_recording.items) {
        if (item.isGlyph)
            continue;
        Segment& segment = item.segment;
        const auto from = m_recordedVertices.begin() + segment.first;
        const auto first = static_cast<GLint>(m_vertices.size());
        if (segment.mode == GL_TRIANGLES) {
            // One copy of each distinct vertex, the triangles as indices into them.
            using Key = std::array<unsigned char, sizeof(Vertex)>;
            // Vertices are the same only if their bytes are. A rectangle of two triangles has 6
            // vertices of which 4 are distinct: indexCount becomes 6 and count 4.
            std::map<Key, GLuint> seen;
            segment.indexFirst = static_cast<GLint>(m_indices.size());
            for (auto v = from; v != from + segment.count; ++v) {
                Key key;
                std::memcpy(key.data(), &*v, sizeof(Vertex));
                // The index offered is the place the vertex would take at the end of the buffer.
                // For one already seen it is ignored, and the earlier place is used.
                const auto [at, fresh] = seen.emplace(key, static_cast<GLuint>(m_vertices.size()));
                if (fresh)
                    m_vertices.push_back(*v);
                m_indices.push_back(at->second);
            }
            segment.indexCount = static_cast<GLsizei>(m_indices.size()) - segment.indexFirst;
            segment.count = static_cast<GLsizei>(m_vertices.size()) - first;
            m_indicesChanged = true;
        } else {
            m_vertices.insert(m_vertices.end(), from, from + segment.count);
        }
        segment.first = first;
        // The bands go right behind the segment's own vertices. For a segment that is not lines
        // wideCount is 0 and nothing is added.
        const auto bands = m_recordedBands.begin() + segment.wideFirst;
        segment.wideFirst = static_cast<GLint>(m_vertices.size());
        m_vertices.insert(m_vertices.end(), bands, bands + segment.wideCount);
    }
    // From here on the frame's vertices begin behind the new list's.
    m_listVertices = m_vertices.size();
    m_listsChanged = true;
    list = std::move(m_recording);
    m_recording = List();
    m_recordedVertices.clear();
    m_recordedBands.clear();
    if (!m_executeWhileCompiling) {
        m_colour = m_colourBeforeList;
        m_normal = m_normalBeforeList;
    }
    m_compiling = 0;
    // Packing waits until more than half is dead: of 1000 list vertices, 501 dead ones start it
    // and 500 do not. It may run here because the frame has been sent above.
    if (m_deadVertices > m_listVertices / 2)
        CompactLists();
}

// Drops the vertices of deleted lists from the buffer. Only between frames: the frame's
// draws name vertices by where they are.
void Context::CompactLists()
{
    std::vector<Vertex> packed;
    std::vector<GLuint> packedIndices;
    packed.reserve(m_listVertices - m_deadVertices);
    // Copies one range to the end of the packed vertices, sets its new start and returns how far
    // it moved, which the indices need as well.
    const auto move = [&](GLint& first, GLsizei count) {
        const auto from = m_vertices.begin() + first;
        const auto shift = static_cast<GLint>(packed.size()) - first;
        first = static_cast<GLint>(packed.size());
        packed.insert(packed.end(), from, from + count);
        return shift;
    };
    for (auto& [name, list] : m_lists)
        for (Item& item : list.items)
            if (!item.isGlyph) {
                Segment& segment = item.segment;
                const GLint shift = move(segment.first, segment.count);
                move(segment.wideFirst, segment.wideCount);
                // Indices name places in the whole buffer, so they move with the segment: from 300
                // to 120 is a shift of -180, and index 305 becomes 125. A segment without indices
                // skips the loop.
                const auto from = m_indices.begin() + segment.indexFirst;
                segment.indexFirst = static_cast<GLint>(packedIndices.size());
                for (auto index = from; index != from + segment.indexCount; ++index)
                    packedIndices.push_back(static_cast<GLuint>(static_cast<GLint>(*index) + shift));
            }
    m_vertices.swap(packed);
    m_indices.swap(packedIndices);
    m_indicesChanged = true;
    m_listVertices = m_vertices.size();
    m_listsChanged = true;
    m_deadVertices = 0;
}

// Only an instanced list passes its name on, which lets DrawSegment merge repeated calls of it;
// other lists have their items drawn one by one, in the order recorded.
void Context::Run(GLuint name, const List& list)
{
    if (list.instanced()) {
        DrawSegment(name, list.items.front().segment);
    } else {
        for (const Item& item : list.items) {
            if (item.isGlyph)
                DrawGlyph(item.glyph);
            else
                DrawSegment(0, item.segment);
        }
    }
    // Set only after the drawing: vertices recorded ahead of the list's first colour or normal
    // must see what was current before the list ran.
    if (list.colourAfter)
        m_colour = *list.colourAfter;
    if (list.normalAfter)
        m_normal = *list.normalAfter;
}

void Context::CallList(GLuint name)
{
    const auto it = m_lists.find(name);
    // An unknown name, or a call nested too deep, does nothing and raises no error. The depth
    // limit is also what ends a list that would call itself.
    if (it == m_lists.end() || m_callDepth >= kCallDepth)
        return;
    ++m_callDepth;
    Run(name, it->second);
    --m_callDepth;
}

// --- bitmaps -----------------------------------------------------------------------------

void Context::RasterPos(GLfloat x, GLfloat y, GLfloat z)
{
    const auto eye = m_modelView.back().Apply(x, y, z, 1.0f);
    const auto clip = m_projection.back().Apply(eye[0], eye[1], eye[2], eye[3]);
    const float w = clip[3];
    // A position outside the view volume makes the raster position invalid: nothing is
    // drawn from it until the next one.
    m_rasterValid = w > 0.0f && std::fabs(clip[0]) <= w && std::fabs(clip[1]) <= w &&
                    std::fabs(clip[2]) <= w;
    if (!m_rasterValid)
        return;
    // From clip space to window pixels: with x / w = 0.5 and a viewport at 0 and 800 wide, this is
    // 1.5 * 0.5 * 800 = 600.
    m_rasterX = (clip[0] / w + 1.0f) * 0.5f * static_cast<float>(m_viewport[2]) + static_cast<float>(m_viewport[0]);
    m_rasterY = (clip[1] / w + 1.0f) * 0.5f * static_cast<float>(m_viewport[3]) + static_cast<float>(m_viewport[1]);
    m_rasterZ = (clip[2] / w + 1.0f) * 0.5f;
    // Glyphs take the colour current at this moment; a later colour counts only from the next
    // raster position.
    m_rasterColour = m_colour;
}

void Context::Bitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove,
                     GLfloat ymove, const GLubyte* bitmap)
{
    if (width < 0 || height < 0) {
        RecordError(GL_INVALID_VALUE);
        return;
    }
    Glyph glyph{-1, width, height, xorig, yorig, xmove, ymove};
    // A bitmap drawn outside a list is transient: its place in the atlas is given up after the
    // next Flush. One in a list stays until the list is freed.
    if (width > 0 && height > 0 && bitmap)
        glyph.entry = AddToAtlas(width, height, bitmap, !Recording());
    if (Recording()) {
        Item item;
        item.isGlyph = true;
        item.glyph = glyph;
        m_recording.items.push_back(item);
    }
    if (Executing())
        DrawGlyph(glyph);
}

int Context::AddToAtlas(GLsizei width, GLsizei height, const GLubyte* bitmap, bool transient)
{
    if (m_atlas.Wasteful()) {
        // The frame's glyphs are drawn from where they are now, before they move.
        Flush();
        // Repacking gives entries new numbers, and the result maps old to new. Finished lists and
        // the one being recorded both hold such numbers, so both are renamed before the new bitmap
        // is added.
        const std::vector<int> renamed = m_atlas.Repack();
        const auto rename = [&](List& list) {
            for (Item& item : list.items)
                if (item.isGlyph && item.glyph.entry >= 0)
                    item.glyph.entry = renamed[static_cast<std::size_t>(item.glyph.entry)];
        };
        for (auto& [name, list] : m_lists)
            rename(list);
        rename(m_recording);
    }
    return m_atlas.Add(width, height, bitmap, transient);
}

// --- sending -----------------------------------------------------------------------------

bool Context::Ready()
{
    // Building is tried once. A failure is remembered as a program of 0, and later calls return
    // false at once.
    if (m_made)
        return m_program.program != 0;
    m_made = true;
    m_program = BuildProgram();
    if (m_program.program == 0)
        return false;
    // The one program, vertex array, buffer and two textures stay bound for good: nothing
    // else draws in this context.
    glUseProgram(m_program.program);
    glGenVertexArrays(1, &m_array);
    glBindVertexArray(m_array);
    glGenBuffers(1, &m_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    // The index buffer is bound after the vertex array because that binding is part of the vertex
    // array's state. The attributes below likewise take the array buffer bound at the time.
    glGenBuffers(1, &m_indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    const auto attribute = [&](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
    };
    attribute(kPositionAttribute, 3, offsetof(Vertex, position));
    attribute(kNormalAttribute, 3, offsetof(Vertex, normal));
    attribute(kColourAttribute, 4, offsetof(Vertex, colour));
    attribute(kAuxAttribute, 3, offsetof(Vertex, aux));
    attribute(kFlagsAttribute, 1, offsetof(Vertex, flags));

    const auto texture = [&](GLint unit, GLuint& name, GLenum format, GLenum pixelFormat,
                             GLenum type, GLsizei width) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        // Nearest filtering, because the texels are read as exact values, and float textures
        // cannot be filtered in WebGL 2 without an extension.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, format, width, 1, 0, pixelFormat, type, nullptr);
    };
    texture(kAtlasUnit, m_atlasTexture, GL_R8, GL_RED, GL_UNSIGNED_BYTE, GlyphAtlas::kWidth);
    // Made last, so that its unit stays the active one: Upload sends the matrices without choosing
    // a unit.
    texture(kMatrixUnit, m_matrixTexture, GL_RGBA32F, GL_RGBA, GL_FLOAT, kInstancesPerRow * kInstanceTexels);
    m_instanceRows = 1;
    glUniform1i(m_program.matrices, kMatrixUnit);
    glUniform1i(m_program.atlas, kAtlasUnit);
    // The atlas has one byte per texel, and its rows follow each other without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    return true;
}

void Context::Upload()
{
    const std::size_t total = m_vertices.size();
    // Growing at least doubles the buffer: at 4096, a need of 5000 gives 8192 and a need of 10000
    // gives 10000.
    if (total > m_bufferCapacity) {
        m_bufferCapacity = std::max({total, 2 * m_bufferCapacity, std::size_t{4096}});
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_bufferCapacity * sizeof(Vertex)),
                     nullptr, GL_DYNAMIC_DRAW);
        // New storage starts without the old contents, so the lists' vertices have to be sent
        // again too.
        m_listsChanged = true;
    }
    // Usually the lists are already in the buffer and only the frame's vertices behind them are
    // sent.
    const std::size_t from = m_listsChanged ? 0 : m_listVertices;
    if (total > from)
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(from * sizeof(Vertex)),
                        static_cast<GLsizeiptr>((total - from) * sizeof(Vertex)), m_vertices.data() + from);
    m_listsChanged = false;
    if (m_indicesChanged) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_indices.size() * sizeof(GLuint)),
                     m_indices.data(), GL_STATIC_DRAW);
        m_indicesChanged = false;
    }

    if (!m_instances.empty()) {
        const auto count = static_cast<int>(m_instances.size());
        const int rows = (count + kInstancesPerRow - 1) / kInstancesPerRow;
        // The upload reads whole rows, so the vector is filled up to a full one. If a row held 4
        // instances, 5 of them would take 2 rows and be filled up to 8.
        m_instances.resize(static_cast<std::size_t>(rows) * kInstancesPerRow);
        const int rowTexels = kInstancesPerRow * kInstanceTexels;
        if (rows > m_instanceRows) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, rowTexels, rows, 0, GL_RGBA, GL_FLOAT,
                         m_instances.data());
            m_instanceRows = rows;
        } else {
            // A single row is sent only as far as it is used, which keeps small frames cheap.
            const int width = rows == 1 ? count * kInstanceTexels : rowTexels;
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, rows, GL_RGBA, GL_FLOAT, m_instances.data());
        }
    }

    if (m_atlas.TakeChanged()) {
        glActiveTexture(GL_TEXTURE0 + kAtlasUnit);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::kWidth, m_atlas.Rows(), 0, GL_RED,
                     GL_UNSIGNED_BYTE, m_atlas.Texels());
        // The matrix unit is made active again for the next Upload.
        glActiveTexture(GL_TEXTURE0 + kMatrixUnit);
    }
}

void Context::Apply(const Uniforms& u)
{
    const Program& p = m_program;
    // Before the first set has been sent there is nothing to compare with, so all uniforms go out;
    // s then refers to u only to be a valid reference.
    const bool all = !m_sent;
    const Uniforms& s = m_sent ? *m_sent : u;
    if (all || u.projection.m != s.projection.m)
        glUniformMatrix4fv(p.projection, 1, GL_FALSE, u.projection.m.data());
    if (all || u.viewport != s.viewport)
        glUniform2fv(p.viewport, 1, u.viewport.data());
    if (all || u.lineWidth != s.lineWidth)
        glUniform1f(p.lineWidth, u.lineWidth);
    if (all || u.lighting != s.lighting)
        glUniform1i(p.lighting, u.lighting);
    if (all || u.light0 != s.light0)
        glUniform1i(p.light0, u.light0);
    if (all || u.colourMaterial != s.colourMaterial)
        glUniform1i(p.colourMaterial, u.colourMaterial);
    if (all || u.lightAmbient != s.lightAmbient)
        glUniform4fv(p.lightAmbient, 1, u.lightAmbient.data());
    if (all || u.lightDiffuse != s.lightDiffuse)
        glUniform4fv(p.lightDiffuse, 1, u.lightDiffuse.data());
    if (all || u.lightPosition != s.lightPosition)
        glUniform4fv(p.lightPosition, 1, u.lightPosition.data());
    if (all || u.colour != s.colour)
        glUniform4fv(p.colour, 1, u.colour.data());
    if (all || u.normal != s.normal)
        glUniform3fv(p.normal, 1, u.normal.data());
    // Kept from one Flush to the next, as the uniforms stay in the program. UniformsFor also
    // starts a new frame's first set from it.
    m_sent = u;
}

void Context::Replay(const Command& c)
{
    switch (c.kind) {
    case Command::Kind::Draw:
        // Glyph draws have no uniform set and leave the uniforms and the base as the last other
        // draw set them.
        if (c.uniforms >= 0) {
            Apply(m_uniforms[static_cast<std::size_t>(c.uniforms)]);
            if (c.base != m_sentBase) {
                glUniform1i(m_program.base, c.base);
                m_sentBase = c.base;
            }
        }
        if (c.indexed) {
            // WebGL wants the offset in bytes: a first index of 30 becomes 120.
            const auto* offset = reinterpret_cast<const void*>(c.first * sizeof(GLuint));
            if (c.instances == 1)
                glDrawElements(c.mode, c.count, GL_UNSIGNED_INT, offset);
            else
                glDrawElementsInstanced(c.mode, c.count, GL_UNSIGNED_INT, offset, c.instances);
        } else if (c.instances == 1) {
            glDrawArrays(c.mode, c.first, c.count);
        } else {
            glDrawArraysInstanced(c.mode, c.first, c.count, c.instances);
        }
        break;
    case Command::Kind::Clear: glClear(c.name); break;
    case Command::Kind::Capability:
        if (c.on)
            glEnable(c.name);
        else
            glDisable(c.name);
        break;
    case Command::Kind::BlendFunc: glBlendFunc(c.name, c.value); break;
    case Command::Kind::ClearColour: glClearColor(c.values[0], c.values[1], c.values[2], c.values[3]); break;
    case Command::Kind::ClearDepth: glClearDepthf(c.values[0]); break;
    case Command::Kind::Viewport:
        glViewport(static_cast<GLint>(c.values[0]), static_cast<GLint>(c.values[1]),
                   static_cast<GLsizei>(c.values[2]), static_cast<GLsizei>(c.values[3]));
        break;
    }
}

// Sends what has been recorded and empties the frame's vectors. EndList and AddToAtlas call it
// before they move things that recorded draws refer to.
void Context::Flush()
{
    if (!m_commands.empty()) {
        if (Ready()) {
            // A frame still being drawn when the next is sent: the page waits for it here,
            // so that frames which take the GPU longer than the clock's period do not queue
            // up behind each other and hold the page later for all of them at once. The
            // browser's finish only flushes; reading a pixel is what truly waits.
            if (m_frameDone) {
                GLint status = GL_SIGNALED;
                glGetSynciv(m_frameDone, GL_SYNC_STATUS, 1, nullptr, &status);
                if (status != GL_SIGNALED) {
                    unsigned char pixel[4];
                    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
                }
                glDeleteSync(m_frameDone);
            }
            // The whole upload comes before any replay, since the draws read its buffers and
            // textures.
            Upload();
            for (const Command& command : m_commands)
                Replay(command);
            // Marks the end of what was just sent; the next Flush with commands asks for its
            // status and deletes it, so one fence at most is held.
            m_frameDone = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        } else {
            RecordError(GL_INVALID_OPERATION);  // nothing can be drawn without the program
        }
    }
    // Done even when nothing could be drawn, so that commands do not pile up without a program.
    m_commands.clear();
    m_instances.clear();
    m_uniforms.clear();
    // Cuts off the frame's vertices and keeps the lists', whose places therefore stay valid.
    m_vertices.resize(m_listVertices);
    // Only now, because the draws replayed above still needed these glyphs in the atlas.
    m_atlas.KillTransient();
}

}  // namespace platform::web::gl
