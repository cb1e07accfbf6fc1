// The GL view on the Win32 backend, on the real calls: its window class, pixel format,
// context, draw cycle, resize, cursor, font, palette and error box, judged by what the
// system reports and by reading the frames back (under Wine a screenshot may not show them).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/MessageBox.h"
#include "platform/headless/RecordingMessageBoxes.h"
#include "platform/win32/Win32Fonts.h"
#include "platform/win32/Win32MessageBoxes.h"
#include "tests/windows/Win32Probe.h"
#include "view/CPSOView.h"
#include "view/Commands.h"

#include "platform/win32/WinApi.h"

using platform::headless::Frame;
using platform::headless::Pixel;
using platform::headless::RecordingMessageBoxes;
using platform::win32::Win32Window;

namespace {

class Win32GLView : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win32Probe::ResetDrawGuard();
        platform::win32::InstallFontFactory();
    }
    void TearDown() override { Win32Probe::ResetDrawGuard(); }

    // A shown top-level window whose client area is width x height. A pop-up: Wine waits
    // for a window manager's word when it hides a window with a caption, and there is none.
    static bool Open(Win32Window& window, int width = 320, int height = 240)
    {
        platform::CreateStruct request;
        request.style = WS_POPUP | WS_VISIBLE;
        request.cx = width;
        request.cy = height;
        if (!window.create(request, nullptr, "GL view test"))
            return false;
        window.show();
        platform::win32::PumpMessages();
        return true;
    }

    RecordingMessageBoxes boxes;
};

bool IsRed(const Pixel& p) { return p.r > 200 && p.g < 60 && p.b < 60; }
bool IsGreen(const Pixel& p) { return p.g > 200 && p.r < 60 && p.b < 60; }
bool IsWhite(const Pixel& p) { return p.r > 200 && p.g > 200 && p.b > 200; }

// Handles messages for `ms` milliseconds, as a message loop would.
void PumpFor(int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        platform::win32::PumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// What the message-box test's timer saw of the box, and whether it pressed OK.
std::string seenText;
bool pressed = false;

BOOL CALLBACK ReadStaticText(HWND child, LPARAM)
{
    char cls[32] = {}, text[256] = {};
    GetClassNameA(child, cls, sizeof cls);
    GetWindowTextA(child, text, sizeof text);
    if (lstrcmpiA(cls, "Static") == 0 && text[0] != '\0')
        seenText = text;
    return TRUE;
}

void CALLBACK PressOkOnTheBox(HWND, UINT, UINT_PTR, DWORD)
{
    const HWND box = FindWindowA("#32770", "Zarvex");
    if (!box || pressed)
        return;
    EnumChildWindows(box, ReadStaticText, 0);
    pressed = true;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
}

}  // namespace

