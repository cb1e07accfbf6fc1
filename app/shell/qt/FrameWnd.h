#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include <QMainWindow>
#include <QPointer>

#include "platform/CommandTarget.h"
#include "platform/WindowClass.h"
#include "app/shell/CommandRoute.h"
#include "app/shell/qt/HostedView.h"
#include "app/shell/qt/KeyLocks.h"

class QMenu;
class QTimer;

// A program's top-level window: caption, menu, accelerator keys, control bars, and the view
// as its client. Every command from a menu, a key, a button or the event queue enters here
// and is offered in turn to the active view, the view's document, the frame and the
// application; the first that handles it takes it, and one that none handles is disabled.
namespace shell {

class Application;
class ControlBar;
class Document;
class Resources;
class ToolBar;

inline constexpr std::uint32_t WS_OVERLAPPEDWINDOW = 0x00CF0000;
inline constexpr std::uint32_t FWS_ADDTOTITLE = 0x00008000;

class FrameWnd : public QMainWindow, public platform::CommandTarget {
public:
    struct CreateContext {
        ViewClass viewClass;
        Document* document = nullptr;
    };

    FrameWnd();
    ~FrameWnd() override;

    // Builds the window from resource `resourceId`: its title (the first field of the
    // string), menu, accelerator table and icon; then PreCreateWindow and OnCreate. False
    // when the menu is missing or either step refuses.
    bool LoadFrame(unsigned resourceId, Application* app, const CreateContext& context);
    virtual bool PreCreateWindow(platform::CreateStruct& cs);
    // Creates the view as the frame's client. -1 when the view cannot be created.
    virtual int OnCreate(const CreateContext& context);

    // The route: the view, the view's document, the frame itself, the application.
    bool OnCmdMsg(unsigned id, platform::CommandState* state) override;
    platform::CommandState QueryCommand(unsigned id);
    // Runs the command unless it is disabled; true when a handler ran.
    bool ExecuteCommand(unsigned id);
    // Queues the command; it runs when the event loop, any event loop, next gets to it.
    void PostCommand(unsigned id);
    // Shows the window and asks for its first paint.
    void ShowWindow() { show(); }
    void UpdateWindow() { update(); }
    // Brings menus' and bars' states up to date, as the program does when idle.
    void UpdateCmdUI();

    void EnableDocking(std::uint32_t align);
    void DockControlBar(ToolBar* bar);
    void AddControlBar(unsigned id, QWidget* widget, ControlBar* bar);
    QWidget* GetControlBar(unsigned id) const;
    void ShowControlBar(QWidget* bar, bool show);

    const Resources& GetResources() const;
    Application* GetApp() const { return m_app; }
    Document* GetActiveDocument() const { return m_document; }
    HostedView* GetActiveView() const { return m_view.get(); }
    // The window title of resource 128's string, without the document's part.
    const QString& GetTitle() const { return m_title; }
    void OnUpdateFrameTitle();

protected:
    // The frame's own commands: showing and hiding its bars, the key-state indicators.
    virtual bool OnFrameCmdMsg(unsigned id, platform::CommandState* state);

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    QMenu* createPopupMenu() override;

private:
    CommandRoute Route();
    bool LoadMenu(unsigned id);
    void LoadAccelTable(unsigned id);
    void UpdateMenu(QMenu* menu);

    std::unique_ptr<platform::CommandTarget> m_ownCommands;
    Application* m_app = nullptr;
    Document* m_document = nullptr;
    std::unique_ptr<HostedView> m_view;
    QString m_title;
    std::uint32_t m_dockAlign = 0;
    struct Bar {
        QPointer<QWidget> widget;
        ControlBar* bar;
    };
    std::map<unsigned, Bar> m_controlBars;
    std::optional<KeyLocks> m_keyLocks;
    QTimer* m_idleTimer = nullptr;
};

// Qt reads "[*]" in a window title as the place of the modified mark; a title that contains
// it literally (a file name, say) must escape it.
QString EscapeWindowTitle(const QString& title);

}  // namespace shell
