// The draw cycle and the default scene, on real Mesa through a headless window.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/headless/HeadlessWindow.h"
#include "platform/headless/RecordingMessageBoxes.h"
#include "tests/glview/ProbeViewTest.h"

using namespace platform;
using namespace platform::headless;

namespace {

// The error tests read `boxes`, which this class inherits from its base fixture.
class GLViewDraw : public ProbeViewTest {};

// Where gluPerspective(40, aspect, 0.1, 10) followed by a shift of 4 units along -z puts a
// point, in window pixels (y from the bottom).
struct ScreenPoint {
    double x, y;
};
// The projection scales y by f, about 2.747, and x by f / aspect; dividing by w gives -1..1, which
// is then spread over the window. For x = 0.3, y = z = 0 at 200x200, x is (2.747 * 0.3 / 4 + 1) /
// 2 * 200, about 120.6, and y is 100. At 320x200 x becomes about 180.6, again 20.6 pixels right of
// the centre.
ScreenPoint Project(double x, double y, double z, int width, int height)
{
    const double f = 1.0 / std::tan(20.0 * M_PI / 180.0);
    const double aspect = double(width) / height;
    const double w = 4.0 - z;  // distance in front of the eye
    return {(f / aspect * x / w + 1.0) / 2.0 * width, (f * y / w + 1.0) / 2.0 * height};
}

// The match is exact, so a blended or smoothed pixel does not count as the axis colour.
bool IsColour(const Pixel& p, int r, int g, int b)
{
    return p.r == r && p.g == g && p.b == b;
}

// A one-pixel line may land on either side of the exact projection.
bool ColourNear(const Frame& frame, ScreenPoint at, int r, int g, int b)
{
    // Searches the 3x3 block around the pixel that holds the point: (120.6, 100) covers columns
    // 119 to 121 and rows 99 to 101.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (IsColour(frame.at(int(std::floor(at.x)) + dx, int(std::floor(at.y)) + dy), r, g, b))
                return true;
    return false;
}

TEST_F(GLViewDraw, DefaultSceneDrawsTheAxesWhereTheProjectionPutsThem)
{
    // Both sizes have the same height, so the axes keep their length in pixels and just the centre
    // column moves. A projection that ignored the aspect would put x = 0.3 about 33 pixels from
    // the centre at 320 wide, instead of 20.6.
    for (const auto& [width, height] : {std::pair{200, 200}, std::pair{320, 200}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        ProbeView view;
        HeadlessWindow window(view, width, height);
        ASSERT_TRUE(window.create());
        window.redrawNow();
        const Frame frame = window.readPixels();
        // With the variable set, each frame is also written out for viewing. The file name holds
        // the width alone, so two sizes of equal width would overwrite each other.
        if (const char* dir = std::getenv("ZARVEX_FRAME_DIR"))
            frame.writePpm(std::string(dir) + "/axes-" + std::to_string(width) + ".ppm");
        // The pixel positions below are worked out from the requested size, so they mean nothing
        // if the frame came back with another one.
        ASSERT_EQ(frame.width, width);
        ASSERT_EQ(frame.height, height);

        for (double t : {0.3, 0.6, 0.85}) {
            EXPECT_TRUE(ColourNear(frame, Project(t, 0, 0, width, height), 255, 0, 0)) << "red at x=" << t;
            EXPECT_TRUE(ColourNear(frame, Project(0, t, 0, width, height), 0, 255, 0)) << "green at y=" << t;
        }
        // The blue axis points at the eye: it is seen end-on, and only its arrowhead strokes
        // show, in front of the green axis where they cross it.
        EXPECT_TRUE(ColourNear(frame, Project(0, 0.05, 0.95, width, height), 0, 0, 255));
        // At z = 0.95 the eye is 3.05 away, which puts the two points about 4.5 pixels above and
        // below the centre at a height of 200. The lower one has no green axis behind it.
        EXPECT_TRUE(ColourNear(frame, Project(0, -0.05, 0.95, width, height), 0, 0, 255));
        // This point projects about 3.4 pixels above the axis row, beyond the one-pixel tolerance,
        // so the red axis line itself cannot satisfy the check.
        EXPECT_TRUE(ColourNear(frame, Project(0.95, 0.05, 0, width, height), 255, 0, 0)) << "arrowhead";
        // Nothing where no axis goes: the negative half-axes and the corners stay clear.
        const auto lit = [](const Pixel& p) { return p.r || p.g || p.b; };
        // At 200x200 this is column 65 of the middle row, where the red axis would show if it ran
        // through the origin to the negative side.
        EXPECT_FALSE(lit(frame.at(int(Project(-0.5, 0, 0, width, height).x), height / 2)));
        EXPECT_FALSE(lit(frame.at(width / 2, int(Project(0, -0.5, 0, width, height).y))));
        // The box is empty for a wholly black frame, so it is asserted before its edges are read.
        const auto box = frame.bounds(lit);
        ASSERT_TRUE(box);
        const ScreenPoint xTip = Project(1, 0, 0, width, height);
        const ScreenPoint yTip = Project(0, 1, 0, width, height);
        // The box edges catch stray drawing that the point checks would miss. At 200x200 both tips
        // project to about 168.7.
        EXPECT_NEAR(box->right, xTip.x, 1.5);
        EXPECT_NEAR(box->top, yTip.y, 1.5);
        EXPECT_NEAR(box->left, Project(-0.1, 0.9, 0, width, height).x, 1.5);  // green arrowhead
    }
}

TEST_F(GLViewDraw, ResizeSetsTheAspectBeforeTheHookAndAsksForAPaint)
{
    ProbeView view;
    HeadlessWindow window(view, 100, 100);
    ASSERT_TRUE(window.create());
    // Uses up the paint left over from creation; otherwise the pending paint checked at the end
    // might not come from the resize.
    window.processPaint();
    view.calls.clear();

    window.resize(800, 600);
    // Exact equality holds because 800 / 600 and 4.0 / 3.0 are the same quotient and so round to
    // the same double.
    EXPECT_EQ(view.aspect(), 4.0 / 3.0);
    ASSERT_EQ(view.count("ResizeGL"), 1);
    const auto& call = view.calls.back();
    EXPECT_EQ(call.cx, 800);
    EXPECT_EQ(call.cy, 600);
    // This is the aspect as recorded with the hook call. The check above, made after the resize,
    // could not tell whether it was set before or after the hook.
    EXPECT_EQ(call.aspect, 4.0 / 3.0);
    EXPECT_TRUE(call.contextCurrent);
    EXPECT_EQ(call.matrixModeAfter, GL_MODELVIEW);
    EXPECT_TRUE(window.paintPending());
}

TEST_F(GLViewDraw, ZeroWidthOrHeightChangesNothing)
{
    ProbeView view;
    HeadlessWindow window(view, 0, 0);
    ASSERT_TRUE(window.create());
    // The zero-size first placement: the aspect is still the initial one.
    EXPECT_EQ(view.aspect(), 1.0);
    EXPECT_EQ(view.count("ResizeGL"), 0);

    // An aspect of 2 differs from the initial 1, so the loop can tell an aspect that was kept from
    // one that was reset.
    window.resize(300, 150);
    // Painting here clears the pending flag, which the loop then expects to stay false.
    window.processPaint();
    const int invalidations = window.invalidateCount();
    view.calls.clear();
    // Zero width, zero height and both. The non-zero values repeat the current size, so the zero
    // is the sole change.
    for (const auto& [w, h] : {std::pair{0, 150}, std::pair{300, 0}, std::pair{0, 0}}) {
        window.resize(w, h);
        EXPECT_EQ(view.aspect(), 2.0);
        EXPECT_EQ(view.count("ResizeGL"), 0);
        EXPECT_EQ(window.invalidateCount(), invalidations);
        EXPECT_FALSE(window.paintPending());
    }
}

TEST_F(GLViewDraw, ResizeLeavesTheModelViewMatrixAndPutsTheEyeShiftInTheProjection)
{
    ProbeView view;
    GLdouble modelView[16] = {}, projection[16] = {}, expected[16] = {};
    // Runs inside the paint, where the context is current. The view's matrices are read first, and
    // the expected projection is then built by GL itself on a pushed matrix, so both sides go
    // through the same arithmetic and the view's own projection is restored.
    view.render = [&](ProbeView&) {
        glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        // The aspect of 2.0 is that of the 400x200 window below.
        gluPerspective(40.0, 2.0, 0.1, 10.0);
        glTranslated(0.0, 0.0, -4.0);
        glGetDoublev(GL_PROJECTION_MATRIX, expected);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    };
    // A model-view matrix of the view's own must survive the resize.
    view.setup = [](ProbeView&) { glTranslatef(0.25f, 0.0f, 0.0f); };
    HeadlessWindow window(view, 400, 200);
    ASSERT_TRUE(window.create());
    window.redrawNow();
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(projection[i], expected[i], 1e-6) << i;
        // GL stores matrices by column, so element 12 is the x translation and 0, 5, 10 and 15 are
        // the diagonal. An eye shift put in the wrong matrix would show up as -4 in element 14.
        EXPECT_EQ(modelView[i], i == 12 ? 0.25 : (i % 5 == 0 ? 1.0 : 0.0)) << i;
    }
}

TEST_F(GLViewDraw, HooksRunInOrderWithTheContextCurrentOnlyInside)
{
    ProbeView view;
    HeadlessWindow window(view, 64, 48);
    ASSERT_TRUE(window.create());
    window.processPaint();
    // Creation accounts for the first three calls and the paint for the fourth. The size is
    // asserted because the calls are indexed below.
    ASSERT_EQ(view.calls.size(), 4u);
    EXPECT_EQ(view.calls[0].hook, "SelectVideoMode");
    EXPECT_FALSE(view.calls[0].contextCurrent);
    EXPECT_EQ(view.calls[1].hook, "SetupGL");
    EXPECT_EQ(view.calls[2].hook, "ResizeGL");
    EXPECT_EQ(view.calls[3].hook, "RenderGL");
    // Starts at 1 because SelectVideoMode runs before there is a context.
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_TRUE(view.calls[i].contextCurrent) << view.calls[i].hook;
        EXPECT_EQ(view.calls[i].matrixModeAfter, GL_MODELVIEW) << view.calls[i].hook;
    }
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
    EXPECT_EQ(window.dcLog().swaps, 1);
    EXPECT_EQ(view.glError(), 0u);
    EXPECT_FALSE(ProbeView::DrawGuard());
}

