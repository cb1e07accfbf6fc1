#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/CommandTarget.h"
#include "platform/WindowClass.h"
#include "app/shell/CommandRoute.h"
// The toolkit's own, found on the include path its build gives.
#include "ShellText.h"
#include "app/shell/HostedView.h"

// What a program's top-level window is on every toolkit: the route every command from a
// menu, a key, a button or the event queue takes (the active view, the view's document, the
// frame and the application; the first that handles it takes it, and one that none handles
// is disabled), the frame's own commands, and its title. The toolkit's FrameWnd adds the
// window, its menus, keys and bars.
namespace shell {

class Application;
class Document;
class Resources;

inline constexpr std::uint32_t WS_OVERLAPPEDWINDOW = 0x00CF0000;
// The frame's title shows the document's after its own.
inline constexpr std::uint32_t FWS_ADDTOTITLE = 0x00008000;

class FrameCore : public platform::CommandTarget {
public:
    struct CreateContext {
        ViewClass viewClass;
        Document* document = nullptr;
    };

    FrameCore();
    FrameCore(const FrameCore&) = delete;
    FrameCore& operator=(const FrameCore&) = delete;
    ~FrameCore() override;

    // Makes the window from resource `resourceId`: its title (the first field of the
    // string), menu, accelerator table and icon; PreCreateWindow first, then OnCreate. False
    // when the menu is missing, either step refuses, or the window cannot be made.
    virtual bool LoadFrame(unsigned resourceId, Application* app, const CreateContext& context) = 0;
    virtual bool PreCreateWindow(platform::CreateStruct& cs);
    // Creates the view as the frame's client. -1 when the view cannot be created.
    virtual int OnCreate(const CreateContext& context) = 0;

    // The route: the view, the view's document, the frame itself, the application.
    bool OnCmdMsg(unsigned id, platform::CommandState* state) override;
    platform::CommandState QueryCommand(unsigned id);
    // Runs the command unless it is disabled; true when a handler ran.
    bool ExecuteCommand(unsigned id);

    void EnableDocking(std::uint32_t align);

    // The application's resources; none before LoadFrame.
    const Resources& GetResources() const;
    Application* GetApp() const { return m_app; }
    Document* GetActiveDocument() const { return m_document; }
    HostedView* GetActiveView() const { return m_view.get(); }
    // The window title of the frame's resource string, without the document's part.
    const Text& GetTitle() const { return m_title; }

protected:
    // The frame's own commands: showing and hiding its bars, the key-state indicators.
    virtual bool OnFrameCmdMsg(unsigned id, platform::CommandState* state);

    // The first steps of making the window from its resource: the frame's title, its
    // document, and PreCreateWindow's say on the style. False when PreCreateWindow refuses.
    bool BeginLoadFrame(unsigned resourceId, Application* app, const CreateContext& context,
                        platform::CreateStruct& cs);
    // The title to show: the frame's own, then the document's.
    Text FrameTitle() const;

    // What only the toolkit knows: whether the bar with this child id is shown (null when
    // there is no such bar), showing it, and whether a lock key is on.
    virtual std::optional<bool> IsBarVisible(unsigned id) const = 0;
    virtual void ShowBar(unsigned id, bool show) = 0;
    virtual bool IsKeyLocked(unsigned indicatorId) = 0;
    // After a command ran: the toolkit may bring the bars up to date.
    virtual void OnCommandDone() {}

    std::unique_ptr<HostedView> m_view;
    std::uint32_t m_dockAlign = 0;

private:
    CommandRoute Route();

    std::unique_ptr<platform::CommandTarget> m_ownCommands;
    Application* m_app = nullptr;
    Document* m_document = nullptr;
    Text m_title;
};

}  // namespace shell
