// A GL view on screen: CGLView's coordinate axes in a window of their own, on the Win32 backend.
//
//   glview-demo                   shows the window until it is closed
//   glview-demo --seconds N       closes it after N seconds (1 to 3600)
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "glview/CGLView.h"
#include "platform/win32/Win32MessageBoxes.h"
#include "platform/win32/Win32Window.h"

namespace {

constexpr const char* kUsage = "usage: glview-demo [--seconds N]\n";

// 0 for "until closed"; -1 when the command line is wrong.
int ParseSeconds(int argc, char** argv)
{
    if (argc == 1)
        return 0;
    if (argc == 3 && std::strcmp(argv[1], "--seconds") == 0) {
        char* end = nullptr;
        const long seconds = std::strtol(argv[2], &end, 10);
        if (end != argv[2] && *end == '\0' && seconds >= 1 && seconds <= 3600)
            return static_cast<int>(seconds);
    }
    return -1;
}

// Ends the program when its one window goes.
class DemoView final : public CGLView {
public:
    void OnDestroy() override
    {
        CGLView::OnDestroy();
        platform::win32::QuitMessageLoop(0);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    const int seconds = ParseSeconds(argc, argv);
    if (seconds < 0) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    platform::win32::InstallMessageBoxSink("GL View");

    // A top-level window: under Wine a child window's GL picture does not reach the screen.
    DemoView view;
    platform::win32::Win32Window window(view);
    platform::CreateStruct request;
    request.cx = 480;
    request.cy = 360;
    if (!window.create(request, nullptr, "GL View")) {
        std::fputs("glview-demo: the view refused its window\n", stderr);
        return 1;
    }
    window.show();
    if (seconds > 0)
        platform::win32::CloseAfter(window, static_cast<unsigned>(seconds) * 1000u);
    return platform::win32::RunMessageLoop();
}
