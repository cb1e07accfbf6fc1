#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/shell/ControlBar.h"
#include "app/shell/FrameCore.h"

struct HWND__;
struct HACCEL__;

// The main frame on Win32: an overlapped window with the menu, accelerators and icon of its
// resource, the view as its client, and control bars docked at its edges.
namespace shell {

class Application;
class Document;
class Resources;
class ToolBar;

class FrameWnd : public FrameCore {
public:
    FrameWnd();
    ~FrameWnd() override;

    void PostCommand(unsigned id) override;
    void UpdateCmdUI() override;
    void ShowWindow() override;
    void UpdateWindow() override;
    void CloseWindow() override;

    void DockControlBar(ToolBar* bar);
    // Makes a bar's control: a child window of the system's class `className`, with the bar's
    // id, docked in the frame under that id. Null when the frame or the window cannot be had.
    HWND__* CreateControlBar(unsigned id, const wchar_t* className, unsigned long style,
                             ControlBar* bar);
    HWND__* GetControlBar(unsigned id) const;
    ToolBar* FindToolBar(HWND__* window) const;
    void ShowControlBar(HWND__* bar, bool show);
    // Lays out the visible bars at their edges and the view in the space left.
    void RecalcLayout();
    // What the status bar's first pane shows; the idle message when empty.
    void SetMessageText(const std::wstring& text);

    HWND__* Handle() const { return m_hwnd; }
    // The program's resources, which the system keeps in the .exe.
    const Resources& GetResources() const;
    HACCEL__* Accelerators() const { return m_accelerators; }

protected:
    bool CreateFrameWindow(unsigned resourceId, const platform::CreateStruct& cs,
                           const CreateContext& context) override;
    NativeWindow ClientParent() override { return NativeWindow(m_hwnd); }
    // The view's window is laid out with the bars, in RecalcLayout.
    void SetClient(NativeWindow) override {}
    void SetCaption(const Text& caption) override;
    std::optional<bool> IsBarVisible(unsigned id) const override;
    void ShowBar(unsigned id, bool show) override;
    bool IsKeyLocked(unsigned indicatorId) override;

private:
    friend struct FrameMessages;

    const CreateContext* m_creating = nullptr;  // while the window is being created
    std::wstring m_tipText;  // the tooltip on display: the control reads it after we return
    struct Bar {
        HWND__* window;
        ControlBar* bar;
    };
    std::map<unsigned, Bar> m_controlBars;
    HWND__* m_hwnd = nullptr;
    HACCEL__* m_accelerators = nullptr;
    void* m_icon = nullptr;
    void* m_smallIcon = nullptr;
};

}  // namespace shell
