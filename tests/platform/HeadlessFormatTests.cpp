// The headless device context: pixel formats from Mesa's EGL configs, contexts, frames.
#include <EGL/egl.h>
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "platform/headless/EglDisplay.h"
#include "platform/headless/HeadlessSurface.h"

using namespace platform;
using namespace platform::headless;

namespace {

// Sets only the flags, pixel type, colour and depth bits. Whatever else the descriptor holds stays
// as default construction left it, and takes part when a whole request is compared with the logged
// one.
PixelFormatDescriptor Request(std::uint8_t colorBits, std::uint8_t depthBits, bool doubleBuffer,
                              std::uint8_t pixelType = PFD_TYPE_RGBA)
{
    PixelFormatDescriptor pfd;
    pfd.flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | (doubleBuffer ? PFD_DOUBLEBUFFER : 0u);
    pfd.pixelType = pixelType;
    pfd.colorBits = colorBits;
    pfd.depthBits = depthBits;
    return pfd;
}

// Uses EXPECT, not ASSERT, because a gtest ASSERT can only be used in a function returning void.
// After a failure the caller still gets a descriptor, and the format number in the message tells
// which call went wrong.
PixelFormatDescriptor Describe(HeadlessSurface& s, int format)
{
    PixelFormatDescriptor pfd;
    EXPECT_NE(s.describePixelFormat(format, kPixelFormatDescriptorSize, &pfd), 0) << format;
    return pfd;
}

TEST(HeadlessFormats, SurfacelessMesaOffersFormatsInBothBufferings)
{
    ASSERT_NE(SurfacelessDisplay(), EGL_NO_DISPLAY);
    const auto& formats = PixelFormats();
    ASSERT_GE(formats.size(), 4u);
    // Formats come in pairs, double-buffered under the odd number and single-buffered under the
    // even one: of four formats, 1 and 3 have two buffers, 2 and 4 have one. An odd total would
    // break that numbering.
    ASSERT_EQ(formats.size() % 2, 0u);
    HeadlessSurface s(8, 8, {});
    for (int n = 1; n <= static_cast<int>(formats.size()); ++n) {
        PixelFormatDescriptor pfd;
        // A successful call returns the number of formats, not the number asked about, so the
        // expected value is the same for each n. Zero is kept for failure.
        EXPECT_EQ(s.describePixelFormat(n, kPixelFormatDescriptorSize, &pfd),
                  static_cast<int>(formats.size()));
        EXPECT_EQ(pfd.flags & (PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL),
                  PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL);
        EXPECT_EQ((pfd.flags & PFD_DOUBLEBUFFER) != 0, n % 2 == 1) << n;
        EXPECT_FALSE(pfd.flags & PFD_NEED_PALETTE);
        EXPECT_EQ(pfd.pixelType, PFD_TYPE_RGBA);
        EXPECT_EQ(pfd.colorBits, pfd.redBits + pfd.greenBits + pfd.blueBits);
        // Blue sits in the lowest bits, green above it and red on top. For 5-6-5 that gives shifts
        // of 0, 5 and 11, and 16 colour bits.
        EXPECT_EQ(pfd.blueShift, 0);
        EXPECT_EQ(pfd.greenShift, pfd.blueBits);
        EXPECT_EQ(pfd.redShift, pfd.blueBits + pfd.greenBits);
    }
    // Format numbers start at 1, so 0 and size + 1 are the nearest values outside the range on
    // either side.
    for (int bad : {0, -1, static_cast<int>(formats.size()) + 1})
        EXPECT_EQ(s.describePixelFormat(bad, kPixelFormatDescriptorSize, nullptr), 0) << bad;
}

TEST(HeadlessFormats, ChooseGivesTheNearestFormat)
{
    struct Case {
        PixelFormatDescriptor request;
        std::uint8_t red, green, blue, redShift, greenShift, depth;
        bool doubleBuffered;
    };
    // Depth is rounded up to the next one offered, as 20 becomes 24. A request for no colour and
    // no depth gets the smallest colour, 565, and no depth buffer. The colour-index request gets
    // 565 as well, since the formats offered are all RGBA.
    const Case cases[] = {
        {Request(24, 16, true), 8, 8, 8, 16, 8, 16, true},
        {Request(16, 16, true), 5, 6, 5, 11, 5, 16, true},
        {Request(24, 32, false), 8, 8, 8, 16, 8, 32, false},
        {Request(32, 16, true), 8, 8, 8, 16, 8, 16, true},  // no deeper colour than 888
        {Request(24, 20, true), 8, 8, 8, 16, 8, 24, true},  // never less depth than asked
        {Request(8, 16, true, PFD_TYPE_COLORINDEX), 5, 6, 5, 11, 5, 16, true},
        {Request(0, 0, false), 5, 6, 5, 11, 5, 0, false},
    };
    for (const Case& c : cases) {
        // The casts make the bit counts print as numbers; a std::uint8_t would go into the message
        // as a character.
        SCOPED_TRACE(testing::Message() << int(c.request.colorBits) << "/"
                                        << int(c.request.depthBits));
        HeadlessSurface s(8, 8, {});
        const int format = s.choosePixelFormat(c.request);
        ASSERT_NE(format, 0);
        const PixelFormatDescriptor pfd = Describe(s, format);
        EXPECT_EQ(pfd.redBits, c.red);
        EXPECT_EQ(pfd.greenBits, c.green);
        EXPECT_EQ(pfd.blueBits, c.blue);
        EXPECT_EQ(pfd.redShift, c.redShift);
        EXPECT_EQ(pfd.greenShift, c.greenShift);
        EXPECT_EQ(pfd.depthBits, c.depth);
        EXPECT_EQ(pfd.stencilBits, 0);
        EXPECT_EQ((pfd.flags & PFD_DOUBLEBUFFER) != 0, c.doubleBuffered);
        // The log holds the request as it was passed in, not the format it led to: the 24/20 case
        // logs a depth of 20 although 24 is chosen.
        EXPECT_EQ(s.log().lastChooseRequest, c.request);
    }
}

TEST(HeadlessFormats, FormatIsSetOnceAndAContextNeedsIt)
{
    HeadlessSurface s(16, 16, {});
    // 0 stands for "no format set yet", and in that state no context can be created.
    EXPECT_EQ(s.getPixelFormat(), 0);
    EXPECT_EQ(s.createContext(), nullptr);
    const int format = s.choosePixelFormat(Request(24, 16, true));
    // Another valid number, so that the refusal further down comes from a format being set already
    // and not from a bad number. If 1 was chosen this is 3, otherwise 1.
    const int other = format == 1 ? 3 : 1;
    // Bad numbers are refused without using up the one setting: the valid format is still accepted
    // after them.
    EXPECT_FALSE(s.setPixelFormat(0, {}));
    EXPECT_FALSE(s.setPixelFormat(9999, {}));
    EXPECT_TRUE(s.setPixelFormat(format, {}));
    // Setting the same format again counts as success; only a change to a different one is
    // refused, and the refusal leaves the first in place.
    EXPECT_TRUE(s.setPixelFormat(format, {}));
    EXPECT_FALSE(s.setPixelFormat(other, {}));
    EXPECT_EQ(s.getPixelFormat(), format);

    GLContext* context = s.createContext();
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(s.makeCurrent(context));
    EXPECT_NE(eglGetCurrentContext(), EGL_NO_CONTEXT);
    EXPECT_TRUE(s.makeCurrent(nullptr));
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
    // Deleting a current context releases it first.
    EXPECT_TRUE(s.makeCurrent(context));
    EXPECT_TRUE(s.deleteContext(context));
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
    EXPECT_FALSE(s.deleteContext(nullptr));
    // Only contexts that really came and went are counted. The createContext before a format was
    // set and the deleteContext of a null pointer add nothing.
    EXPECT_EQ(s.log().contextsCreated, 1);
    EXPECT_EQ(s.log().contextsDeleted, 1);
}

TEST(HeadlessFormats, FailurePlanBreaksEachStepOnItsOwn)
{
    const PixelFormatDescriptor request = Request(24, 16, true);
    {
        FailurePlan plan;
        plan.failChoose = true;
        HeadlessSurface s(8, 8, plan);
        EXPECT_EQ(s.choosePixelFormat(request), 0);
        // A call made to fail is still counted, so a test can tell a failed attempt from one never
        // made.
        EXPECT_EQ(s.log().chooseCalls, 1);
    }
    {
        FailurePlan plan;
        plan.failSet = true;
        HeadlessSurface s(8, 8, plan);
        const int format = s.choosePixelFormat(request);
        EXPECT_NE(format, 0);
        // Only the setting fails: choosing still gives a number, describing still works, and the
        // surface goes on reporting no format.
        EXPECT_FALSE(s.setPixelFormat(format, request));
        EXPECT_EQ(s.getPixelFormat(), 0);
        EXPECT_NE(s.describePixelFormat(1, kPixelFormatDescriptorSize, nullptr), 0);
        s.failures().failSet = false;  // plans may change on the way
        // The failed attempt did not fix the format, so the same call succeeds once the plan
        // allows it.
        EXPECT_TRUE(s.setPixelFormat(format, request));
    }
    {
        FailurePlan plan;
        plan.failDescribe = true;
        plan.failCreateContext = true;
        HeadlessSurface s(8, 8, plan);
        const int format = s.choosePixelFormat(request);
        EXPECT_TRUE(s.setPixelFormat(format, request));
        PixelFormatDescriptor untouched;
        // A marker value: still finding 99 after the call shows that a failed describe does not
        // write to its output.
        untouched.colorBits = 99;
        EXPECT_EQ(s.describePixelFormat(format, kPixelFormatDescriptorSize, &untouched), 0);
        EXPECT_EQ(untouched.colorBits, 99);
        EXPECT_EQ(s.createContext(), nullptr);
        EXPECT_EQ(s.log().contextsCreated, 0);
    }
    {
        // A description unlike the formats offered, which are RGBA without a palette. The plan
        // changes only what describePixelFormat reports; choosing, setting and context creation go
        // on with the real format.
        PixelFormatDescriptor fake;
        fake.flags = PFD_NEED_PALETTE;
        fake.colorBits = 8;
        fake.redBits = 3;
        FailurePlan plan;
        plan.describeAs = fake;
        HeadlessSurface s(8, 8, plan);
        const int format = s.choosePixelFormat(request);
        EXPECT_TRUE(s.setPixelFormat(format, request));
        EXPECT_EQ(Describe(s, format), fake);
        // The real format still renders.
        GLContext* context = s.createContext();
        ASSERT_NE(context, nullptr);
        EXPECT_TRUE(s.makeCurrent(context));
        s.deleteContext(context);
    }
}

TEST(HeadlessFormats, SwapKeepsTheFrameAndLeavesTheViewsGLStateAlone)
{
    HeadlessSurface s(6, 4, {});
    // Before the first swap the last frame already has the surface's size, and its pixels are
    // blank.
    EXPECT_EQ(s.lastFrame().width, 6);
    EXPECT_EQ(s.lastFrame().count([](const Pixel& p) { return p.r || p.a; }), 0);
    ASSERT_TRUE(s.setPixelFormat(s.choosePixelFormat(Request(24, 16, true)), {}));
    GLContext* context = s.createContext();
    ASSERT_TRUE(s.makeCurrent(context));

    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The scissor box limits the second clear to two pixels of the bottom row, (0,0) and (1,0).
    // The other 22 of the 6 x 4 pixels keep the magenta of the first clear.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 2, 1);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // GL's default pack alignment is 4, so finding 8 after the swap shows that reading the frame
    // back did not leave a setting of its own behind.
    glPixelStorei(GL_PACK_ALIGNMENT, 8);
    glEnable(0x7FFF);  // an error the view must still find after the swap
    EXPECT_TRUE(s.swapBuffers());
    // GL holds an error until glGetError fetches it. A swap that called glGetError without care
    // would swallow the view's error, and this would read GL_NO_ERROR.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_ENUM));
    GLint alignment = 0;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 8);

