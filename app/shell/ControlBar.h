#pragma once

namespace shell {

class FrameWnd;

// A bar docked in a frame (toolbar, status bar): the frame finds it by its child id to show
// and hide it, and lets it bring its buttons and panes up to date when the program is idle.
class ControlBar {
public:
    ControlBar() = default;
    // A bar is its window's: a copy would be a second owner of the same control.
    ControlBar(const ControlBar&) = delete;
    ControlBar& operator=(const ControlBar&) = delete;
    virtual ~ControlBar() = default;
    virtual void OnUpdateCmdUI(FrameWnd& frame) = 0;
};

}  // namespace shell
