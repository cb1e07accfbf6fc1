#pragma once

#include <cstdint>
#include <vector>

#include <QStatusBar>

#include "app/shell/ControlBar.h"
#include "app/shell/Ids.h"

class QLabel;

// A status bar of panes: the first (ID_SEPARATOR) shows the idle message or the prompt of
// whatever the pointer is on and takes the width left over; each other pane is an
// indicator as wide as its text, which it shows while its command's update handler leaves
// it enabled.
namespace shell {

class StatusBar : public QStatusBar, public ControlBar {
public:
    StatusBar() = default;

    bool Create(FrameWnd* parent, std::uint32_t style, unsigned id = AFX_IDW_STATUS_BAR);
    // One pane per id. False, and no panes, when an indicator's text is missing from the
    // string table.
    bool SetIndicators(const unsigned* ids, int count);

    int PaneCount() const { return static_cast<int>(m_panes.size()); }
    // What the pane shows now: for the first pane the prompt on display or else the idle
    // message; for an indicator its text or nothing.
    QString PaneText(int index) const;
    QLabel* PaneLabel(int index) const { return m_panes.at(index).label; }

    void OnUpdateCmdUI(FrameWnd& frame) override;

private:
    struct Pane {
        unsigned id;
        QString text;
        QLabel* label;
    };

    FrameWnd* m_frame = nullptr;
    std::vector<Pane> m_panes;
};

}  // namespace shell
