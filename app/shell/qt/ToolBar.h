#pragma once

#include <cstdint>
#include <vector>

#include <QToolBar>

#include "app/shell/ControlBar.h"
#include "app/shell/Ids.h"

// A dockable toolbar whose buttons come from a toolbar resource and its bitmap; each button
// sends its command to the frame, shows the command's prompt in the status bar while the
// pointer rests on it and, where the command's string has a second field, that as tooltip.
namespace shell {

class ToolBar : public QToolBar, public ControlBar {
public:
    ToolBar();

    // Joins the frame as its bar `id`. The style's bits say where it starts docked, whether
    // it has a grip, tooltips and prompts on hover, and whether it is visible.
    bool CreateEx(FrameWnd* parent, std::uint32_t ctrlStyle, std::uint32_t style,
                  unsigned id = AFX_IDW_TOOLBAR);
    // Buttons from toolbar resource `resourceId` and bitmap `resourceId`. False when either
    // is missing or unusable; the bar then has no buttons.
    bool LoadToolBar(unsigned resourceId);
    // The sides the bar may be docked on (CBRS_ALIGN_* bits).
    void EnableDocking(std::uint32_t align);

    std::uint32_t BarStyle() const { return m_style; }
    // The command of each button, left to right; separators are not listed.
    const std::vector<QAction*>& Buttons() const { return m_buttons; }

    void OnUpdateCmdUI(FrameWnd& frame) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    FrameWnd* m_frame = nullptr;
    std::uint32_t m_style = 0;
    std::vector<QAction*> m_buttons;
};

// The Qt toolbar areas for a set of CBRS_ALIGN_* bits.
Qt::ToolBarAreas ToolBarAreas(std::uint32_t align);

}  // namespace shell
