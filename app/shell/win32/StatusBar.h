#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/shell/ControlBar.h"
#include "app/shell/Ids.h"

struct HWND__;

// The system's status bar control, with panes: the first (ID_SEPARATOR) shows the idle
// message or the prompt of whatever the pointer is on and takes the width left over; each
// other pane is an indicator as wide as its text, which it shows while its command's update
// handler leaves it enabled.
namespace shell {

class FrameWnd;

class StatusBar : public ControlBar {
public:
    StatusBar() = default;
    ~StatusBar() override = default;

    bool Create(FrameWnd* parent, std::uint32_t style, unsigned id = AFX_IDW_STATUS_BAR);
    bool SetIndicators(const unsigned* ids, int count);

    HWND__* Handle() const { return m_hwnd; }
    void SetPaneText(int index, const std::wstring& text);
    // Pane widths follow the bar's width.
    void Layout();

    void OnUpdateCmdUI(FrameWnd& frame) override;

private:
    struct Pane {
        unsigned id;
        std::wstring text;
        int width;
        std::wstring shown;
    };
    HWND__* m_hwnd = nullptr;
    FrameWnd* m_frame = nullptr;
    std::vector<Pane> m_panes;
};

}  // namespace shell