TEST_F(GLViewDraw, SingleBufferedFormatStillSwapsEveryFrame)
{
    ProbeView view;
    view.doubleBuffer = 0;
    HeadlessWindow window(view, 64, 64);
    ASSERT_TRUE(window.create());
    // The request and the format actually set are checked separately, since the chooser may return
    // a format that differs from the request.
    EXPECT_FALSE(window.dcLog().lastChooseRequest.flags & PFD_DOUBLEBUFFER);
    PixelFormatDescriptor chosen;
    auto dc = window.getDC();
    ASSERT_NE(dc->describePixelFormat(dc->getPixelFormat(), kPixelFormatDescriptorSize, &chosen), 0);
    EXPECT_FALSE(chosen.flags & PFD_DOUBLEBUFFER);

    for (int i = 0; i < 3; ++i)
        window.redrawNow();
    EXPECT_EQ(window.dcLog().swaps, 3);
    EXPECT_EQ(view.count("RenderGL"), 3);
    // And the frame is there all the same.
    const Frame frame = window.readPixels();
    // The red axis is about 22 pixels long at this size, so more than 10 leaves room for the
    // arrowheads of other axes covering part of it.
    EXPECT_GT(frame.count([](const Pixel& p) { return p.r == 255 && !p.g && !p.b; }), 10);
}

