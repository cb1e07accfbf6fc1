// Zarvex's start-up against two bare Qt programs started the same way: the wall-clock time
// from starting the process to its first drawn frame, and the process's peak resident memory
// one second after that frame. Every program runs on the display in $DISPLAY (run under
// xvfb-run where there is none) and prints a line when its first frame is drawn; Zarvex does
// so when ZARVEX_REPORT_FIRST_FRAME is set (its reporting build, app/reporting/, which is the
// shipped program with a view that can say when it has drawn).
//
// - BM_FirstFrame/bare (startup_bench_bare): the least a Qt program with a GL surface needs,
//   a window whose surface is cleared once.
// - BM_FirstFrame/scene (startup_bench_scene): the same window drawing Zarvex's scene with
//   plain GL calls, every 50 ms as Zarvex's animation does.
// - BM_FirstFrame/shell (startup_bench_shell): Zarvex with the bare surface in place of the
//   swarm view, the application shell's share without the scene's.
//
// Where there is no GPU, Mesa's llvmpipe draws inside the process, and drawing the scene costs
// what the empty window never pays: the code pages of LLVM and llvmpipe that compiling the
// scene's shaders touches (about 13 MiB), and a whole frame's binned triangles, some 66,000 of
// them for the 230 spheres, kept until the frame is finished (about 17 MiB). The scene window
// pays them too, so Zarvex's memory is measured against it; against the empty window it is
// shown for information.
//
// BM_FirstFrameRatio starts the three in turn, iteration by iteration, so that all meet the
// same load on the machine, and reports the means and the ratios: time against the empty
// window, memory against the scene window (and, for information, against the empty window).
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// How long each program keeps running after its first frame before its peak is read: the
// animation and the first idle updates have run by then.
constexpr auto kSettle = std::chrono::seconds(1);
constexpr int kFirstFrameTimeoutMs = 30000;

struct Start {
    bool ok = false;
    double seconds = 0;  // to the first frame
    double peakMiB = 0;
};

Start Launch(const char* binary)
{
    Start result;
    int out[2];
    if (pipe(out) != 0)
        return result;

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "ZARVEX_REPORT_FIRST_FRAME=", 26) != 0)
            env.emplace_back(*e);
    }
    env.emplace_back("ZARVEX_REPORT_FIRST_FRAME=1");
    std::vector<char*> envp;
    for (std::string& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>(binary), nullptr};

    const Clock::time_point t0 = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, binary, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return result;
    }

    std::string seen;
    bool drawn = false;
    while (!drawn) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, kFirstFrameTimeoutMs) <= 0)
            break;
        char buffer[256];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        seen.append(buffer, static_cast<std::size_t>(n));
        drawn = seen.find("first frame drawn\n") != std::string::npos;
    }
    const Clock::time_point t1 = Clock::now();

    if (drawn)
        std::this_thread::sleep_for(kSettle);
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    close(out[0]);

    result.ok = drawn;
    result.seconds = std::chrono::duration<double>(t1 - t0).count();
    result.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    return result;
}

bool HaveDisplay(benchmark::State& state)
{
    if (std::getenv("DISPLAY"))
        return true;
    state.SkipWithError("needs a display: run under xvfb-run");
    return false;
}

void BM_FirstFrame(benchmark::State& state, const char* binary)
{
    if (!HaveDisplay(state))
        return;
    double mib = 0;
    for (auto _ : state) {
        const Start s = Launch(binary);
        if (!s.ok) {
            state.SkipWithError("no first frame");
            return;
        }
        state.SetIterationTime(s.seconds);
        mib += s.peakMiB;
    }
    state.counters["peak_MiB"] = mib / static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(BM_FirstFrame, bare, STARTUP_BARE_BINARY)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_FirstFrame, scene, STARTUP_SCENE_BINARY)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_FirstFrame, shell, STARTUP_SHELL_BINARY)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_FirstFrame, zarvex, ZARVEX_BINARY)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FirstFrameRatio(benchmark::State& state)
{
    if (!HaveDisplay(state))
        return;
    double bareS = 0, sceneS = 0, zarvexS = 0, bareMiB = 0, sceneMiB = 0, zarvexMiB = 0;
    for (auto _ : state) {
        const Start bare = Launch(STARTUP_BARE_BINARY);
        const Start scene = Launch(STARTUP_SCENE_BINARY);
        const Start zarvex = Launch(ZARVEX_BINARY);
        if (!bare.ok || !scene.ok || !zarvex.ok) {
            state.SkipWithError("no first frame");
            return;
        }
        state.SetIterationTime(bare.seconds + scene.seconds + zarvex.seconds);
        bareS += bare.seconds;
        sceneS += scene.seconds;
        zarvexS += zarvex.seconds;
        bareMiB += bare.peakMiB;
        sceneMiB += scene.peakMiB;
        zarvexMiB += zarvex.peakMiB;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bare_ms"] = 1000 * bareS / n;
    state.counters["scene_ms"] = 1000 * sceneS / n;
    state.counters["zarvex_ms"] = 1000 * zarvexS / n;
    state.counters["time_ratio"] = zarvexS / bareS;
    state.counters["bare_MiB"] = bareMiB / n;
    state.counters["scene_MiB"] = sceneMiB / n;
    state.counters["zarvex_MiB"] = zarvexMiB / n;
    state.counters["memory_ratio"] = zarvexMiB / sceneMiB;
    state.counters["memory_ratio_bare"] = zarvexMiB / bareMiB;
}
BENCHMARK(BM_FirstFrameRatio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace
