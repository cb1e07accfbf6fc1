// Bitmap-font text: display lists from system glyphs (through Qt on its offscreen platform)
// and from fake fonts that fail on purpose.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <bit>

#include "platform/headless/HeadlessWindow.h"
#include "platform/headless/ViewHarness.h"
#include "tests/glview/ProbeViewTest.h"

using namespace platform;
using namespace platform::headless;

namespace {

// Whatever is not black counts as drawn, so the tests that use this turn the view's axes off.
bool Lit(const Pixel& p) { return p.r || p.g || p.b; }

// OpenGL has no call that counts display lists, so the names 1 to 2047 are tried one by one; 0 is
// never a list. It needs a current context, and lists with higher names would be missed.
int ListsInUse()
{
    int n = 0;
    for (GLuint name = 1; name < 2048; ++name)
        n += glIsList(name) ? 1 : 0;
    return n;
}

// Glyph `code` is a solid 8 x 2 block; every other code has none. With `empty`, no code has one.
class FakeFont : public Font {
public:
    FakeFont(LogFont lf, bool empty) : m_logFont(std::move(lf)), m_empty(empty) {}
    const LogFont& logFont() const override { return m_logFont; }
    bool glyph(int code, GlyphBitmap& out) const override
    {
        if (m_empty || code != 'A')
            return false;
        // The block is 8 wide and 2 high, each 0xFF being a full row, with its origin at 0. The
        // advance of 9 is one more than the width, so two glyphs in a row leave a column dark
        // between them.
        out = GlyphBitmap{8, 2, 0, 0, 9, 0, {0xFF, 0xFF}};
        return true;
    }

private:
    LogFont m_logFont;
    bool m_empty;
};

// Installs a factory for the test's life that records what it was asked for.
class FakeFonts {
public:
    enum class Mode { Working, Empty, Refuse };
    FakeFonts()
        : m_previous(SetFontFactory([this](const LogFont& lf) -> std::unique_ptr<Font> {
              // Recorded before the mode is looked at, so refused requests are counted too.
              requests.push_back(lf);
              if (mode == Mode::Refuse)
                  return nullptr;
              return std::make_unique<FakeFont>(lf, mode == Mode::Empty);
          }))
    {
    }
    ~FakeFonts() { SetFontFactory(std::move(m_previous)); }
    Mode mode = Mode::Working;
    std::vector<LogFont> requests;

private:
    // Declared last on purpose of order: members are initialised as declared, so `mode` and
    // `requests` exist before the factory that uses them is installed.
    FontFactory m_previous;
};

class BitmapFont : public ProbeViewTest {
protected:
    void SetUp() override
    {
        ProbeViewTest::SetUp();
        // Gives real glyphs to the tests that do not put a FakeFonts in place.
        ASSERT_TRUE(InstallSystemFonts());
    }
};

// The expected pixels are worked out from the glyphs' own bitmaps and not written down as numbers,
// so the test holds whatever font the system supplies for the face.
TEST_F(BitmapFont, TextLandsOnTheBaselineAtTheRasterPosition)
{
    // The glyphs the view's lists are built from, to know where each must land.
    LogFont lf;
    // These values must match the createFont call below, or the metrics would describe another
    // font than the one drawn.
    lf.height = 20;
    lf.weight = FW_BOLD;
    lf.faceName = "Arial";
    const auto font = CreateFontIndirect(lf);
    ASSERT_NE(font, nullptr);
    GlyphBitmap h, g;
    ASSERT_TRUE(font->glyph('H', h));
    ASSERT_TRUE(font->glyph('g', g));
    ASSERT_GT(h.width, 0);

    for (const std::string text : {"HH", "g"}) {
        SCOPED_TRACE(text);
        ProbeView view;
        view.drawAxes = false;
        // The font is made in the setup hook because display lists can only be made with a context
        // current.
        view.setup = [](ProbeView& v) { v.createFont("Arial", 20, true, false); };
        view.render = [&](ProbeView& v) {
            glColor3f(1.0f, 1.0f, 1.0f);
            glRasterPos3f(0.0f, 0.0f, 0.0f);  // the window's centre: (100, 50)
            v.drawText(text);
        };
        HeadlessWindow window(view, 200, 100);
        ASSERT_TRUE(window.create());
        ASSERT_NE(view.fontBase(), 0u);
        window.redrawNow();
        const Frame frame = window.readPixels();
        const auto box = frame.bounds(Lit);
        ASSERT_TRUE(box);
        // A glyph bitmap has one bit for each pixel, so white text gives pure white or nothing; a
        // grey pixel would mean smoothing.
        EXPECT_EQ(frame.count([](const Pixel& p) { return Lit(p) && !(p.r == 255 && p.g == 255 && p.b == 255); }), 0);

        const GlyphBitmap& first = text == "g" ? g : h;
        // OpenGL places a bitmap's lower left corner at the raster position less the bitmap's
        // origin.
        EXPECT_EQ(box->left, 100 - static_cast<int>(first.originX));
        EXPECT_EQ(box->bottom, 50 - static_cast<int>(first.originY));
        // Rows count upwards from the bottom and the box includes its edges, hence the - 1.
        EXPECT_EQ(box->top, box->bottom + first.height - 1);
        if (text == "HH") {
            EXPECT_EQ(box->bottom, 50);  // H sits on the baseline
            // The second H starts one advance after the first, at 100 + advanceX - originX, and
            // its last column is width - 1 further right.
            EXPECT_EQ(box->right, 100 + static_cast<int>(h.advanceX - h.originX) + h.width - 1);
            int bits = 0;
            for (std::uint8_t byte : h.bits)
                bits += std::popcount(byte);
            // As long as the two letters do not overlap, each set bit of the H lights two pixels
            // in all.
            EXPECT_EQ(frame.count(Lit), 2 * bits);
        } else {
            EXPECT_LT(box->bottom, 50);  // g hangs below it
        }
    }
}

// drawText is meant to set the list base only when it has both a font and text. Each case puts a
// known base in place first and reads the base back after the call.
TEST_F(BitmapFont, ListBaseIsTheFontBaseAfterDrawingAndUntouchedWhenNothingIsDrawn)
{
    struct Case {
        const char* name;
        bool withFont;
        std::string text;
        bool drawsAndSetsBase;
    };
    const Case cases[] = {
        {"font and text", true, "Hi 42", true},
        {"empty text", true, "", false},
        {"no font", false, "Hi 42", false},
        {"no font, empty text", false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeView view;
        view.drawAxes = false;
        if (c.withFont)
            view.setup = [](ProbeView& v) { v.createFont("Arial", 16, false, false); };
        // Stays at -1 if the render hook never runs, which matches neither expected value.
        GLint listBase = -1;
        view.render = [&](ProbeView& v) {
            // 7 is only a marker: finding it again means drawText returned without touching the
            // list base.
            glListBase(7);
            glColor3f(1.0f, 1.0f, 1.0f);
            glRasterPos3f(-0.5f, 0.0f, 0.0f);
            v.drawText(c.text);
            // Read inside the hook, while the context is current and before anything later can
            // change the base.
            glGetIntegerv(GL_LIST_BASE, &listBase);
        };
        HeadlessWindow window(view, 160, 80);
        ASSERT_TRUE(window.create());
        EXPECT_EQ(view.fontBase() != 0, c.withFont);
        window.redrawNow();
        EXPECT_EQ(listBase, c.drawsAndSetsBase ? static_cast<GLint>(view.fontBase()) : 7);
        EXPECT_EQ(window.readPixels().count(Lit) > 0, c.drawsAndSetsBase);
        EXPECT_EQ(view.glError(), 0u);
    }
}

TEST_F(BitmapFont, OneBlockOf128NamesAndNothingDrawnForCode127OrControlCodes)
{
    ProbeView view;
    view.drawAxes = false;
    GLuint firstBase = 0;
    int listsAfterFirst = -1, listsAfterSecond = -1;
    bool everyGlyphIsList = true, secondNameBlockFree = true;
    view.setup = [&](ProbeView& v) {
        v.createFont("Arial", 12, false, false);
        firstBase = v.fontBase();
        listsAfterFirst = ListsInUse();
        // A second font replaces the first: the view never holds two blocks.
        v.createFont("Liberation Serif", 30, false, true);
        listsAfterSecond = ListsInUse();
        // Codes 0 to 126 are looked at here; the name for code 127 is covered by the count of 128
        // and by the drawing below.
        for (GLuint c = 0; c < 127; ++c)
            everyGlyphIsList = everyGlyphIsList && glIsList(v.fontBase() + c);
        // The whole block of 128 names is reserved: a new list lands beyond it.
        const GLuint next = glGenLists(1);
        secondNameBlockFree = next < v.fontBase() || next >= v.fontBase() + 128;
        glDeleteLists(next, 1);
    };
    // The render hook captures this by reference, so every redraw shows the text assigned just
    // before it.
    std::string drawn;
    view.render = [&](ProbeView& v) {
        glColor3f(1.0f, 1.0f, 1.0f);
        glRasterPos3f(-0.5f, 0.0f, 0.0f);
        v.drawText(drawn);
    };
    HeadlessWindow window(view, 120, 60);
    ASSERT_TRUE(window.create());
    EXPECT_NE(firstBase, 0u);
    // glGenLists makes all 128 names empty lists; 127 of them get a glyph's bitmap.
    EXPECT_EQ(listsAfterFirst, 128);
    // Had the first font's block been kept, this would be 256.
    EXPECT_EQ(listsAfterSecond, 128);
    EXPECT_TRUE(everyGlyphIsList);
    EXPECT_TRUE(secondNameBlockFree);

    // Code 127 and the control codes call empty lists; a letter draws.
    for (const auto& [text, lit] : {std::pair{std::string("\x7f"), false},
                                    std::pair{std::string("\x01\x09\x1f"), false},
                                    std::pair{std::string(" "), false},
                                    std::pair{std::string("x"), true}}) {
        drawn = text;
        window.redrawNow();
        // The code is printed as a number, because control characters would not show in a failure
        // message.
        EXPECT_EQ(window.readPixels().count(Lit) > 0, lit) << int(text[0]);
    }
    EXPECT_EQ(view.glError(), 0u);
}

TEST_F(BitmapFont, RequestCarriesHeightWeightItalicAndAFaceOfAtMost31Characters)
{
    FakeFonts fonts;
    // Cut to 31 characters this becomes "An Extraordinarily Long Face Na". A Windows LOGFONT has
    // room for 32, the last being the closing null.
    const std::string longFace = "An Extraordinarily Long Face Name Of 41 Chr";
    struct Case {
        std::string face;
        int height;
        bool bold, italic;
        int weight;
        std::string sentFace;
    };
    const Case cases[] = {
        {"Arial", 20, true, false, 700, "Arial"},
        {"Arial", 12, false, false, 400, "Arial"},
        {"Courier New", 9, false, true, 400, "Courier New"},
        {longFace, 14, true, true, 700, longFace.substr(0, 31)},
    };
    ProbeView view;
    view.setup = [&](ProbeView& v) {
        // The requests are recorded in the order of these calls, so request i belongs to case i.
        for (const Case& c : cases)
            v.createFont(c.face, c.height, c.bold, c.italic);
    };
    HeadlessWindow window(view, 40, 40);
    ASSERT_TRUE(window.create());
    // Ends the test on a mismatch, since the loop below indexes the requests by case.
    ASSERT_EQ(fonts.requests.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const LogFont& lf = fonts.requests[i];
        EXPECT_EQ(lf.height, cases[i].height);
        EXPECT_EQ(lf.weight, cases[i].weight);
        EXPECT_EQ(lf.italic, cases[i].italic ? 1 : 0);
        EXPECT_EQ(lf.faceName, cases[i].sentFace);
        EXPECT_EQ(lf.faceName.size(), std::min<std::size_t>(cases[i].face.size(), 31));
        EXPECT_EQ(lf.width, 0);
        EXPECT_EQ(lf.escapement, 0);
        EXPECT_EQ(lf.orientation, 0);
        EXPECT_EQ(lf.underline, 0);
        EXPECT_EQ(lf.strikeOut, 0);
        EXPECT_EQ(lf.charSet, ANSI_CHARSET);
        EXPECT_EQ(lf.outPrecision + lf.clipPrecision + lf.quality + lf.pitchAndFamily, 0);
    }
    // The created font was selected only while its lists were built.
    EXPECT_EQ(window.getDC()->selectedFont(), nullptr);
    // Every font is selected once for building its lists and then the former selection is put
    // back: two calls for each of the four cases, 8 in all.
    EXPECT_EQ(window.dcLog().fontSelections, 2 * static_cast<int>(std::size(cases)));
    EXPECT_NE(view.fontBase(), 0u);
}

TEST_F(BitmapFont, OnAScaledScreenTheHeightIsAskedForInDevicePixels)
{
    FakeFonts fonts;
    struct Case {
        double ratio;
        // The height given to createFont and the one the factory must receive. A negative height
        // keeps its sign, as Windows fonts give it a meaning of its own: -13 at 1.5 is -19.5 and
        // becomes -20.
        int height, sent;
    };
    // At the fractional ratios of common screens the height is rounded to the nearest pixel,
    // halves away from zero, never cut: 17.5 is 18, 19.5 is 20, 22.75 is 23.
    const Case cases[] = {{1.0, 20, 20},  {2.0, 20, 40},  {1.5, 20, 30},   {1.25, 13, 16},
                          {2.0, -9, -18}, {1.25, 14, 18}, {1.5, 13, 20},   {1.75, 13, 23},
                          {1.75, 20, 35}, {1.5, -13, -20}, {1.75, -13, -23}};
    for (const Case& c : cases) {
        ProbeView view;
        view.setup = [&](ProbeView& v) { v.createFont("Arial", c.height, true, false); };
        HeadlessWindow window(view, 40, 40);
        // The ratio has to be set before create(), which runs the setup hook that asks for the
        // font.
        window.setPixelRatio(c.ratio);
        ASSERT_TRUE(window.create());
        ASSERT_FALSE(fonts.requests.empty());
        // The requests of all cases pile up in one list, so the last one is this case's.
        EXPECT_EQ(fonts.requests.back().height, c.sent) << "ratio " << c.ratio;
    }
    // Exactly one request came from each view, with no second try at another size.
    EXPECT_EQ(fonts.requests.size(), std::size(cases));
}

// Each view makes a working font first and then a second that fails in the case's way. Whatever
// the cause, the view must end with font base 0 and draw no text, even though the first font had
// worked.
TEST_F(BitmapFont, FailuresLeaveTheViewWithoutAFont)
{
    FakeFonts fonts;
    struct Case {
        const char* name;
        FakeFonts::Mode second;
        bool noContext;
        // Whether the first font's 128 lists still exist after the second call. A refused font
        // stops createFont before the old block is deleted, leaving 128; a font without glyphs
        // gets further, and both the old block and the new one are gone, leaving 0.
        bool earlierBlockRemains;
    };
    const Case cases[] = {
        // The old block is deleted only once a new font exists.
        {"font cannot be made", FakeFonts::Mode::Refuse, false, true},
        {"font has no glyphs", FakeFonts::Mode::Empty, false, false},
        {"no context: no list names", FakeFonts::Mode::Working, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeView view;
        view.drawAxes = false;
        int listsLeft = -1;
        GLuint baseAfterFirst = 0;
        view.setup = [&](ProbeView& v) {
            // The FakeFonts object is shared by all cases, so the mode the previous case left has
            // to be reset.
            fonts.mode = FakeFonts::Mode::Working;
            v.createFont("Fake", 10, false, false);
            baseAfterFirst = v.fontBase();
            fonts.mode = c.second;
            v.createFont("Fake", 10, false, false);
            // Without a context there are no lists to ask about, so the count is left at -1 and
            // not checked.
            listsLeft = c.noContext ? -1 : ListsInUse();
        };
        GLint listBase = -1;
        view.render = [&](ProbeView& v) {
            glListBase(3);
            glRasterPos3f(0.0f, 0.0f, 0.0f);
            v.drawText("AAA");
            glGetIntegerv(GL_LIST_BASE, &listBase);
        };
        FailurePlan plan;
        plan.failCreateContext = c.noContext;
        HeadlessWindow window(view, 40, 40, plan);
        ASSERT_TRUE(window.create());
        EXPECT_EQ(view.fontBase(), 0u);
        EXPECT_EQ(window.getDC()->selectedFont(), nullptr);
        if (!c.noContext) {
            EXPECT_NE(baseAfterFirst, 0u);
            EXPECT_EQ(listsLeft, c.earlierBlockRemains ? 128 : 0);
            window.redrawNow();
            // The marker base is still there: with no font, drawText leaves the list base alone.
            EXPECT_EQ(listBase, 3);
            EXPECT_EQ(window.readPixels().count(Lit), 0);
        } else {
            EXPECT_EQ(baseAfterFirst, 0u);
            window.redrawNow();  // draws nothing and crashes nothing
        }
        // A font that fails does so silently, without a message box.
        EXPECT_TRUE(boxes.boxes().empty());
    }
}

TEST_F(BitmapFont, FakeGlyphDrawsItsBitsAndAdvances)
{
    FakeFonts fonts;
    ProbeView view;
    view.drawAxes = false;
    view.setup = [](ProbeView& v) { v.createFont("Fake", 10, false, false); };
    view.render = [](ProbeView& v) {
        glColor3f(0.0f, 1.0f, 0.0f);
        glRasterPos3f(0.0f, 0.0f, 0.0f);
        v.drawText("AxA");  // 'x' has no glyph here: an empty list, no advance
    };
    HeadlessWindow window(view, 40, 20);
    ASSERT_TRUE(window.create());
    window.redrawNow();
    const Frame frame = window.readPixels();
    // Two blocks of 8 x 2 pixels, 32 in all; the 'x' between them adds nothing.
    EXPECT_EQ(frame.count(Lit), 2 * 16);
    const auto box = frame.bounds(Lit);
    ASSERT_TRUE(box);
    // The raster position is the centre of the 40 x 20 window, (20, 10), and the block's origin is
    // its lower left corner.
    EXPECT_EQ(box->left, 20);
    EXPECT_EQ(box->bottom, 10);
    EXPECT_EQ(box->top, 11);
    // The second block starts one advance on, at 20 + 9 = 29, and its eighth column is 36.
    EXPECT_EQ(box->right, 20 + 9 + 7);
    // The first block covers columns 20 to 27 and the second starts at 29.
    EXPECT_FALSE(Lit(frame.at(28, 10)));  // the gap the advance leaves
}

}  // namespace