TEST_F(Win32GLView, RegistersTheGlClassOnceAndCreatesItsWindowOnIt)
{
    Win32Probe first, second;
    Win32Window a(first), b(second);
    ASSERT_TRUE(Open(a));

    WNDCLASSA wc{};
    ASSERT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), "GL_WINDOW_CLASS", &wc));
    EXPECT_EQ(wc.style & (CS_OWNDC | CS_HREDRAW | CS_VREDRAW),
              static_cast<UINT>(CS_OWNDC | CS_HREDRAW | CS_VREDRAW));
    EXPECT_EQ(wc.hbrBackground, nullptr);
    // A second registration under the name fails: the class is there once, for the process.
    EXPECT_FALSE(platform::RegisterClass({"GL_WINDOW_CLASS", 0, false}));

    ASSERT_TRUE(Open(b));
    for (Win32Window* w : {&a, &b}) {
        char name[64] = {};
        GetClassNameA(w->handle(), name, sizeof name);
        EXPECT_STREQ(name, "GL_WINDOW_CLASS");
        const LONG_PTR style = GetWindowLongPtrA(w->handle(), GWL_STYLE);
        EXPECT_EQ(style & (WS_CLIPSIBLINGS | WS_CLIPCHILDREN), WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(Win32GLView, SetsTheRequestedPixelFormatAndRunsSetupOnItsOwnContext)
{
    Win32Probe view;
    Win32Window window(view);
    ASSERT_TRUE(Open(window));
    ASSERT_NE(view.dc(), nullptr);
    ASSERT_NE(view.context(), nullptr);

    // The window keeps its DC (CS_OWNDC): the view's DC is the window's, format and all.
    const HDC hdc = GetDC(window.handle());
    EXPECT_EQ(hdc, view.dc()->handle());
    const int format = GetPixelFormat(hdc);
    ASSERT_GT(format, 0);
    PIXELFORMATDESCRIPTOR pfd{};
    ASSERT_NE(DescribePixelFormat(hdc, format, sizeof pfd, &pfd), 0);
    ReleaseDC(window.handle(), hdc);
    const DWORD wanted = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    EXPECT_EQ(pfd.dwFlags & wanted, wanted);
    EXPECT_EQ(pfd.iPixelType, PFD_TYPE_RGBA);
    EXPECT_GE(pfd.cColorBits, 24);
    EXPECT_GE(pfd.cDepthBits, 16);
    // The same format through the backend's own description.
    platform::PixelFormatDescriptor described;
    EXPECT_EQ(view.dc()->describePixelFormat(format, 40, &described),
              DescribePixelFormat(view.dc()->handle(), format, sizeof pfd, nullptr));
    EXPECT_EQ(described.colorBits, pfd.cColorBits);
    EXPECT_EQ(described.depthBits, pfd.cDepthBits);
    EXPECT_EQ(described.flags, pfd.dwFlags);

    // SetupGL once, then ResizeGL with the client size, each on the view's context and DC;
    // none is current between the hooks.
    ASSERT_GE(view.calls.size(), 2u);
    EXPECT_EQ(view.calls[0].hook, "SetupGL");
    EXPECT_EQ(view.calls[1].hook, "ResizeGL");
    EXPECT_EQ(view.calls[1].cx, 320);
    EXPECT_EQ(view.calls[1].cy, 240);
    for (const auto& call : view.calls) {
        EXPECT_NE(call.currentContext, nullptr) << call.hook;
        EXPECT_EQ(call.currentDC, view.dc()->handle()) << call.hook;
    }
    EXPECT_EQ(view.count("SetupGL"), 1);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_DOUBLE_EQ(view.aspect(), 320.0 / 240.0);
}

TEST_F(Win32GLView, DrawCycleDrawsTheAxesSwapsAndReleasesTheContext)
{
    Win32Probe view;
    Win32Window window(view);
    ASSERT_TRUE(Open(window));
    const int painted = window.paintCount();
    const int rendered = view.count("RenderGL");

    window.redrawNow();  // RedrawWindow with update-now: the paint has run on return
    EXPECT_EQ(window.paintCount(), painted + 1);
    EXPECT_EQ(view.count("RenderGL"), rendered + 1);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_EQ(view.glError(), 0u);

    const Frame& f = view.frame;
    ASSERT_EQ(f.width, 320);
    ASSERT_EQ(f.height, 240);
    // The x axis runs right from the centre, the y axis up; the z axis points at the eye.
    EXPECT_GT(f.count(IsRed), 20);
    EXPECT_GT(f.count(IsGreen), 20);
    const auto red = f.bounds(IsRed), green = f.bounds(IsGreen);
    ASSERT_TRUE(red && green);
    EXPECT_GE(red->left, 155);
    EXPECT_GT(red->right, 200);
    EXPECT_GE(green->bottom, 115);
    EXPECT_GT(green->top, 160);
    EXPECT_EQ(f.at(5, 5), (Pixel{0, 0, 0, 255}));  // cleared to opaque black
    EXPECT_TRUE(boxes.boxes().empty());

    // A paint asked for later (InvalidateRect) arrives through the message loop.
    window.invalidate(true);
    platform::win32::PumpMessages();
    EXPECT_EQ(view.count("RenderGL"), rendered + 2);
}

TEST_F(Win32GLView, ResizeSetsAspectAndViewportAndIgnoresAnEmptyClientArea)
{
    Win32Probe view;
    Win32Window window(view);
    ASSERT_TRUE(Open(window));

    window.resize(400, 200);
    platform::win32::PumpMessages();
    EXPECT_DOUBLE_EQ(view.aspect(), 2.0);
    const auto last = std::find_if(view.calls.rbegin(), view.calls.rend(),
                                   [](const auto& c) { return c.hook == "ResizeGL"; });
    ASSERT_NE(last, view.calls.rend());
    EXPECT_EQ(last->cx, 400);
    EXPECT_EQ(last->cy, 200);
    window.redrawNow();
    EXPECT_EQ(view.frame.width, 400);
    EXPECT_EQ(view.frame.height, 200);

    // Minimised: WM_SIZE with 0 x 0 reaches the view, which keeps its aspect and calls no hook.
    const int resizes = view.count("ResizeGL");
    ShowWindow(window.handle(), SW_MINIMIZE);
    platform::win32::PumpMessages();
    EXPECT_DOUBLE_EQ(view.aspect(), 2.0);
    EXPECT_EQ(view.count("ResizeGL"), resizes);
}

TEST_F(Win32GLView, ShowsTheSizeAllCursorOverItsClientArea)
{
    Win32Probe view;
    Win32Window window(view);
    ASSERT_TRUE(Open(window));
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    for (const UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN}) {
        const LRESULT handled = SendMessageA(window.handle(), WM_SETCURSOR,
                                             reinterpret_cast<WPARAM>(window.handle()),
                                             MAKELPARAM(HTCLIENT, message));
        EXPECT_EQ(handled, TRUE);
        EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_SIZEALL));
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    }
}

