// The device context of a Qt view window: pixel formats, GL contexts, palette and font.
#include <gtest/gtest.h>

#include <QOpenGLContext>

#include "RecordingView.h"
#include "ViewHost.h"
#include "platform/Palette.h"
#include "platform/qt/PixelFormats.h"

using namespace platform;

namespace {

// Puts pixel format requests to the device context of a created but unshown window, then follows
// that window through setting a format, making a GL context current, selecting a palette and font,
// and being destroyed. Calls build on each other: a format is chosen, then set, and only then can
// a context be created. Format, palette and font belong to the window, so several tests set them
// through one handle and read them through a second. The last suite needs no window and checks how
// a request turns into a Qt surface format.
PixelFormatDescriptor Request(std::uint8_t pixelType, std::uint8_t colour, std::uint8_t depth,
                              bool doubleBuffer)
{
    PixelFormatDescriptor r;
    r.flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | (doubleBuffer ? PFD_DOUBLEBUFFER : 0);
    r.pixelType = pixelType;
    r.colorBits = colour;
    r.depthBits = depth;
    return r;
}

// A created window whose view leaves its device context alone.
struct DeviceContextTest : testing::Test {
    RecordingView view;
    ViewHost host;
    // Declared last so that it is destroyed first, then host, then the view that the host's window
    // was created with.
    std::unique_ptr<DeviceContext> dc;
    void SetUp() override
    {
        // The format can be set only once per window. A view that set up GL for itself would use
        // up that one chance, and the tests here expect to start with format 0.
        view.withGL = false;
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null dc.
        ASSERT_TRUE(host.create(view));
        dc = host.window().getDC();
    }
};

struct ChooseCase {
    const char* name;
    PixelFormatDescriptor request;
    // Bits per channel and the position of red, which sits above green and blue: 6 + 5 gives a
    // shift of 11 for 16-bit colour, 8 + 8 gives 16 for the deeper formats.
    std::uint8_t colour, red, green, blue, redShift, depth;
    bool doubleBuffer;
};

// The fixture already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class ChoosePixelFormat : public DeviceContextTest, public testing::WithParamInterface<ChooseCase> {};

// Colour and depth need not match the request. Depth 20 is 4 away from both 16 and 24, and the
// expected answer is 24; 48 colour bits with depth 64 come down to 32 and 32. Buffering is always
// expected exactly as requested.
TEST_P(ChoosePixelFormat, PicksTheNearestOfferedFormat)
{
    const ChooseCase& c = GetParam();
    const int format = dc->choosePixelFormat(c.request);
    // Format numbers start at 1; 0 means that nothing was chosen.
    ASSERT_GT(format, 0);
    PixelFormatDescriptor got;
    ASSERT_GT(dc->describePixelFormat(format, kPixelFormatDescriptorSize, &got), 0);
    EXPECT_EQ(got.pixelType, PFD_TYPE_RGBA);
    EXPECT_EQ(got.colorBits, c.colour);
    EXPECT_EQ(got.redBits, c.red);
    EXPECT_EQ(got.greenBits, c.green);
    EXPECT_EQ(got.blueBits, c.blue);
    EXPECT_EQ(got.redShift, c.redShift);
    EXPECT_EQ(got.depthBits, c.depth);
    EXPECT_EQ((got.flags & PFD_DOUBLEBUFFER) != 0, c.doubleBuffer);
    EXPECT_EQ(got.flags & (PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL),
              PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL);
    EXPECT_EQ(got.flags & PFD_NEED_PALETTE, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChoosePixelFormat,
    testing::Values(
        ChooseCase{"View24Depth16Double", Request(PFD_TYPE_RGBA, 24, 16, true), 24, 8, 8, 8, 16, 16, true},
        ChooseCase{"Rgb16", Request(PFD_TYPE_RGBA, 16, 16, true), 16, 5, 6, 5, 11, 16, true},
        ChooseCase{"Rgb32Depth32", Request(PFD_TYPE_RGBA, 32, 32, true), 32, 8, 8, 8, 16, 32, true},
        ChooseCase{"SingleBuffered", Request(PFD_TYPE_RGBA, 24, 16, false), 24, 8, 8, 8, 16, 16, false},
        ChooseCase{"EightBitsGetSixteen", Request(PFD_TYPE_RGBA, 8, 0, true), 16, 5, 6, 5, 11, 16, true},
        ChooseCase{"TooManyBitsGetTheMost", Request(PFD_TYPE_RGBA, 48, 64, true), 32, 8, 8, 8, 16, 32, true},
        ChooseCase{"Depth20GetsTwentyFour", Request(PFD_TYPE_RGBA, 24, 20, true), 24, 8, 8, 8, 16, 24, true},
        // No window here shows colour indices: such a request gets the nearest RGBA format.
        ChooseCase{"ColourIndexGetsTheNearestRgba", Request(PFD_TYPE_COLORINDEX, 8, 16, true), 16, 5, 6, 5, 11, 16, true},
        ChooseCase{"ColourIndexSingleDepth32", Request(PFD_TYPE_COLORINDEX, 8, 32, false), 16, 5, 6, 5, 11, 32, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceContextTest, DescribeAnswersOnlyForOfferedNumbers)
{
    // With no output descriptor the call still returns the number of formats, which is also the
    // highest valid number.
    const int count = dc->describePixelFormat(1, kPixelFormatDescriptorSize, nullptr);
    ASSERT_GT(count, 0);
    PixelFormatDescriptor out;
    // A marker value that shows whether a refused call wrote to the descriptor.
    out.colorBits = 77;
    EXPECT_EQ(dc->describePixelFormat(0, kPixelFormatDescriptorSize, &out), 0);
    EXPECT_EQ(dc->describePixelFormat(count + 1, kPixelFormatDescriptorSize, &out), 0);
    // The number is valid here, so the refusal comes from the size being one byte short.
    EXPECT_EQ(dc->describePixelFormat(1, kPixelFormatDescriptorSize - 1, &out), 0);
    EXPECT_EQ(out.colorBits, 77);  // untouched by the refusals
    EXPECT_EQ(dc->describePixelFormat(count, kPixelFormatDescriptorSize, &out), count);
}

TEST_F(DeviceContextTest, FormatIsSetOnceAndSharedByEveryHandle)
{
    const PixelFormatDescriptor request = Request(PFD_TYPE_RGBA, 24, 16, true);
    const int format = dc->choosePixelFormat(request);
    const int other = dc->choosePixelFormat(Request(PFD_TYPE_RGBA, 16, 16, true));
    // The two numbers must differ, or the refused change further down would only be a repeat of
    // the same format.
    ASSERT_NE(format, other);
    EXPECT_EQ(dc->getPixelFormat(), 0);
    EXPECT_EQ(dc->createContext(), nullptr);  // no format, no context
    // A refused number must not use up the single chance to set a format: the valid call that
    // follows still succeeds.
    EXPECT_FALSE(dc->setPixelFormat(0, request));

    ASSERT_TRUE(dc->setPixelFormat(format, request));
    // Setting the same number again counts as success; only a different number is refused.
    EXPECT_TRUE(dc->setPixelFormat(format, request));
    EXPECT_FALSE(dc->setPixelFormat(other, request));
    EXPECT_EQ(host.window().getDC()->getPixelFormat(), format);
}

TEST_F(DeviceContextTest, ContextsDrawWithTheFixedPipelineAndDescribeWhatTheyGot)
{
    const PixelFormatDescriptor request = Request(PFD_TYPE_RGBA, 24, 16, true);
    const int format = dc->choosePixelFormat(request);
    ASSERT_TRUE(dc->setPixelFormat(format, request));
    GLContext* context = dc->createContext();
    ASSERT_NE(context, nullptr);

    // Made current through another handle: the DC is the window's, not the handle's.
    auto second = host.window().getDC();
    ASSERT_TRUE(second->makeCurrent(context));
    ASSERT_NE(QOpenGLContext::currentContext(), nullptr);
    const QSurfaceFormat actual = QOpenGLContext::currentContext()->format();
    // Immediate mode and display lists do not exist in a core profile, so finishing without a GL
    // error shows that the context offers the old fixed pipeline.
    glBegin(GL_LINES);
    glColor3f(1, 0, 0);
    glVertex3f(0, 0, 0);
    glVertex3f(1, 0, 0);
    glEnd();
    glNewList(glGenLists(1), GL_COMPILE);
    glEndList();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    PixelFormatDescriptor got;
    ASSERT_GT(dc->describePixelFormat(format, kPixelFormatDescriptorSize, &got), 0);
    // Once a context exists, the description must match the surface format the driver really gave,
    // not just the one requested. That is why depth is only checked to be at least 16.
    EXPECT_EQ(got, qt::FromSurfaceFormat(actual));
    EXPECT_GE(got.depthBits, 16);
    EXPECT_EQ(got.colorBits, got.redBits + got.greenBits + got.blueBits);
    EXPECT_NE(got.flags & PFD_DOUBLEBUFFER, 0u);

    // Nothing to swap to while the window is off screen.
    EXPECT_FALSE(dc->swapBuffers());
    // Null releases the current context and counts as success.
    EXPECT_TRUE(dc->makeCurrent(nullptr));
    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);

    ASSERT_TRUE(dc->makeCurrent(context));
    EXPECT_TRUE(dc->deleteContext(context));  // released first
    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
    // The pointer now names a deleted context, so both deleting it again and making it current
    // must be refused.
    EXPECT_FALSE(dc->deleteContext(context));
    EXPECT_FALSE(dc->makeCurrent(context));
}

TEST_F(DeviceContextTest, ContextsOfAnotherWindowAreRefused)
{
    RecordingView otherView;
    ViewHost otherHost;
    ASSERT_TRUE(otherHost.create(otherView));
    // This view keeps its default GL setup, so its window owns a context of its own to offer to
    // ours.
    ASSERT_NE(otherView.context, nullptr);

    const PixelFormatDescriptor request = Request(PFD_TYPE_RGBA, 24, 16, true);
    ASSERT_TRUE(dc->setPixelFormat(dc->choosePixelFormat(request), request));
    GLContext* ours = dc->createContext();
    // Our context has to be current first, or the check after the failed switch would pass without
    // proving anything.
    ASSERT_TRUE(dc->makeCurrent(ours));
    // A failed switch leaves no context current.
    EXPECT_FALSE(dc->makeCurrent(otherView.context));
    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
    EXPECT_FALSE(dc->deleteContext(otherView.context));
    // Its own window can still use the context, so the refused calls did it no harm.
    EXPECT_TRUE(otherView.dc->makeCurrent(otherView.context));
    otherView.dc->makeCurrent(nullptr);
}

TEST_F(DeviceContextTest, PaletteAndFontSelectionsAreRemembered)
{
    const auto palette = CreatePalette(LogPalette{0x300, std::vector<PaletteEntry>(256)});
    EXPECT_EQ(dc->selectPalette(palette.get(), false), DefaultPalette());
    EXPECT_EQ(dc->selectPalette(nullptr, false), nullptr);  // refused, nothing changes
    // Realizing through a fresh handle returns 256, the entry count of the palette selected
    // through dc.
    EXPECT_EQ(host.window().getDC()->realizePalette(), 256u);
    // Selecting returns the previous palette. Putting the default back also matters because the
    // local palette is destroyed before the fixture's window.
    EXPECT_EQ(dc->selectPalette(DefaultPalette(), false), palette.get());

    struct NoFont : Font {
        LogFont lf;
        const LogFont& logFont() const override { return lf; }
        bool glyph(int, GlyphBitmap&) const override { return false; }
    } font;
    EXPECT_EQ(dc->selectFont(&font), nullptr);
    EXPECT_EQ(host.window().getDC()->selectedFont(), &font);
    // Unlike a palette, a font can be deselected with null. This drops the pointer to the local
    // font before it goes out of scope.
    EXPECT_EQ(dc->selectFont(nullptr), &font);
}

TEST_F(DeviceContextTest, AHandleThatOutlivesItsWindowFailsEveryCall)
{
    const PixelFormatDescriptor request = Request(PFD_TYPE_RGBA, 24, 16, true);
    ASSERT_TRUE(dc->setPixelFormat(dc->choosePixelFormat(request), request));
    GLContext* context = dc->createContext();
    ASSERT_TRUE(dc->makeCurrent(context));
    // Destroys the window while dc is still held and its context is current, which must leave no
    // context current.
    host.top.reset();

    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
    EXPECT_EQ(dc->choosePixelFormat(request), 0);
    // Format 1 is a valid number on a live window, so only the missing window explains the
    // refusal.
    EXPECT_FALSE(dc->setPixelFormat(1, request));
    EXPECT_EQ(dc->describePixelFormat(1, kPixelFormatDescriptorSize, nullptr), 0);
    EXPECT_EQ(dc->getPixelFormat(), 0);
    EXPECT_EQ(dc->createContext(), nullptr);
    EXPECT_FALSE(dc->makeCurrent(context));
    // The one call that still succeeds, as releasing needs no window.
    EXPECT_TRUE(dc->makeCurrent(nullptr));
    EXPECT_FALSE(dc->deleteContext(context));
    EXPECT_FALSE(dc->swapBuffers());
    EXPECT_EQ(dc->selectPalette(DefaultPalette(), false), nullptr);
    EXPECT_EQ(dc->realizePalette(), 0u);
    EXPECT_EQ(dc->selectedFont(), nullptr);
}

struct SurfaceCase {
    std::uint8_t colour;
    bool doubleBuffer;
    int red, green, blue;
    QSurfaceFormat::SwapBehavior swap;
};

class SurfaceFormatOfRequest : public testing::TestWithParam<SurfaceCase> {};

TEST_P(SurfaceFormatOfRequest, CarriesColourDepthBufferingAndTheCompatibilityProfile)
{
    const SurfaceCase& c = GetParam();
    // The channel sizes come from the total: 16 gives 5, 6 and 5, while both 24 and 32 give 8
    // each.
    const QSurfaceFormat f = qt::ToSurfaceFormat(Request(PFD_TYPE_RGBA, c.colour, 24, c.doubleBuffer));
    EXPECT_EQ(f.redBufferSize(), c.red);
    EXPECT_EQ(f.greenBufferSize(), c.green);
    EXPECT_EQ(f.blueBufferSize(), c.blue);
    EXPECT_EQ(f.depthBufferSize(), 24);
    EXPECT_EQ(f.swapBehavior(), c.swap);
    EXPECT_EQ(f.profile(), QSurfaceFormat::CompatibilityProfile);
}

INSTANTIATE_TEST_SUITE_P(Cases, SurfaceFormatOfRequest,
                         testing::Values(SurfaceCase{16, true, 5, 6, 5, QSurfaceFormat::DoubleBuffer},
                                         SurfaceCase{24, true, 8, 8, 8, QSurfaceFormat::DoubleBuffer},
                                         SurfaceCase{32, false, 8, 8, 8, QSurfaceFormat::SingleBuffer}));

}  // namespace
