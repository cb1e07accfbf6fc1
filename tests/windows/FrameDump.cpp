// Draws the swarm view on the Win32 backend, in a real window, at one moment of its
// animation, and writes the frame it drew (read back before the swap) as a binary PPM. The
// moment is reached as zarvex-render reaches it: the first frame drawn, then the timer's
// ticks delivered one by one without drawing, then the frame of that tick, with the scene
// turned as the window turns it. One moment per process: the swarm's random generator is
// the program's one, never reseeded.
//
//   windows_frame_dump OUT.ppm WIDTH HEIGHT TICKS [--rotate] [--trails N]
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/headless/Frame.h"
#include "platform/headless/RecordingMessageBoxes.h"
#include "platform/win32/Win32Fonts.h"
#include "platform/win32/Win32Window.h"
#include "tests/windows/Win32Probe.h"
#include "view/CPSOView.h"
#include "view/Commands.h"

namespace {

class MomentView final : public CPSOView {
public:
    platform::headless::Frame frame;

    void OnDraw() override
    {
        if (m_paint)
            CPSOView::OnDraw();
    }

    void paint(long tick)
    {
        m_paint = true;
        ShowTick(tick);
        m_paint = false;
    }

protected:
    void RenderGL() override
    {
        CPSOView::RenderGL();
        frame = Win32Probe::ReadBack();
    }

private:
    bool m_paint = false;
};

int Fail(const char* what)
{
    std::fprintf(stderr, "windows_frame_dump: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* usage = "usage: windows_frame_dump OUT.ppm WIDTH HEIGHT TICKS [--rotate] [--trails N]";
    if (argc < 5)
        return Fail(usage);
    bool rotate = false;
    int trails = 0;
    for (int i = 5; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rotate") == 0)
            rotate = true;
        else if (std::strcmp(argv[i], "--trails") == 0 && i + 1 < argc)
            trails = std::atoi(argv[++i]);
        else
            return Fail(usage);
    }
    const std::string out = argv[1];
    const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    const long ticks = std::atol(argv[4]);
    if (width <= 0 || height <= 0 || ticks < 0 || trails < 0 || trails > SwarmTrail::kMostMoves)
        return Fail("WIDTH, HEIGHT, TICKS and N must be numbers, the sizes above 0, N at most 100");

    platform::headless::RecordingMessageBoxes boxes;
    platform::win32::InstallFontFactory();
    MomentView view;
    platform::win32::Win32Window window(view);
    platform::CreateStruct request;
    request.style = platform::WS_POPUP | platform::WS_VISIBLE;
    request.cx = width;
    request.cy = height;
    if (!window.create(request, nullptr, "frame"))
        return Fail("the view refused its window");
    if (window.clientWidth() != width || window.clientHeight() != height)
        return Fail("the window did not get the size asked for");
    if (rotate)
        view.OnCmdMsg(ID_ROTATE, nullptr);
    if (trails > 0) {
        view.SetTrailMoves(trails);
        view.ShowTrails(true);
    }

    // The window always shows the first frame, and each frame leaves GL state that the next
    // one starts from: a later moment is the window's only after a first frame.
    view.paint(0);
    for (long t = 0; t < ticks; ++t)
        view.OnTimer(CPSOView::kAnimationTimer);
    if (ticks > 0)
        view.paint(ticks);

    if (!boxes.boxes().empty())
        return Fail(("a message box: " + boxes.boxes().front().text).c_str());
    if (view.frame.width != width || view.frame.height != height)
        return Fail("no frame was drawn");
    if (!view.frame.writePpm(out))
        return Fail("cannot write the frame");
    return 0;
}
