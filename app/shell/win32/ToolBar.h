#pragma once

#include <cstdint>
#include <vector>

#include "app/shell/ControlBar.h"
#include "app/shell/Ids.h"

struct HWND__;
struct HBITMAP__;

// The system's toolbar control, with buttons from a toolbar resource and its bitmap; each
// button sends its command to the frame, shows the command's prompt in the status bar while
// the pointer rests on it and, where the command's string has a second field, that as
// tooltip.
namespace shell {

class FrameWnd;

class ToolBar : public ControlBar {
public:
    ToolBar() = default;
    ~ToolBar() override;

    bool CreateEx(FrameWnd* parent, std::uint32_t ctrlStyle, std::uint32_t style,
                  unsigned id = AFX_IDW_TOOLBAR);
    // Buttons from toolbar resource `resourceId` and bitmap `resourceId`. False when either
    // is missing or unusable.
    bool LoadToolBar(unsigned resourceId);
    void EnableDocking(std::uint32_t align) { m_dockAlign = align; }

    std::uint32_t BarStyle() const { return m_style; }
    HWND__* Handle() const { return m_hwnd; }
    const std::vector<unsigned>& Buttons() const { return m_buttons; }

    void OnUpdateCmdUI(FrameWnd& frame) override;

private:
    HWND__* m_hwnd = nullptr;
    HBITMAP__* m_bitmap = nullptr;
    std::uint32_t m_style = 0;
    std::uint32_t m_dockAlign = 0;
    std::vector<unsigned> m_buttons;
};

}  // namespace shell