TEST_F(Win32GLView, BitmapFontBuildsItsListsWithNoErrorLeftAndDrawsText)
{
    Win32Probe view;
    bool fontListsThere = false;
    GLenum errorAfterFont = GL_NO_ERROR;
    view.setup = [&](Win32Probe& v) {
        v.createFont("Arial", 20, true, false);
        fontListsThere = v.fontBase() != 0 && glIsList(v.fontBase() + 'A') && glIsList(v.fontBase());
        errorAfterFont = glGetError();
    };
    view.render = [](Win32Probe& v) {
        glColor3f(1.0f, 1.0f, 1.0f);
        glRasterPos3f(-1.0f, -0.8f, 0.0f);
        v.drawText("PSO 42");
    };
    Win32Window window(view);
    ASSERT_TRUE(Open(window));
    EXPECT_TRUE(fontListsThere);
    // Some drivers leave an error behind after building glyphs (Wine's does): it is no frame's,
    // and must not stop the drawing.
    EXPECT_EQ(errorAfterFont, static_cast<GLenum>(GL_NO_ERROR));

    window.redrawNow();
    EXPECT_EQ(view.glError(), 0u);
    EXPECT_TRUE(boxes.boxes().empty());
    const auto text = view.frame.bounds(IsWhite);
    ASSERT_TRUE(text.has_value());
    // The text starts at the raster position, left of the centre and low in the window,
    // and is about as tall as the font.
    EXPECT_LT(text->left, 120);
    EXPECT_LT(text->top, 100);
    EXPECT_GE(text->top - text->bottom, 8);
    EXPECT_LE(text->top - text->bottom, 24);
}

TEST_F(Win32GLView, GdiFontsAreMadeFromTheLogicalFontAndGiveTheirGlyphs)
{
    platform::LogFont logFont;
    logFont.height = 20;
    logFont.weight = FW_BOLD;  // <windows.h>'s, of the same value as platform's
    logFont.faceName = "Arial";
    const std::unique_ptr<platform::Font> font = platform::CreateFontIndirect(logFont);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->logFont().weight, 700);

    platform::GlyphBitmap a, dot;
    ASSERT_TRUE(font->glyph('A', a));
    EXPECT_GT(a.width, 5);
    EXPECT_GT(a.height, 8);
    EXPECT_LE(a.height, 20);
    EXPECT_EQ(a.bits.size(), static_cast<std::size_t>((a.width + 7) / 8 * a.height));
    EXPECT_GE(a.advanceX, a.width);
    // Ink on both the bottom and the top row: the rows are all there, bottom first.
    const int stride = (a.width + 7) / 8;
    auto rowHasInk = [&](int row) {
        for (int i = 0; i < stride; ++i)
            if (a.bits[static_cast<std::size_t>(row * stride + i)] != 0)
                return true;
        return false;
    };
    EXPECT_TRUE(rowHasInk(0));
    EXPECT_TRUE(rowHasInk(a.height - 1));
    // A full stop sits on the baseline: its bitmap is small and starts at the origin's height.
    ASSERT_TRUE(font->glyph('.', dot));
    EXPECT_LT(dot.height, a.height / 2);
    EXPECT_LE(dot.originY, 1.0f);
    EXPECT_FALSE(font->glyph(300, a));
}