    const Frame frame = s.lastFrame();
    ASSERT_EQ(frame.width, 6);
    ASSERT_EQ(frame.height, 4);
    EXPECT_EQ(frame.at(0, 0), (Pixel{0, 255, 0, 255}));  // bottom row first
    EXPECT_EQ(frame.at(1, 0), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(frame.at(2, 0), (Pixel{255, 0, 255, 255}));
    EXPECT_EQ(frame.at(0, 3), (Pixel{255, 0, 255, 255}));
    EXPECT_EQ(frame.at(6, 0), Pixel{});  // outside
    // Magenta has no green, so testing that one channel picks out just the two scissored pixels.
    EXPECT_EQ(frame.count([](const Pixel& p) { return p.g == 255; }), 2);
    const auto box = frame.bounds([](const Pixel& p) { return p.g == 255; });
    ASSERT_TRUE(box);
    // The bounds include their last pixel: columns 0 and 1 give a right edge of 1, not 2.
    EXPECT_EQ(box->left, 0);
    EXPECT_EQ(box->right, 1);
    EXPECT_EQ(box->top, 0);

    // A swap with nothing current presents nothing new; a resize starts a blank frame.
    s.makeCurrent(nullptr);
    EXPECT_TRUE(s.swapBuffers());
    EXPECT_EQ(s.lastFrame().at(0, 0), (Pixel{0, 255, 0, 255}));
    s.resize(10, 3);
    EXPECT_EQ(s.lastFrame().width, 10);
    EXPECT_EQ(s.lastFrame().count([](const Pixel& p) { return p.g; }), 0);
    ASSERT_TRUE(s.makeCurrent(context));
    // The scissor box is context state and outlives the resize; left on, it would limit the clear
    // to two pixels. The clear colour is still green from before, so all 10 x 3 = 30 pixels turn
    // green.
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
    s.swapBuffers();
    EXPECT_EQ(s.lastFrame().count([](const Pixel& p) { return p.g == 255; }), 30);
    // Includes the swap made with nothing current: it returned true and counts, though it left the
    // frame as it was.
    EXPECT_EQ(s.log().swaps, 3);
    s.deleteContext(context);

    // Once released, the surface has nothing to draw into.
    s.release();
    // The format is still set, so a context can be made, but it can't be made current. It still
    // has to be deleted through the surface.
    GLContext* late = s.createContext();
    ASSERT_NE(late, nullptr);
    EXPECT_FALSE(s.makeCurrent(late));
    EXPECT_FALSE(s.swapBuffers());
    s.deleteContext(late);
}

TEST(HeadlessFormats, PaletteAndFontSelectionsReturnWhatWasSelected)
{
    HeadlessSurface s(4, 4, {});
    EXPECT_EQ(s.selectedPalette(), DefaultPalette());
    // The test owns the palette; the surface is handed only a plain pointer, so the palette has to
    // live as long as it is selected.
    const auto palette = CreatePalette(LogPalette{0x300, std::vector<PaletteEntry>(16)});
    EXPECT_EQ(s.selectPalette(palette.get(), false), DefaultPalette());
    // Realizing returns the number of entries in the selected palette: 16 for this one, 20 once
    // the default is back.
    EXPECT_EQ(s.realizePalette(), 16u);
    EXPECT_EQ(s.selectPalette(DefaultPalette(), true), palette.get());
    EXPECT_EQ(s.realizePalette(), 20u);
    ASSERT_EQ(s.log().paletteSelections.size(), 2u);
    EXPECT_TRUE(s.log().paletteSelections[1].forceBackground);
    EXPECT_EQ(s.log().realizations, 2);

    // Only the addresses of these fonts matter here, so they have no glyphs to give.
    struct Dummy : Font {
        LogFont lf;
        const LogFont& logFont() const override { return lf; }
        bool glyph(int, GlyphBitmap&) const override { return false; }
    } a, b;
    EXPECT_EQ(s.selectFont(&a), nullptr);
    EXPECT_EQ(s.selectFont(&b), &a);
    EXPECT_EQ(s.selectedFont(), &b);
    // Null deselects the font; like any other selection it returns the one before and is counted.
    EXPECT_EQ(s.selectFont(nullptr), &b);
    EXPECT_EQ(s.log().fontSelections, 3);
}

}  // namespace
