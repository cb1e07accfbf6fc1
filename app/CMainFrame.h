#pragma once

#include "app/shell/Shell.h"

// The main window: the swarm view as its client, the toolbar docked at the top and the status
// bar with its prompt pane and the Caps, Num and Scroll Lock indicators.
class CMainFrame : public shell::FrameWnd {
public:
    CMainFrame() = default;
    ~CMainFrame() override = default;

    // The view first (the base's part), then the toolbar from resource 128, then the status
    // bar; -1 at the first step that fails, and the window is not created.
    int OnCreate(const CreateContext& context) override;

    shell::ToolBar& GetToolBar() { return m_toolBar; }
    shell::StatusBar& GetStatusBar() { return m_statusBar; }

protected:
    // Constructed in this order, destroyed in reverse: the toolbar goes first.
    shell::StatusBar m_statusBar;
    shell::ToolBar m_toolBar;
};