TEST_F(Win32GLView, PaletteIsBuiltSelectedAndRealisedAndTheDefaultPutBack)
{
    // Wine's displays need no palette, so the view is told its format needs one: the DC it
    // holds is wrapped to describe a 3-3-2 format, everything else going to the real one.
    class DescribedAsPaletteFormat final : public platform::DeviceContext {
    public:
        explicit DescribedAsPaletteFormat(std::unique_ptr<platform::DeviceContext> real)
            : m_real(std::move(real)) {}
        int choosePixelFormat(const platform::PixelFormatDescriptor& r) override
        {
            return m_real->choosePixelFormat(r);
        }
        bool setPixelFormat(int f, const platform::PixelFormatDescriptor& r) override
        {
            return m_real->setPixelFormat(f, r);
        }
        int describePixelFormat(int, unsigned, platform::PixelFormatDescriptor* out) override
        {
            platform::PixelFormatDescriptor pfd;
            // <windows.h>'s flags, of the same values as platform's.
            pfd.flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_NEED_PALETTE;
            pfd.colorBits = 8;
            pfd.redBits = 3;
            pfd.greenBits = 3;
            pfd.greenShift = 3;
            pfd.blueBits = 2;
            pfd.blueShift = 6;
            if (out)
                *out = pfd;
            return 1;
        }
        int getPixelFormat() override { return m_real->getPixelFormat(); }
        platform::GLContext* createContext() override { return m_real->createContext(); }
        bool makeCurrent(platform::GLContext* c) override { return m_real->makeCurrent(c); }
        bool deleteContext(platform::GLContext* c) override { return m_real->deleteContext(c); }
        bool swapBuffers() override { return m_real->swapBuffers(); }
        const platform::Palette* selectPalette(const platform::Palette* p, bool b) override
        {
            return m_real->selectPalette(p, b);
        }
        unsigned realizePalette() override { return m_real->realizePalette(); }
        const platform::Font* selectFont(const platform::Font* f) override
        {
            return m_real->selectFont(f);
        }
        const platform::Font* selectedFont() const override { return m_real->selectedFont(); }
        bool useFontBitmaps(unsigned a, unsigned b, std::uint32_t c) override
        {
            return m_real->useFontBitmaps(a, b, c);
        }

    private:
        std::unique_ptr<platform::DeviceContext> m_real;
    };

    Win32Probe view;
    HPALETTE selectedAtTeardown = nullptr;
    Win32Window window(view);
    ASSERT_TRUE(Open(window));
    EXPECT_EQ(view.palette(), nullptr);  // the real format needs none

    auto* real = view.dc();
    view.dcSlot() = std::make_unique<DescribedAsPaletteFormat>(std::move(view.dcSlot()));
    view.buildPalette();
    ASSERT_NE(view.palette(), nullptr);
    const HPALETTE made = real->paletteHandle(view.palette());
    ASSERT_NE(made, nullptr);
    const HDC hdc = real->handle();
    EXPECT_EQ(GetCurrentObject(hdc, OBJ_PAL), made);

    PALETTEENTRY entries[256] = {};
    ASSERT_EQ(GetPaletteEntries(made, 0, 256, entries), 256u);
    auto rgb = [&](int i) {
        return std::vector<int>{entries[i].peRed, entries[i].peGreen, entries[i].peBlue,
                                entries[i].peFlags};
    };
    EXPECT_EQ(rgb(0), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(rgb(255), (std::vector<int>{255, 255, 255, 0}));
    EXPECT_EQ(rgb(7), (std::vector<int>{255, 0, 0, 0}));
    EXPECT_EQ(rgb(2), (std::vector<int>{73, 0, 0, 0}));
    EXPECT_EQ(rgb(3), (std::vector<int>{128, 0, 0, 0}));    // a reserved colour
    EXPECT_EQ(rgb(91), (std::vector<int>{128, 128, 128, 0}));

    // Teardown selects the stock palette back into the window's own DC before releasing it.
    const HWND hwnd = window.handle();
    view.destroyed = [&](Win32Probe&) {
        const HDC own = GetDC(hwnd);
        selectedAtTeardown = static_cast<HPALETTE>(GetCurrentObject(own, OBJ_PAL));
        ReleaseDC(hwnd, own);
    };
    window.destroy();
    EXPECT_EQ(selectedAtTeardown, GetStockObject(DEFAULT_PALETTE));
}

TEST_F(Win32GLView, AGlErrorShowsOneBoxAndTheGuardStopsEveryLaterDraw)
{
    Win32Probe view;
    bool fail = false;
    view.render = [&](Win32Probe&) {
        if (fail)
            glEnd();  // no glBegin: GL_INVALID_OPERATION
    };
    Win32Window window(view);
    ASSERT_TRUE(Open(window));
    window.redrawNow();
    const int rendered = view.count("RenderGL");
    ASSERT_TRUE(boxes.boxes().empty());

    // While the box is open its own message loop paints again: nothing is drawn then.
    int rendersWhileOpen = -1;
    boxes.whileOpen([&](const RecordingMessageBoxes::Box&) {
        window.redrawNow();
        rendersWhileOpen = view.count("RenderGL");
    });
    fail = true;
    window.redrawNow();
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "GLView:\n\tAn OpenGL error occurred: invalid operation\n");
    EXPECT_EQ(boxes.boxes()[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(view.glError(), static_cast<std::uint32_t>(GL_INVALID_OPERATION));
    EXPECT_EQ(rendersWhileOpen, rendered + 1);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);

    // From now on no GL view draws, this one or another, and no second box comes.
    fail = false;
    const int painted = window.paintCount();
    window.redrawNow();
    EXPECT_EQ(window.paintCount(), painted + 1);
    Win32Probe other;
    Win32Window otherWindow(other);
    ASSERT_TRUE(Open(otherWindow));
    otherWindow.redrawNow();
    EXPECT_EQ(view.count("RenderGL"), rendered + 1);
    EXPECT_EQ(other.count("RenderGL"), 0);
    EXPECT_EQ(boxes.boxes().size(), 1u);
    EXPECT_TRUE(Win32Probe::DrawGuard());
}

TEST_F(Win32GLView, TheMessageBoxIsMessageBoxAWithTheCaptionAndText)
{
    platform::win32::InstallMessageBoxSink("Zarvex");
    // The box is modal: a thread timer, which its loop runs, reads it and presses OK.
    seenText.clear();
    pressed = false;
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, PressOkOnTheBox);
    const int answer = platform::ShowMessageBox("ChoosePixelFormat failed");
    KillTimer(nullptr, timer);
    EXPECT_TRUE(pressed);
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(seenText, "ChoosePixelFormat failed");
}