TEST_F(GLViewDraw, GlErrorIsReportedOnceAndStopsEveryViewForGood)
{
    ProbeView bystander;
    HeadlessWindow bystanderWindow(bystander, 64, 64);
    ASSERT_TRUE(bystanderWindow.create());
    // Draws once before the fault, which shows that the later silence of this view is due to the
    // error in the other one.
    bystanderWindow.redrawNow();
    ASSERT_EQ(bystander.count("RenderGL"), 1);

    ProbeView faulty;
    faulty.render = [](ProbeView&) { glEnable(0x7FFF); };  // no such capability
    HeadlessWindow faultyWindow(faulty, 64, 64);
    ASSERT_TRUE(faultyWindow.create());

    // While the box is "open", its message loop paints both windows again.
    int rendersDuringBox = -1;
    boxes.whileOpen([&](const RecordingMessageBoxes::Box&) {
        const int before = faulty.count("RenderGL") + bystander.count("RenderGL");
        // The two windows are painted by different routes, one at once and one through a pending
        // paint, and neither may reach its hook.
        faultyWindow.redrawNow();
        bystanderWindow.invalidate(true);
        bystanderWindow.processPaint();
        rendersDuringBox = faulty.count("RenderGL") + bystander.count("RenderGL") - before;
    });
    faultyWindow.redrawNow();

    ASSERT_EQ(boxes.boxes().size(), 1u);
    const std::string glu = reinterpret_cast<const char*>(gluErrorString(GL_INVALID_ENUM));
    // Pins the text that GLU supplies, so the comparison with the box below does not rest on an
    // unknown string.
    EXPECT_EQ(glu, "invalid enumerant");
    EXPECT_EQ(boxes.boxes()[0].text, "GLView:\n\tAn OpenGL error occurred: " + glu + "\n");
    EXPECT_EQ(boxes.boxes()[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(faulty.glError(), static_cast<std::uint32_t>(GL_INVALID_ENUM));
    EXPECT_EQ(rendersDuringBox, 0);
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);  // released once the box closed

    const int faultyRenders = faulty.count("RenderGL");
    const int bystanderRenders = bystander.count("RenderGL");
    const int swaps = faultyWindow.dcLog().swaps + bystanderWindow.dcLog().swaps;
    for (int i = 0; i < 3; ++i) {
        faultyWindow.redrawNow();
        bystanderWindow.redrawNow();
        // Each width differs from the last, so all three are real size changes. With the resize at
        // creation they make the four ResizeGL calls expected below.
        faultyWindow.resize(80 + i, 64);  // resizes still reach the hook; only drawing stops
    }
    EXPECT_EQ(faulty.count("RenderGL"), faultyRenders);
    EXPECT_EQ(bystander.count("RenderGL"), bystanderRenders);
    EXPECT_EQ(faultyWindow.dcLog().swaps + bystanderWindow.dcLog().swaps, swaps);
    EXPECT_EQ(faulty.count("ResizeGL"), 4);
    EXPECT_EQ(boxes.boxes().size(), 1u);
    // The guard is shared by all views and stays set after a GL error, whereas a normal paint or a
    // throwing hook leaves it clear.
    EXPECT_TRUE(ProbeView::DrawGuard());
}

TEST_F(GLViewDraw, HookThatThrowsLeavesDrawingPossible)
{
    ProbeView view;
    bool fail = true;
    // The flag is captured by reference, so clearing it later repairs the same hook.
    view.render = [&](ProbeView&) {
        if (fail)
            throw std::runtime_error("scene not ready");
    };
    HeadlessWindow window(view, 32, 32);
    ASSERT_TRUE(window.create());
    EXPECT_THROW(window.redrawNow(), std::runtime_error);
    // The exception must not skip the clean-up: a guard left set would stop drawing in every view,
    // and a context left current would leak out of the paint.
    EXPECT_FALSE(ProbeView::DrawGuard());
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
    fail = false;
    window.redrawNow();
    // The count is 1 after two paints because the call that threw is not recorded; the swap count
    // likewise shows that the failed frame was not presented.
    EXPECT_EQ(view.count("RenderGL"), 1);
    EXPECT_EQ(window.dcLog().swaps, 1);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(GLViewDraw, EraseReportsTheBackgroundErasedAndEveryHitTestGetsTheSizeAllCursor)
{
    ProbeView view;
    EXPECT_EQ(view.cursor(), Cursor::SizeAll);
    HeadlessWindow window(view, 32, 32);
    ASSERT_TRUE(window.create());
    EXPECT_TRUE(view.OnEraseBkgnd());
    int sets = window.cursorSets();
    // Client area, caption, borders, nowhere, and codes no one has defined.
    for (unsigned hitTest : {1u, 2u, 10u, 17u, 0u, 0xFFFEu, 12345u}) {
        for (unsigned message : {0x200u, 0x201u, 0u}) {
            EXPECT_TRUE(window.setCursorMessage(hitTest, message));
            EXPECT_EQ(window.cursor(), Cursor::SizeAll);
            // The cursor is set again for each message even though it has not changed, which makes
            // 21 sets over the two loops.
            EXPECT_EQ(window.cursorSets(), ++sets);
        }
    }
}

}  // namespace
