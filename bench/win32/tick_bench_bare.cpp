// The floor zarvex.exe's animation is measured against: a bare top-level Win32 window with a
// WGL context that redraws the swarm view's scene with plain GL calls on every tick of a 50 ms
// timer, as the program's view does, and nothing else.
//
//   tick_bench_bare [--seconds N] [--size WxH] [--read-back] [--child] [--release-context]
//                   [--redraw] [--laid-out]
//
// Prints "frame N WxH" (and the digest with --read-back) on standard output after each frame is presented (the driver,
// tick_bench.py, timestamps those lines as it does zarvex.exe's), and at the end a summary
// timed from inside: from the process's creation to the first frame, and ticks a second
// from the first frame on. --read-back also reads each frame back and digests it, as
// zarvex.exe does when ZARVEX_REPORT_FRAME_DIGESTS is set, so that the two do the same work.
// The other switches take on, one by one, how the program's view draws: in a child window,
// with its context made current for each frame and released after it, painted by an
// immediate redraw, and made tiny and sized only after its GL set-up, as a frame lays out
// the view it has made; a profile can then tell their cost apart from the program's own.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/bare_scene.h"
#include "platform/win32/Win32Fonts.h"
#include "platform/win32/WinApi.h"

namespace {

constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kTickMilliseconds = 50;  // the program's clock: 20 ticks a second
constexpr const char* kUsage =
    "usage: tick_bench_bare [--seconds N] [--size WxH] [--read-back] [--child] [--release-context]\n"
    "                       [--redraw] [--laid-out]\n";

struct Options {
    int seconds = 20;
    int width = 640, height = 480;
    bool readBack = false;
    bool child = false;           // GL in a child window of a plain top-level window
    bool releaseContext = false;  // the context made current for each frame and released after
    bool redraw = false;  // each tick redraws the window at once, the frame drawn in WM_PAINT
    bool laidOut = false;  // made 1x1, given its size once the context and lists exist
};

bool Parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        char* end = nullptr;
        if (std::strcmp(arg, "--read-back") == 0) {
            options.readBack = true;
        } else if (std::strcmp(arg, "--child") == 0) {
            options.child = true;
        } else if (std::strcmp(arg, "--release-context") == 0) {
            options.releaseContext = true;
        } else if (std::strcmp(arg, "--redraw") == 0) {
            options.redraw = true;
        } else if (std::strcmp(arg, "--laid-out") == 0) {
            options.laidOut = true;
        } else if (std::strcmp(arg, "--seconds") == 0 && i + 1 < argc) {
            const long seconds = std::strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || seconds < 1 || seconds > 3600)
                return false;
            options.seconds = static_cast<int>(seconds);
        } else if (std::strcmp(arg, "--size") == 0 && i + 1 < argc) {
            const long w = std::strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != 'x')
                return false;
            const char* rest = end + 1;
            const long h = std::strtol(rest, &end, 10);
            if (end == rest || *end != '\0' || w < 1 || w > 8192 || h < 1 || h > 8192)
                return false;
            options.width = static_cast<int>(w);
            options.height = static_cast<int>(h);
        } else {
            return false;
        }
    }
    return true;
}

