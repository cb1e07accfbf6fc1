// The cost of one frame of the swarm view's default scene at 800 x 600 on the headless
// backend, next to the same GL calls made by a bare loop with no view and no platform layer.
// Run with Mesa's software renderer (LIBGL_ALWAYS_SOFTWARE=1, llvmpipe); the timings are wall
// clock, since llvmpipe rasterises on threads of its own.
//
// The headless backend presents a frame by reading it back into memory at the swap: that
// read-back is where both loops wait for the frame to be finished, so the bare loop reads the
// frame back too. BM_FrameReadBack shows what that read-back costs on its own.
//
// BM_ViewFrame and BM_BareLoop time each on its own. On a machine busy with other work their
// figures wander with the load; BM_ViewThenBare draws the two in turn, frame by frame, so
// that both meet the same load, and reports their means and ratio (view/bare).
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bare_scene.h"
#include "platform/headless/ViewHarness.h"
#include "view/CPSOView.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kWarmUpFrames = 10;

std::string FormatLabel(const platform::PixelFormatDescriptor& f)
{
    char text[64];
    std::snprintf(text, sizeof text, "R%dG%dB%dA%d depth %d", f.redBits, f.greenBits, f.blueBits,
                  f.alphaBits, f.depthBits);
    return text;
}

// Runs BODY with the view on a headless window of the benchmark's size, paused so that frames
// come from the loop alone; skips the benchmark instead where the view gets no GL context.
template <typename Body>
void WithPausedView(benchmark::State& state, Body body)
{
    CPSOView view;
    platform::headless::HarnessOptions options;
    options.width = kWidth;
    options.height = kHeight;
    platform::headless::ViewHarness harness(view, options);
    if (!harness.created() || view.Swarm().m_particles.empty()) {
        state.SkipWithError("the view could not be created with a GL context");
        return;
    }
    view.OnPause();
    body(harness);
}

void BM_ViewFrame(benchmark::State& state)
{
    WithPausedView(state, [&](platform::headless::ViewHarness& harness) {
        // llvmpipe compiles its shader variants during the first frames of a context.
        for (int i = 0; i < kWarmUpFrames; ++i)
            harness.window().redrawNow();

        for (auto _ : state)
            harness.window().redrawNow();  // OnDraw: clear, RenderGL, swap (the read-back)

        if (!harness.messageBoxes().boxes().empty())
            state.SkipWithError(harness.messageBoxes().boxes().front().text.c_str());
        else if (harness.lastFrame().count([](const auto& p) { return p.r || p.g || p.b; }) == 0)
            state.SkipWithError("the view drew nothing");

        auto dc = harness.window().getDC();
        platform::PixelFormatDescriptor format;
        dc->describePixelFormat(dc->getPixelFormat(), platform::kPixelFormatDescriptorSize,
                                &format);
        state.SetLabel(FormatLabel(format));
    });
}
BENCHMARK(BM_ViewFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// A pbuffer context of its own, in the format the view gets: 5-6-5 colour, 16-bit depth.
class BareContext {
public:
    BareContext()
    {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay)
            return;
        m_display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (m_display == EGL_NO_DISPLAY || !eglInitialize(m_display, nullptr, nullptr) ||
            !eglBindAPI(EGL_OPENGL_API))
            return;
        const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_BIT, EGL_RED_SIZE, 5, EGL_GREEN_SIZE, 6,
                                 EGL_BLUE_SIZE, 5, EGL_DEPTH_SIZE, 16, EGL_SAMPLES, 0, EGL_NONE};
        EGLConfig configs[64];
        EGLint count = 0;
        eglChooseConfig(m_display, wanted, configs, 64, &count);
        for (EGLint i = 0; i < count && !m_config; ++i) {
            const auto size = [&](EGLint name) {
                EGLint v = 0;
                eglGetConfigAttrib(m_display, configs[i], name, &v);
                return v;
            };
            if (size(EGL_RED_SIZE) == 5 && size(EGL_GREEN_SIZE) == 6 && size(EGL_BLUE_SIZE) == 5 &&
                size(EGL_ALPHA_SIZE) == 0 && size(EGL_DEPTH_SIZE) == 16)
                m_config = configs[i];
        }
        if (!m_config)
            return;
        const EGLint extent[] = {EGL_WIDTH, kWidth, EGL_HEIGHT, kHeight, EGL_NONE};
        m_surface = eglCreatePbufferSurface(m_display, m_config, extent);
        m_context = eglCreateContext(m_display, m_config, EGL_NO_CONTEXT, nullptr);
        m_ready = m_surface != EGL_NO_SURFACE && m_context != EGL_NO_CONTEXT &&
                  eglMakeCurrent(m_display, m_surface, m_surface, m_context);
    }
    ~BareContext()
    {
        if (m_display == EGL_NO_DISPLAY)
            return;
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (m_context != EGL_NO_CONTEXT)
            eglDestroyContext(m_display, m_context);
        if (m_surface != EGL_NO_SURFACE)
            eglDestroySurface(m_display, m_surface);
    }
    bool ready() const { return m_ready; }
    void swap() { eglSwapBuffers(m_display, m_surface); }
    void acquire() { eglMakeCurrent(m_display, m_surface, m_surface, m_context); }
    void release() { eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT); }

private:
    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLConfig m_config = nullptr;
    EGLSurface m_surface = EGL_NO_SURFACE;
    EGLContext m_context = EGL_NO_CONTEXT;
    bool m_ready = false;
};

// The default scene drawn by hand in a pbuffer context of its own, swapped and read back
// as the headless window presents the view's frame.
class PbufferScene {
public:
    PbufferScene()
    {
        if (!m_gl.ready() || !platform::headless::InstallSystemFonts() || !m_scene.SetUp())
            return;
        m_scene.Resize(kWidth, kHeight);
        m_presented.resize(static_cast<std::size_t>(kWidth) * kHeight * 4);
        m_ready = glGetError() == GL_NO_ERROR;
    }

    bool ready() const { return m_ready; }
    void acquire() { m_gl.acquire(); }
    void release() { m_gl.release(); }

    // One frame, swapped and read back; the GL error state after it.
    GLenum frame()
    {
        m_scene.Draw();
        m_gl.swap();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, m_presented.data());
        return glGetError();
    }

private:
    BareContext m_gl;
    bench::BareScene m_scene;
    std::vector<unsigned char> m_presented;
    bool m_ready = false;
};

void BM_BareLoop(benchmark::State& state)
{
    PbufferScene scene;
    if (!scene.ready()) {
        state.SkipWithError("no 5-6-5 pbuffer context, or no font");
        return;
    }
    for (int i = 0; i < kWarmUpFrames; ++i)
        scene.frame();
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.frame());
    state.SetLabel("R5G6B5A0 depth 16");
}
BENCHMARK(BM_BareLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two frame by frame in turn, so that both meet the same load on a shared machine: the
// view's frame as the window paints it, then the bare frame (its context made current before
// and released after, outside the timing, since the bare loop has no platform layer).
// Reports each one's mean and their ratio.
void BM_ViewThenBare(benchmark::State& state)
{
    WithPausedView(state, [&](platform::headless::ViewHarness& harness) {
        PbufferScene scene;
        if (!scene.ready()) {
            state.SkipWithError("no 5-6-5 pbuffer context, or no font");
            return;
        }
        scene.release();
        for (int i = 0; i < kWarmUpFrames; ++i) {
            harness.window().redrawNow();
            scene.acquire();
            scene.frame();
            scene.release();
        }

        using Clock = std::chrono::steady_clock;
        Clock::duration viewTime{}, bareTime{};
        for (auto _ : state) {
            const auto t0 = Clock::now();
            harness.window().redrawNow();
            const auto t1 = Clock::now();
            scene.acquire();
            const auto t2 = Clock::now();
            benchmark::DoNotOptimize(scene.frame());
            const auto t3 = Clock::now();
            scene.release();
            viewTime += t1 - t0;
            bareTime += t3 - t2;
            state.SetIterationTime(std::chrono::duration<double>((t1 - t0) + (t3 - t2)).count());
        }
        if (!harness.messageBoxes().boxes().empty()) {
            state.SkipWithError(harness.messageBoxes().boxes().front().text.c_str());
            return;
        }
        const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
        state.counters["view_ms"] = benchmark::Counter(ms(viewTime), benchmark::Counter::kAvgIterations);
        state.counters["bare_ms"] = benchmark::Counter(ms(bareTime), benchmark::Counter::kAvgIterations);
        state.counters["view/bare"] = ms(viewTime) / ms(bareTime);
    });
}
BENCHMARK(BM_ViewThenBare)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(5.0);

// The read-back alone, of a frame drawn once: the part of both loops that presents.
void BM_FrameReadBack(benchmark::State& state)
{
    BareContext gl;
    if (!gl.ready()) {
        state.SkipWithError("no 5-6-5 pbuffer context");
        return;
    }
    glClearColor(0.2f, 0.1f, 0.3f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    std::vector<unsigned char> presented(static_cast<std::size_t>(kWidth) * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (auto _ : state) {
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, presented.data());
        benchmark::DoNotOptimize(presented.data());
    }
}
BENCHMARK(BM_FrameReadBack)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
