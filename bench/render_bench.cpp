// What a film costs zarvex-render next to drawing its frames alone: frames per second of an
// 800 x 600 MP4 (H.264) film of the default length, three iterations or 603 frames, against
// drawing and reading back the same frames without a film. ffmpeg encodes in a process of
// its own while the next frame is drawn, so the film should cost little more than its frames.
//
// The frames are those of a film made with --rotate from iteration 1 on: every frame differs
// from the one before (the scene turns, the particles move), as in any film worth making.
// Run with Mesa's software renderer (llvmpipe); wall-clock times, since llvmpipe and ffmpeg
// work on threads and processes of their own.
//
// Timed one after the other, the two figures would wander apart with the load of a machine
// shared with other work; so the benchmark makes a film and then draws a film's worth of
// frames alone, in turn, and reports both rates (film_fps, frames_fps), the film's time as a
// multiple of the frames' (film/frames), and what a frame costs the processors in each
// (film_cpu_ms and ffmpeg_cpu_ms, frames_cpu_ms), in five rounds. Read the median.
//
// With a processor to spare, ffmpeg encodes beside the drawing and the film costs little
// more than its frames; where other work keeps every processor busy, the film's time
// follows its processor time instead, which the cpu figures show.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "render/FilmEncoder.h"
#include "render/FrameSource.h"
#include "base/OutputFile.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr std::int64_t kFilmFrames = 3 * kTicksPerIteration;

using Clock = std::chrono::steady_clock;

// Processor time, in seconds, of this process's threads (the drawing, llvmpipe's, the
// film's writer) or of its children that have ended (ffmpeg).
double ProcessorSeconds(int who)
{
    rusage u{};
    getrusage(who, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// The view at 800 x 600, turning, its clock at the start of iteration 1; null, with the
// benchmark skipped, where there is no GL.
std::unique_ptr<FrameSource> Frames(benchmark::State& state, std::int64_t& tick)
{
    auto source = std::make_unique<FrameSource>(kWidth, kHeight, SwarmShape{}, true);
    tick = kTicksPerIteration;
    if (!source->problem().empty() || !source->drawAt(tick)) {
        state.SkipWithError(source->problem().c_str());
        return nullptr;
    }
    return source;
}

// A film's worth of frames, drawn and read back; false when drawing failed.
bool DrawFrames(FrameSource& source, std::int64_t& tick)
{
    for (std::int64_t i = 0; i < kFilmFrames; ++i) {
        if (!source.drawAt(++tick))
            return false;
        benchmark::DoNotOptimize(source.frame());
    }
    return true;
}

// The same frames made into an MP4 film in a temporary file; the reason when that failed.
std::string MakeFilm(FrameSource& source, std::int64_t& tick)
{
    std::string error;
    OutputFile output;
    if (!output.open("/tmp/render_bench.mp4", error))
        return error;
    FilmEncoder encoder({OutputKind::Mp4, kWidth, kHeight, "20"});
    if (!encoder.start(output.temporaryPath(), error))
        return error;
    for (std::int64_t i = 0; i < kFilmFrames; ++i) {
        if (!source.drawAt(++tick))
            return source.problem();
        if (!encoder.addFrame(source.frame()))
            break;
    }
    if (!encoder.finish(error))
        return error;
    return {};  // the temporary goes with the output, never committed
}

void BM_FilmThenFrames(benchmark::State& state)
{
    std::int64_t tick = 0;
    const auto source = Frames(state, tick);
    if (!source)
        return;
    Clock::duration filmTime{}, framesTime{};
    double filmProcessor = 0.0, ffmpegProcessor = 0.0, framesProcessor = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const double self0 = ProcessorSeconds(RUSAGE_SELF);
        const double ffmpeg0 = ProcessorSeconds(RUSAGE_CHILDREN);
        if (const std::string error = MakeFilm(*source, tick); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        const auto t1 = Clock::now();
        const double self1 = ProcessorSeconds(RUSAGE_SELF);
        const double ffmpeg1 = ProcessorSeconds(RUSAGE_CHILDREN);
        if (!DrawFrames(*source, tick)) {
            state.SkipWithError(source->problem().c_str());
            return;
        }
        const auto t2 = Clock::now();
        const double self2 = ProcessorSeconds(RUSAGE_SELF);
        filmTime += t1 - t0;
        framesTime += t2 - t1;
        filmProcessor += self1 - self0;
        ffmpegProcessor += ffmpeg1 - ffmpeg0;
        framesProcessor += self2 - self1;
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    const double frames = static_cast<double>(state.iterations() * kFilmFrames);
    state.counters["film_fps"] = frames / seconds(filmTime);
    state.counters["frames_fps"] = frames / seconds(framesTime);
    state.counters["film/frames"] = seconds(filmTime) / seconds(framesTime);
    // What each frame costs the processors: where the cores are all busy with other work,
    // the film's wall-clock cost follows this instead of the overlap.
    state.counters["film_cpu_ms"] = 1000.0 * filmProcessor / frames;
    state.counters["ffmpeg_cpu_ms"] = 1000.0 * ffmpegProcessor / frames;
    state.counters["frames_cpu_ms"] = 1000.0 * framesProcessor / frames;
}
// Five rounds; their median is the figure to read, the load of a shared machine moving the
// others.
BENCHMARK(BM_FilmThenFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(10.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