TEST_F(Win32GLView, SwarmViewTicksOnTimerOneEveryFiftyMillisecondsWhilePlaying)
{
    class Counting final : public CPSOView {
    public:
        int ticks = 0;
        unsigned lastId = 0;
        void OnTimer(unsigned id) override
        {
            ++ticks;
            lastId = id;
            CPSOView::OnTimer(id);
        }
    };
    Counting view;
    Win32Window window(view);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(Open(window, 200, 150));
    // Ticks come no faster than one per 50 ms, slower when a frame takes longer to draw
    // (a busy machine, a software renderer).
    while (view.ticks < 3 && std::chrono::steady_clock::now() - start < std::chrono::seconds(30))
        PumpFor(50);
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    EXPECT_GE(view.ticks, 3);
    EXPECT_LE(view.ticks, elapsed.count() / 50 + 1);
    EXPECT_EQ(view.lastId, CPSOView::kAnimationTimer);
    EXPECT_NEAR(view.Interp(), 0.005f * view.ticks, 1e-5f);

    // Pause kills timer 1: nothing more arrives.
    view.OnCmdMsg(ID_PAUSE, nullptr);
    PumpFor(60);
    const int paused = view.ticks;
    PumpFor(300);
    EXPECT_EQ(view.ticks, paused);
    EXPECT_TRUE(boxes.boxes().empty());
}
