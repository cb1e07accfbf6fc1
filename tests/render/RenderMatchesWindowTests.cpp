// zarvex-render's pictures against the window's: the tool, run as a process, must give the
// very frame the program's view draws in a headless window that is ticked and painted tick by
// tick, as the real timer would do it, with the rotate command given after the first frame.
#include <gtest/gtest.h>

#include <QImage>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/ViewHarness.h"
#include "view/CPSOView.h"
#include "view/Commands.h"

extern char** environ;

namespace {

using platform::headless::Frame;
namespace fs = std::filesystem;

constexpr int kWidth = 200;
constexpr int kHeight = 150;

// Runs zarvex-render with these arguments; its exit status, or -1 when it did not exit.
int RunTool(const std::vector<std::string>& args)
{
    std::vector<std::string> all = {ZARVEX_RENDER_BINARY, "--quiet"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// A folder of the test's own, gone with it.
class Scratch {
public:
    Scratch()
    {
        char pattern[] = "/tmp/render-tests-XXXXXX";
        m_path = mkdtemp(pattern) ? pattern : "";
    }
    ~Scratch()
    {
        std::error_code ignored;
        if (!m_path.empty())
            fs::remove_all(m_path, ignored);
    }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// The window's frames at the given ticks, from a view set up from its swarm's first random
// state and painted at every tick on the way; rotation as a user turns it on after the first
// frame.
// With `trailMoves` above 0 the trails are that long and turned on after the first frame, as
// a user would before turning on rotation (a command that repaints would turn the scene).
std::vector<Frame> WindowFrames(bool rotate, const std::vector<int>& ticks, int trailMoves = 0)
{
    CPSOView view;
    if (trailMoves > 0)
        view.SetTrailMoves(trailMoves);
    platform::headless::HarnessOptions options;
    options.width = kWidth;
    options.height = kHeight;
    platform::headless::ViewHarness harness(view, options);
    std::vector<Frame> frames;
    if (!harness.created())
        return frames;
    int tick = 0;
    Frame frame = harness.renderFrame();
    if (trailMoves > 0)
        view.OnCmdMsg(ID_TRAILS, nullptr);
    if (rotate)
        view.OnCmdMsg(ID_ROTATE, nullptr);
    for (const int wanted : ticks) {
        for (; tick < wanted; ++tick)
            harness.tick(CPSOView::kAnimationTimer);
        frames.push_back(harness.lastFrame());
    }
    return frames;
}

// Pixels where the picture (top row first) and the frame (bottom row first) differ in
// red, green or blue; -1 when their sizes differ.
int DifferingPixels(const QImage& picture, const Frame& frame)
{
    if (picture.width() != frame.width || picture.height() != frame.height)
        return -1;
    int differing = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const QRgb seen = picture.pixel(x, frame.height - 1 - y);
            const auto p = frame.at(x, y);
            differing += (qRed(seen) != p.r || qGreen(seen) != p.g || qBlue(seen) != p.b) ? 1 : 0;
        }
    }
    return differing;
}

int LitPixels(const Frame& frame)
{
    return frame.count([](const auto& p) { return p.r > 0 || p.g > 0 || p.b > 0; });
}

std::string Size() { return std::to_string(kWidth) + "x" + std::to_string(kHeight); }

// Runs the tool for a still at `at` and compares it with the window's frame.
void ExpectStillEquals(const Scratch& scratch, const char* at, bool rotate, const Frame& window,
                       const std::vector<std::string>& more = {})
{
    const std::string what = std::string(at) + (rotate ? " rotating" : "");
    const std::string path = scratch / "still.png";
    std::vector<std::string> args = {path, "--at", at, "--size", Size()};
    if (rotate)
        args.push_back("--rotate");
    args.insert(args.end(), more.begin(), more.end());
    ASSERT_EQ(RunTool(args), 0) << what;
    const QImage picture(QString::fromStdString(path));
    ASSERT_FALSE(picture.isNull()) << what;
    EXPECT_GT(LitPixels(window), 500) << what << ": the window drew next to nothing";
    EXPECT_EQ(DifferingPixels(picture, window), 0) << what;
}

TEST(RenderMatchesWindow, StillsEqualTheWindowsFramesPixelForPixel)
{
    Scratch scratch;
    // 1:100 is tick 201 + 100; tick 300 is there to show that one tick earlier is another
    // picture (the particles have moved), so that equal pixels say something.
    const std::vector<Frame> window = WindowFrames(false, {0, 300, 301});
    ASSERT_EQ(window.size(), 3u);
    ASSERT_NE(window[1].rgba, window[2].rgba);
    ExpectStillEquals(scratch, "0:0", false, window[0]);
    ExpectStillEquals(scratch, "1:100", false, window[2]);
}

TEST(RenderMatchesWindow, RotatingStillsAndSkippedFramesEqualTheWindowsFrames)
{
    Scratch scratch;
    const std::vector<Frame> window = WindowFrames(true, {0, 100, 200, 300, 301, 400});
    ASSERT_EQ(window.size(), 6u);
    ASSERT_NE(window[3].rgba, window[4].rgba);
    ExpectStillEquals(scratch, "0:0", true, window[0]);
    ExpectStillEquals(scratch, "1:100", true, window[4]);

    // A sequence that keeps every 100th tick draws none of the ticks between, yet lands on
    // the window's angle (past 360 at the end) and iteration (the first Step at 201).
    const std::string folder = scratch / "frames";
    ASSERT_EQ(RunTool({"--frames", folder, "--iterations", "2", "--every", "100", "--rotate",
                       "--size", Size()}),
              0);
    const std::size_t kept[] = {0, 1, 2, 3, 5};
    for (std::size_t k = 0; k < std::size(kept); ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%06zu.png", k + 1);
        const QImage picture(QString::fromStdString(folder + name));
        ASSERT_FALSE(picture.isNull()) << name;
        EXPECT_EQ(DifferingPixels(picture, window[kept[k]]), 0) << name;
    }
    EXPECT_FALSE(fs::exists(folder + "/frame-000006.png")) << "2 iterations are 402 ticks";
}

TEST(RenderMatchesWindow, TrailsEqualTheWindowsWithItsTrailsOn)
{
    Scratch scratch;
    // The view keeps its trails while they are hidden, so turned on after the first frame they
    // are as long as a tool's that drew them from the start. At 1:100 there is one end; at
    // 4:100 the oldest of three has faded to black.
    const std::vector<Frame> window = WindowFrames(true, {301, 4 * 201 + 100}, 3);
    ASSERT_EQ(window.size(), 2u);
    ExpectStillEquals(scratch, "1:100", true, window[0], {"--trails", "3"});
    ExpectStillEquals(scratch, "4:100", true, window[1], {"--trails", "3"});

    // Without them the tool's picture is another: the trails were drawn.
    const std::string path = scratch / "plain.png";
    ASSERT_EQ(RunTool({path, "--at", "4:100", "--rotate", "--size", Size()}), 0);
    EXPECT_GT(DifferingPixels(QImage(QString::fromStdString(path)), window[1]), 500);
}

}  // namespace
