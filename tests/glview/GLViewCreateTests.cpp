// Construction, the window class, the pixel-format request and every way creation can fail.
#include <EGL/egl.h>
#include <gtest/gtest.h>

#include <optional>

#include "platform/headless/HeadlessWindow.h"
#include "platform/headless/RecordingMessageBoxes.h"
#include "platform/headless/ViewHarness.h"
#include "tests/glview/ProbeViewTest.h"

using namespace platform;
using namespace platform::headless;

namespace {

class GLViewCreate : public ProbeViewTest {};

TEST_F(GLViewCreate, ConstructionMakesNoWindowAndNoGLObject)
{
    ProbeView view;
    EXPECT_EQ(view.aspect(), 1.0);
    // The number of glyphs is fixed from the start, while the font base stays 0 until a font is
    // made.
    EXPECT_EQ(view.glyphCount(), 128);
    EXPECT_EQ(view.fontBase(), 0u);
    EXPECT_EQ(view.glError(), 0u);
    EXPECT_EQ(view.palette(), nullptr);
    EXPECT_FALSE(view.hasDC());
    EXPECT_EQ(view.context(), nullptr);
    EXPECT_EQ(view.cursor(), Cursor::SizeAll);
    EXPECT_EQ(view.GetWindow(), nullptr);
    // No hook has run either: construction alone reaches none of the view's GL code.
    EXPECT_TRUE(view.calls.empty());
}

// These two need a process in which no GL view was made yet, as ctest gives each test.
TEST_F(GLViewCreate, TwoViewsRegisterTheGlClassOnceFromTheRequestedClass)
{
    // With a null second argument this only asks whether the class exists. A registered class
    // lasts as long as the process, so a view made by an earlier test would spoil the check.
    if (GetClassInfo(CGLView::kWindowClassName, nullptr))
        GTEST_SKIP() << "needs a fresh process (run through ctest)";
    WindowClass standard;
    // The GL class is expected to take over the style of this standard class and add its own bits,
    // so the comparison below starts from what is registered here.
    ASSERT_TRUE(GetClassInfo(kStandardViewClass, &standard));

    ProbeView first, second;
    HeadlessWindow firstWindow(first, 40, 40), secondWindow(second, 40, 40);
    ASSERT_TRUE(firstWindow.create());
    WindowClass glClass;
    ASSERT_TRUE(GetClassInfo(CGLView::kWindowClassName, &glClass));
    EXPECT_EQ(glClass.name, "GL_WINDOW_CLASS");
    EXPECT_EQ(glClass.style, standard.style | CS_OWNDC | CS_HREDRAW | CS_VREDRAW);
    EXPECT_FALSE(glClass.backgroundBrush);

    // A second registration would fail and throw: the second view must find the class.
    EXPECT_NO_THROW(EXPECT_TRUE(secondWindow.create()));
    for (const HeadlessWindow* w : {&firstWindow, &secondWindow}) {
        EXPECT_EQ(w->createStruct().className, "GL_WINDOW_CLASS");
        EXPECT_EQ(w->createStruct().style & (WS_CLIPSIBLINGS | WS_CLIPCHILDREN),
                  WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
        EXPECT_EQ(w->createStruct().style & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);
    }
    // The name is still taken, so the one registration made by the first view remains in force.
    EXPECT_FALSE(RegisterClass(glClass));
}

TEST_F(GLViewCreate, UnreadableRequestedClassThrowsTheResourceException)
{
    if (GetClassInfo(CGLView::kWindowClassName, nullptr))
        GTEST_SKIP() << "needs a fresh process (run through ctest)";
    struct NamedClassView : ProbeView {
        // Changes the requested class before the base method runs, so that the base method looks
        // up a class that does not exist.
        bool PreCreateWindow(CreateStruct& cs) override
        {
            cs.className = "NoSuchClass";
            return ProbeView::PreCreateWindow(cs);
        }
    } view;
    HeadlessWindow window(view, 40, 40);
    EXPECT_THROW(window.create(), ResourceException);
    EXPECT_FALSE(window.created());
    // The failure came before any registration, so a later view could still register the class
    // properly.
    EXPECT_FALSE(GetClassInfo(CGLView::kWindowClassName, nullptr));
    EXPECT_EQ(view.GetWindow(), nullptr);
}

// Each view starts from the shared template and changes only its own request. The first case is
// repeated at the end to show that the modes in between left no trace.
TEST_F(GLViewCreate, VideoModesBecomeTheRequestEachFromTheUnchangedTemplate)
{
    struct Case {
        int colour, depth, buffer;
        std::uint8_t pixelType, colorBits, depthBits;
        bool doubleBuffered;
    };
    // Modes outside the known ones keep the template's values: 7/5 and -1/-1 both ask for 24
    // colour and 16 depth bits. Any buffer value but 0, such as 7, means double buffering. Colour
    // mode 1 with depth mode 1 gives 16 and 32 bits.
    const Case cases[] = {
        {2, 0, 1, PFD_TYPE_RGBA, 24, 16, true},  // the defaults
        {0, 0, 1, PFD_TYPE_COLORINDEX, 8, 16, true},
        {1, 1, 1, PFD_TYPE_RGBA, 16, 32, true},
        {3, 0, 0, PFD_TYPE_RGBA, 32, 16, false},
        {7, 5, 1, PFD_TYPE_RGBA, 24, 16, true},
        {-1, -1, 0, PFD_TYPE_RGBA, 24, 16, false},
        {0, 1, 7, PFD_TYPE_COLORINDEX, 8, 32, true},
        {2, 0, 1, PFD_TYPE_RGBA, 24, 16, true},  // again, after all the others
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.colour << "/" << c.depth << "/" << c.buffer);
        ProbeView view;
        view.colourMode = c.colour;
        view.depthMode = c.depth;
        view.doubleBuffer = c.buffer;
        HeadlessWindow window(view, 16, 16);
        ASSERT_TRUE(window.create());
        // One request for each window; otherwise the log's last request might not be the only one.
        ASSERT_EQ(window.dcLog().chooseCalls, 1);

        PixelFormatDescriptor expected;  // every other field 0, as the template has them
        // 40 bytes is the size of the Windows PIXELFORMATDESCRIPTOR.
        expected.size = 40;
        expected.version = 1;
        expected.flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL |
                         (c.doubleBuffered ? PFD_DOUBLEBUFFER : 0u);
        expected.pixelType = c.pixelType;
        expected.colorBits = c.colorBits;
        expected.depthBits = c.depthBits;
        EXPECT_EQ(window.dcLog().lastChooseRequest, expected);
        // Every format here is RGBA: even the colour-index request gets a working context.
        EXPECT_NE(view.context(), nullptr);
        EXPECT_EQ(view.count("SetupGL"), 1);
    }
    PixelFormatDescriptor tmpl;
    tmpl.flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    tmpl.colorBits = 24;
    tmpl.depthBits = 16;
    // The template itself is compared after all the cases, so a request written into it by mistake
    // would show here.
    EXPECT_EQ(ProbeView::Template(), tmpl);
}

// The window must come into being whatever fails, only without a context. Failures at choosing or
// setting the format differ in whether a message appears and whether SetupGL still runs, while
// later resizes and paints behave the same in all cases.
TEST_F(GLViewCreate, PixelFormatFailuresReportAndLeaveAWindowWithoutContext)
{
    struct Case {
        const char* name;
        FailurePlan plan;
        // The text of the one message box expected; no value means the failure is silent.
        std::optional<std::string> message;
        bool setupRuns;
    };
    // Builds a plan with everything working and lets the given function switch on the failures, so
    // each case can be written in one expression.
    const auto plan = [](auto edit) {
        FailurePlan p;
        edit(p);
        return p;
    };
    const Case cases[] = {
        {"choose fails", plan([](FailurePlan& p) { p.failChoose = true; }),
         "ChoosePixelFormat failed", false},
        {"set and describe fail",
         plan([](FailurePlan& p) { p.failSet = p.failDescribe = true; }),
         "SetPixelFormat failed (no OpenGL compatible video mode)", false},
        // Format 1 can be described: creation goes on as though the format were set, but
        // no context can be made on a window without a format.
        {"set fails", plan([](FailurePlan& p) { p.failSet = true; }), std::nullopt, true},
        {"no context", plan([](FailurePlan& p) { p.failCreateContext = true; }), std::nullopt,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A recorder for each case, so its count starts at zero.
        RecordingMessageBoxes caseBoxes;
        ProbeView view;
        {
            HeadlessWindow window(view, 120, 90, c.plan);
            ASSERT_TRUE(window.create());  // the window exists all the same
            ASSERT_EQ(caseBoxes.boxes().size(), c.message ? 1u : 0u);
            if (c.message) {
                EXPECT_EQ(caseBoxes.boxes()[0].text, *c.message);
                EXPECT_EQ(caseBoxes.boxes()[0].icon, MessageIcon::None);
            }
            EXPECT_EQ(view.count("SetupGL"), c.setupRuns ? 1 : 0);
            EXPECT_EQ(view.context(), nullptr);
            // The device context is obtained before the format is chosen and is kept even though
            // no OpenGL context follows.
            EXPECT_TRUE(view.hasDC());
            EXPECT_EQ(view.palette(), nullptr);
            EXPECT_EQ(window.dcLog().realizations, 0);

            // Resizes and paints still reach the hooks, with nothing current, and draw nothing.
            window.resize(200, 100);
            window.redrawNow();
            window.redrawNow();
            EXPECT_EQ(view.aspect(), 2.0);
            // One call comes from creation and one from the resize above.
            EXPECT_EQ(view.count("ResizeGL"), 2);
            EXPECT_EQ(view.count("RenderGL"), 2);
            for (const auto& call : view.calls)
                EXPECT_FALSE(call.contextCurrent) << call.hook;
            // The buffers are swapped after each paint even with no context current.
            EXPECT_EQ(window.dcLog().swaps, 2);
            EXPECT_EQ(view.glError(), 0u);
            EXPECT_FALSE(ProbeView::DrawGuard());
            EXPECT_EQ(window.readPixels().count([](const Pixel& p) { return p.r || p.g || p.b; }), 0);
            // The count is the same as just after creation: resizing and painting report nothing
            // more.
            EXPECT_EQ(caseBoxes.boxes().size(), c.message ? 1u : 0u);
        }
        // The window was destroyed at the end of the block, and the view, which outlives it, must
        // have let go of it.
        EXPECT_EQ(view.GetWindow(), nullptr);
        EXPECT_FALSE(view.hasDC());
    }
}

TEST_F(GLViewCreate, TeardownDeletesTheContextReleasesTheDCAndRestoresTheDefaultPalette)
{
    ASSERT_TRUE(InstallSystemFonts());
    ProbeView view;
    view.setup = [](ProbeView& v) { v.createFont("Arial", 12, false, false); };
    // Held in an optional so that the window's destructor can be run at a chosen moment while the
    // view lives on.
    std::optional<HeadlessWindow> window(std::in_place, view, 50, 50);
    ASSERT_TRUE(window->create());
    ASSERT_NE(view.context(), nullptr);
    ASSERT_NE(view.fontBase(), 0u);
    // The log belongs to the window. It can be read after destroy(), but not after window.reset()
    // below, which ends the object it refers to.
    const DeviceContextLog& log = window->dcLog();
    EXPECT_EQ(log.contextsCreated, 1);

    window->destroy();
    EXPECT_EQ(view.context(), nullptr);
    EXPECT_EQ(view.fontBase(), 0u);  // its lists went with the context
    EXPECT_FALSE(view.hasDC());
    EXPECT_EQ(log.contextsDeleted, 1);
    EXPECT_EQ(log.releases, 1);
    // Ends the test if nothing was selected, since back() on an empty list is undefined.
    ASSERT_FALSE(log.paletteSelections.empty());
    EXPECT_EQ(log.paletteSelections.back().palette, DefaultPalette());
    EXPECT_FALSE(log.paletteSelections.back().forceBackground);
    EXPECT_EQ(window->selectedPalette(), DefaultPalette());
    // The deleted context must not stay current on this thread, where later GL calls would still
    // reach it.
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
    EXPECT_EQ(view.GetWindow(), nullptr);

    // A second destroy, and the window's own destructor, find nothing left to do.
    window->destroy();
    window.reset();
    EXPECT_EQ(view.count("SetupGL"), 1);
}

}  // namespace
