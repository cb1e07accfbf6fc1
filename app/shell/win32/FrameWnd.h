#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/CommandTarget.h"
#include "platform/WindowClass.h"
#include "app/shell/CommandRoute.h"
#include "app/shell/ControlBar.h"
#include "HostedView.h"

struct HWND__;
struct HACCEL__;

// The main frame on Win32: an overlapped window with the menu, accelerators and icon of its
// resource, the view as its client, and control bars docked at its edges.
namespace shell {

class Application;
class Document;
class Resources;
class ToolBar;

class FrameWnd : public platform::CommandTarget {
public:
    struct CreateContext {
        ViewClass viewClass;
        Document* document = nullptr;
    };

    FrameWnd();
    FrameWnd(const FrameWnd&) = delete;
    FrameWnd& operator=(const FrameWnd&) = delete;
    ~FrameWnd() override;

    // Creates the window from resource `resourceId`: its title (the first field of the
    // string), menu, accelerator table and icon; PreCreateWindow first and OnCreate while
    // the window is being created. False when either refuses or the window cannot be made.
    bool LoadFrame(unsigned resourceId, Application* app, const CreateContext& context);
    virtual bool PreCreateWindow(platform::CreateStruct& cs);
    // Creates the view as the frame's client. -1 when the view cannot be created.
    virtual int OnCreate(const CreateContext& context);

    // The route: the view, the view's document, the frame itself, the application.
    bool OnCmdMsg(unsigned id, platform::CommandState* state) override;
    platform::CommandState QueryCommand(unsigned id);
    bool ExecuteCommand(unsigned id);
    // Posts WM_COMMAND with the id to the frame's window.
    void PostCommand(unsigned id);
    // Brings the bars' buttons and panes up to date, as the program does when idle.
    void UpdateCmdUI();

    void ShowWindow();
    void UpdateWindow();

    void EnableDocking(std::uint32_t align);
    void DockControlBar(ToolBar* bar);
    void AddControlBar(unsigned id, HWND__* window, ControlBar* bar);
    HWND__* GetControlBar(unsigned id) const;
    ToolBar* FindToolBar(HWND__* window) const;
    void ShowControlBar(HWND__* bar, bool show);
    // Lays out the visible bars at their edges and the view in the space left.
    void RecalcLayout();
    // What the status bar's first pane shows; the idle message when empty.
    void SetMessageText(const std::wstring& text);

    const Resources& GetResources() const;
    Application* GetApp() const { return m_app; }
    Document* GetActiveDocument() const { return m_document; }
    HostedView* GetActiveView() const { return m_view.get(); }
    const std::wstring& GetTitle() const { return m_title; }
    void OnUpdateFrameTitle();

    HWND__* Handle() const { return m_hwnd; }
    HACCEL__* Accelerators() const { return m_accelerators; }

protected:
    virtual bool OnFrameCmdMsg(unsigned id, platform::CommandState* state);

private:
    friend struct FrameMessages;
    CommandRoute Route();

    std::unique_ptr<platform::CommandTarget> m_ownCommands;
    Application* m_app = nullptr;
    Document* m_document = nullptr;
    const CreateContext* m_creating = nullptr;  // while the window is being created
    std::unique_ptr<HostedView> m_view;
    std::wstring m_title;
    std::wstring m_tipText;  // the tooltip on display: the control reads it after we return
    std::uint32_t m_dockAlign = 0;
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
