#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QTemporaryDir>

#include "app/CZarvexApp.h"
#include "app/shell/qt/Application.h"
#include "app/shell/qt/QtTypes.h"
#include "app/shell/HostedView.h"
#include "platform/MessageBox.h"

class QTimer;
class QWidget;

namespace apptest {

// Records the message boxes shown while it lives, instead of showing them.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    const std::vector<std::string>& Messages() const { return m_messages; }

private:
    std::vector<std::string> m_messages;
    platform::MessageBoxSink m_previous;
};

// A copy of the program's resources in a folder, to change before a program reads them.
class ResourceCopy {
public:
    ResourceCopy();
    QString Root() const { return m_dir.path(); }
    void Remove(const QString& name);
    void Write(const QString& name, const QByteArray& data);
    // Drops one entry of the string table.
    void RemoveString(unsigned id);

private:
    QTemporaryDir m_dir;
};

// Presses and releases a key (an X keysym name such as "Scroll_Lock") on the display's
// keyboard; false when xdotool cannot be run.
bool PressKey(const char* keysym);

// Drags with the display's pointer from one point of the screen to another, button 1 held,
// letting the program see every step; false when xdotool cannot be run.
bool DragPointer(QPoint from, QPoint to);

// Moves the display's pointer to the screen's far corner, away from where windows open: a
// pointer left over a spot where a button appears (by an earlier test, or a program driven
// from outside) hovers the button as its window shows, and its prompt replaces the idle
// message in the status bar.
void ParkPointer();

// The settings file the program writes, in the test's own home.
QString SettingsFile();
void RemoveSettings();

// Runs `action` on the next modal widget to be shown (a dialog, a message box), once it is
// on screen; gives up after `timeoutMs`, or when the watch goes out of scope.
class ModalWatch {
public:
    ModalWatch(std::function<void(QWidget*)> action, int timeoutMs);
    ModalWatch(const ModalWatch&) = delete;
    ModalWatch& operator=(const ModalWatch&) = delete;
    ~ModalWatch();
    bool operator*() const { return m_ran; }  // whether the action ran

private:
    QTimer* m_timer;
    bool m_ran = false;
};
std::unique_ptr<ModalWatch> WhenModalShown(std::function<void(QWidget*)> action, int timeoutMs = 5000);

// A view that handles the commands it is told to and records every one it runs.
struct RecordedCommand {
    unsigned id;
    bool modalOpen;  // whether a modal dialog was open when the command ran
};

class FakeView : public shell::HostedView, public platform::CommandTarget {
public:
    FakeView(QWidget* parent, std::vector<unsigned> handled);
    ~FakeView() override;
    platform::CommandTarget& Target() override { return *this; }
    shell::NativeWindow Window() override { return shell::FromQt(m_widget); }
    bool OnCmdMsg(unsigned id, platform::CommandState* state) override;

    std::vector<RecordedCommand> commands;

private:
    std::vector<unsigned> m_handled;
    QWidget* m_widget;
};

// The program with a fake view in place of the swarm view.
class FakeViewApp : public CZarvexApp {
public:
    // The commands the view will handle; set before start-up.
    void Handle(std::vector<unsigned> handled) { m_handled = std::move(handled); }
    FakeView* View() const;

protected:
    shell::ViewClass SwarmViewClass() const override;

private:
    std::vector<unsigned> m_handled;
};

}  // namespace apptest