// Wall-clock time in 100 ns units, the unit of the process's creation time.
std::int64_t Now()
{
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    return (static_cast<std::int64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

std::int64_t ProcessCreated()
{
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return 0;
    return (static_cast<std::int64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

struct Bench {
    Options options;
    HDC dc = nullptr;
    HGLRC context = nullptr;
    bench::BareScene scene;
    std::vector<unsigned char> pixels;
    unsigned long frames = 0;
    std::int64_t firstFrame = 0, lastFrame = 0;
    std::uint64_t digest = 0;

    void Frame()
    {
        if (options.releaseContext)
            wglMakeCurrent(dc, context);
        scene.Draw();
        if (options.readBack) {
            pixels.resize(static_cast<std::size_t>(options.width) * options.height * 4);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, options.width, options.height, GL_RGBA, GL_UNSIGNED_BYTE,
                         pixels.data());
            digest = 0xcbf29ce484222325ull;  // FNV-1a, as the program's report
            for (unsigned char byte : pixels)
                digest = (digest ^ byte) * 0x100000001b3ull;
        }
        SwapBuffers(dc);
        if (options.releaseContext)
            wglMakeCurrent(nullptr, nullptr);
        lastFrame = Now();
        if (++frames == 1)
            firstFrame = lastFrame;
        if (options.readBack)
            std::printf("frame %lu %dx%d %016llx\n", frames, options.width, options.height,
                        static_cast<unsigned long long>(digest));
        else
            std::printf("frame %lu %dx%d\n", frames, options.width, options.height);
        std::fflush(stdout);
    }
};

Bench* g_bench = nullptr;

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        if (wParam == kTickTimer) {
            if (g_bench->options.redraw)
                RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            else
                g_bench->Frame();
            return 0;
        }
        break;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        if (g_bench->options.redraw && g_bench->frames > 0)
            g_bench->Frame();
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;  // GL covers the whole client area
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv)
{
    Bench bench;
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!Parse(argc, argv, bench.options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    g_bench = &bench;
    const std::int64_t created = ProcessCreated();
    platform::win32::InstallFontFactory();

    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass = {};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = "ZarvexTickBenchBare";
    if (!RegisterClassA(&windowClass)) {
        std::fputs("tick_bench_bare: RegisterClass failed\n", stderr);
        return 1;
    }
    // Captionless, as the Windows tests' windows: with a caption and no window manager,
    // closing takes seconds under Wine. The client area is the whole window.
    // With --child the GL window is the child of a plain top-level one, as a view in a frame.
    HWND parent = nullptr;
    if (bench.options.child) {
        WNDCLASSA parentClass = {};
        parentClass.lpfnWndProc = DefWindowProcA;
        parentClass.hInstance = instance;
        parentClass.lpszClassName = "ZarvexTickBenchParent";
        if (RegisterClassA(&parentClass))
            parent = CreateWindowExA(0, parentClass.lpszClassName, "Zarvex - bare parent",
                                     WS_POPUP | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0,
                                     bench.options.width, bench.options.height, nullptr, nullptr,
                                     instance, nullptr);
        if (!parent) {
            std::fputs("tick_bench_bare: CreateWindow failed\n", stderr);
            return 1;
        }
    }
    const HWND hwnd = CreateWindowExA(0, windowClass.lpszClassName, "Zarvex - bare GL window",
                                      (parent ? WS_CHILD : WS_POPUP) | WS_CLIPCHILDREN |
                                          WS_CLIPSIBLINGS,
                                      0, 0, bench.options.laidOut ? 1 : bench.options.width,
                                      bench.options.laidOut ? 1 : bench.options.height, parent,
                                      nullptr, instance, nullptr);
    if (!hwnd) {
        std::fputs("tick_bench_bare: CreateWindow failed\n", stderr);
        return 1;
    }
    bench.dc = GetDC(hwnd);
    // What the view asks for: 16-bit colour and depth, double-buffered, drawn by GL.
    PIXELFORMATDESCRIPTOR format = {.nSize = sizeof(PIXELFORMATDESCRIPTOR),
                                    .nVersion = 1,
                                    .dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER,
                                    .iPixelType = PFD_TYPE_RGBA,
                                    .cColorBits = 16,
                                    .cDepthBits = 16,
                                    .iLayerType = PFD_MAIN_PLANE};
    const int chosen = ChoosePixelFormat(bench.dc, &format);
    if (chosen == 0 || !SetPixelFormat(bench.dc, chosen, &format)) {
        std::fputs("tick_bench_bare: no pixel format\n", stderr);
        return 1;
    }
    const HGLRC context = bench.context = wglCreateContext(bench.dc);
    if (!context || !wglMakeCurrent(bench.dc, context)) {
        std::fputs("tick_bench_bare: no GL context\n", stderr);
        return 1;
    }
    if (!bench.scene.SetUp()) {
        // Wine's GDI leaves GL errors behind building glyph lists; drawing is still sound.
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    if (bench.options.laidOut)
        SetWindowPos(hwnd, nullptr, 0, 0, bench.options.width, bench.options.height,
                     SWP_NOZORDER | SWP_NOMOVE);
    bench.scene.Resize(bench.options.width, bench.options.height);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    // The first frame at once, as a view paints when first shown; then one a tick.
    bench.Frame();
    SetTimer(hwnd, kTickTimer, kTickMilliseconds, nullptr);

    const std::int64_t deadline = bench.firstFrame + std::int64_t{bench.options.seconds} * 10000000;
    MSG message;
    while (Now() < deadline) {
        // Waits at most until the deadline for a message; the timer brings one every tick.
        const DWORD left = static_cast<DWORD>((deadline - Now()) / 10000 + 1);
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, left, QS_ALLINPUT) == WAIT_TIMEOUT)
            continue;
        bool quit = false;
        // The deadline is checked between messages too: a frame that takes longer than a tick
        // always leaves the next WM_TIMER waiting, and the queue would never run dry.
        while (Now() < deadline && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit = true;
                break;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (quit)
            break;
    }
    KillTimer(hwnd, kTickTimer);

    const double firstFrameMs = created ? (bench.firstFrame - created) / 1e4 : -1.0;
    const double span = (bench.lastFrame - bench.firstFrame) / 1e7;
    // Ticks after the first frame over the time they took.
    const double ticksPerSecond = span > 0 ? (bench.frames - 1) / span : 0.0;
    std::printf("summary first-frame-ms %.1f ticks %lu seconds %.2f ticks-per-second %.2f%s\n",
                firstFrameMs, bench.frames - 1, span, ticksPerSecond,
                bench.options.readBack ? " read-back" : "");
    std::fflush(stdout);

    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);
    ReleaseDC(hwnd, bench.dc);
    DestroyWindow(hwnd);
    if (parent)
        DestroyWindow(parent);
    return 0;
}
