#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include <QMainWindow>
#include <QPointer>

#include "app/shell/FrameCore.h"
#include "app/shell/qt/KeyLocks.h"

class QMenu;
class QTimer;

// A program's top-level window on Qt: caption, menu, accelerator keys, control bars, and the
// view as its client; the command route and the frame's own commands are the core's.
namespace shell {

class Application;
class ControlBar;
class Document;
class Resources;
class ToolBar;

class FrameWnd : public QMainWindow, public FrameCore {
public:
    FrameWnd();
    ~FrameWnd() override;

    void ShowWindow() override { show(); }
    void UpdateWindow() override { update(); }
    void CloseWindow() override { close(); }
    void PostCommand(unsigned id) override;
    void UpdateCmdUI() override;

    void DockControlBar(ToolBar* bar);
    void AddControlBar(unsigned id, QWidget* widget, ControlBar* bar);
    QWidget* GetControlBar(unsigned id) const;
    void ShowControlBar(QWidget* bar, bool show);

    // The application's resources; none before LoadFrame.
    const Resources& GetResources() const;

protected:
    bool CreateFrameWindow(unsigned resourceId, const platform::CreateStruct& cs,
                           const CreateContext& context) override;
    NativeWindow ClientParent() override;
    void SetClient(NativeWindow view) override;
    void SetCaption(const Text& caption) override;
    std::optional<bool> IsBarVisible(unsigned id) const override;
    void ShowBar(unsigned id, bool show) override;
    bool IsKeyLocked(unsigned indicatorId) override;
    void OnCommandDone() override;

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    QMenu* createPopupMenu() override;

private:
    bool LoadMenu(unsigned id);
    void LoadAccelTable(unsigned id);
    void UpdateMenu(QMenu* menu);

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
