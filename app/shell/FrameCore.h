#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/CommandTarget.h"
#include "platform/WindowClass.h"
#include "app/shell/CommandRoute.h"
#include "app/shell/HostedView.h"
#include "app/shell/Toolkit.h"

// What a program's top-level window is on every toolkit: the route every command from a
// menu, a key, a button or the event queue takes (the active view, the view's document, the
// frame and the application; the first that handles it takes it, and one that none handles
// is disabled), the frame's own commands, its title, and how it is made: the view inside it,
// the application's main window. The toolkit's FrameWnd adds the window, its menus, keys and
// bars (FrameToolkit).
namespace shell {

class ApplicationCore;
class Document;

inline constexpr std::uint32_t WS_OVERLAPPEDWINDOW = 0x00CF0000;
// The frame's title shows the document's after its own.
inline constexpr std::uint32_t FWS_ADDTOTITLE = 0x00008000;

class FrameCore : public platform::CommandTarget, public FrameToolkit {
public:
    using CreateContext = FrameCreateContext;

    FrameCore();
    FrameCore(const FrameCore&) = delete;
    FrameCore& operator=(const FrameCore&) = delete;
    ~FrameCore() override;

    // Makes the window from resource `resourceId`: its title (the first field of the
    // string), menu, accelerator table and icon; PreCreateWindow first, then OnCreate. The
    // frame is the application's main window from then on, when it has none yet. False when
    // the menu is missing, either step refuses, or the window cannot be made; the
    // application then has no main window again.
    bool LoadFrame(unsigned resourceId, ApplicationCore* app, const CreateContext& context);
    virtual bool PreCreateWindow(platform::CreateStruct& cs);
    // Creates the view as the frame's client. -1 when the view cannot be created.
    virtual int OnCreate(const CreateContext& context);
    // Shows the frame's title and the document's after it.
    void OnUpdateFrameTitle();

    // The route: the view, the view's document, the frame itself, the application.
    bool OnCmdMsg(unsigned id, platform::CommandState* state) override;
    platform::CommandState QueryCommand(unsigned id);
    // Runs the command unless it is disabled; true when a handler ran.
    bool ExecuteCommand(unsigned id);

    void EnableDocking(std::uint32_t align);

    // The application; none before LoadFrame.
    ApplicationCore* GetApp() const { return m_app; }
    Document* GetActiveDocument() const { return m_document; }
    HostedView* GetActiveView() const { return m_view.get(); }
    // The window title of the frame's resource string, without the document's part.
    const Text& GetTitle() const { return m_title; }

protected:
    // The frame's own commands: showing and hiding its bars, the key-state indicators.
    virtual bool OnFrameCmdMsg(unsigned id, platform::CommandState* state);

    // The window is gone or going: when it is the application's main window, the program
    // ends. The document is never left modified, so there is nothing to ask first.
    void OnFrameClosed();

    std::unique_ptr<HostedView> m_view;
    std::uint32_t m_dockAlign = 0;

private:
    // The title to show: the frame's own, then the document's.
    Text FrameTitle() const;
    CommandRoute Route();

    std::unique_ptr<platform::CommandTarget> m_ownCommands;
    ApplicationCore* m_app = nullptr;
    Document* m_document = nullptr;
    Text m_title;
};

}  // namespace shell
