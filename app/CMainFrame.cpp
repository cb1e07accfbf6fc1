/*
 * Puts the two bars round the frame's view: each is created as a child of the frame and then
 * filled, the toolbar from its resource and the status bar from kIndicators.
 */
#include "app/CMainFrame.h"

#include "app/ResourceIds.h"
#include "app/shell/BarStyles.h"
#include "app/shell/Ids.h"

namespace {

// The status bar's panes: the prompt pane, then the three key-state indicators.
const unsigned kIndicators[] = {
    shell::ID_SEPARATOR,
    shell::ID_INDICATOR_CAPS,
    shell::ID_INDICATOR_NUM,
    shell::ID_INDICATOR_SCRL,
};

}  // namespace

int CMainFrame::OnCreate(const CreateContext& context)
{
    using namespace shell;
    if (FrameWnd::OnCreate(context) == -1)
        return -1;

    if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT,
                            WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS |
                                CBRS_FLYBY | CBRS_SIZE_DYNAMIC) ||
        !m_toolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;

    if (!m_statusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM) ||
        !m_statusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
        return -1;

    // Bar and frame are both opened to docking on any side before the bar is docked, and both bars
    // exist by then.
    m_toolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_toolBar);
    return 0;
}
