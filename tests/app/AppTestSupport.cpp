/*
 * Lets tests replace, watch and drive the parts of the program that normally need a user. Message
 * boxes go to a recorder, resources to a folder that can be edited, and keys and pointer moves
 * through xdotool. A modal box blocks the code that opened it, so ModalWatch polls from a timer
 * that the box's own event loop keeps serving. FakeViewApp puts a FakeView where the swarm view
 * would be, and tests read back the commands it recorded.
 */
#include "AppTestSupport.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QJsonObject>
#include <QSettings>
#include <QTimer>
#include <QWidget>

#include "app/ResourceIds.h"
#include "app/shell/qt/FrameWnd.h"

namespace apptest {

MessageRecorder::MessageRecorder()
{
    // The sink holds `this`, so it must not outlast the recorder; the destructor puts the previous
    // one back. Nested recorders therefore have to end in reverse order. Each box is answered with
    // OK.
    m_previous = platform::SetMessageBoxSink([this](const std::string& text, platform::MessageIcon,
                                                    platform::MessageButtons) {
        m_messages.push_back(text);
        return platform::IDOK;
    });
}

MessageRecorder::~MessageRecorder()
{
    platform::SetMessageBoxSink(std::move(m_previous));
}

ResourceCopy::ResourceCopy()
{
    // The iterator does not enter subfolders, so the copy is flat.
    QDirIterator it(QString::fromLatin1(kResourceRoot));
    while (it.hasNext()) {
        const QString path = it.next();
        QFile::copy(path, m_dir.filePath(QFileInfo(path).fileName()));
        // A copy takes over its source's permissions, and a read-only one would make Write fail.
        QFile::setPermissions(m_dir.filePath(QFileInfo(path).fileName()),
                              QFile::ReadOwner | QFile::WriteOwner);
    }
}

void ResourceCopy::Remove(const QString& name)
{
    QFile::remove(m_dir.filePath(name));
}

void ResourceCopy::Write(const QString& name, const QByteArray& data)
{
    QFile file(m_dir.filePath(name));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(data);
}

void ResourceCopy::RemoveString(unsigned id)
{
    QFile file(m_dir.filePath(QStringLiteral("strings.json")));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QJsonObject table = QJsonDocument::fromJson(file.readAll()).object();
    // Closed before Write opens the same file again and truncates it.
    file.close();
    table.remove(QString::number(id));
    Write(QStringLiteral("strings.json"), QJsonDocument(table).toJson());
}

bool PressKey(const char* keysym)
{
    // Only exit status 0 counts, so a run in which xdotool itself fails gives false too.
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(keysym)}) == 0;
}

bool DragPointer(QPoint from, QPoint to)
{
    auto xdotool = [](const QStringList& args) {
        return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
    };
    auto at = [](QPoint p) { return QStringList{QString::number(p.x()), QString::number(p.y())}; };
    // Only this first move is checked; when it fails, the button has not been pressed yet.
    if (!xdotool(QStringList{"mousemove"} + at(from)))
        return false;
    QTest::qWait(100);
    xdotool({"mousedown", "1"});
    constexpr int kSteps = 20;
    for (int i = 1; i <= kSteps; ++i) {
        // Multiplying before dividing makes step 20 land exactly on `to`; a drag of 100 pixels
        // advances 5 at a time.
        xdotool(QStringList{"mousemove"} + at(from + (to - from) * i / kSteps));
        QTest::qWait(30);
    }
    QTest::qWait(200);
    xdotool({"mouseup", "1"});
    QTest::qWait(300);
    return true;
}

void ParkPointer()
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        QCursor::setPos(screen, screen->geometry().bottomRight());
}

QString SettingsFile()
{
    // The object is made only to ask Qt for the path; no value is read or written.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                     QString::fromLatin1(kRegistryKey),
                     QStringLiteral("Zarvex"))
        .fileName();
}

void RemoveSettings()
{
    const QString file = SettingsFile();
    QFileInfo info(file);
    if (info.isDir())
        QDir(file).removeRecursively();
    else
        QFile::remove(file);
}

ModalWatch::ModalWatch(std::function<void(QWidget*)> action, int timeoutMs)
    : m_timer(new QTimer)
{
    QElapsedTimer clock;
    clock.start();
    // The timer is also the connection's context, so deleting it in the destructor drops this
    // lambda and the `this` it holds.
    QObject::connect(m_timer, &QTimer::timeout, m_timer, [this, action, timeoutMs, clock] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            // Stopped before the action, which may run an event loop of its own; another tick
            // there would start the action a second time.
            m_timer->stop();
            m_ran = true;
            action(modal);
        } else if (clock.elapsed() > timeoutMs) {
            m_timer->stop();
        }
    });
    m_timer->start(20);
}

ModalWatch::~ModalWatch()
{
    delete m_timer;
}

std::unique_ptr<ModalWatch> WhenModalShown(std::function<void(QWidget*)> action, int timeoutMs)
{
    return std::make_unique<ModalWatch>(std::move(action), timeoutMs);
}

FakeView::FakeView(QWidget* parent, std::vector<unsigned> handled)
    : m_handled(std::move(handled)), m_widget(new QWidget(parent))
{
}

FakeView::~FakeView()
{
    // The widget is also a child of the parent given at construction, so the view has to go while
    // that parent still lives.
    delete m_widget;
}

bool FakeView::OnCmdMsg(unsigned id, platform::CommandState* state)
{
    if (std::find(m_handled.begin(), m_handled.end(), id) == m_handled.end())
        return false;
    // A call with a state is answered but not recorded; only a call without one counts as running
    // the command.
    if (!state)
        commands.push_back({id, QApplication::activeModalWidget() != nullptr});
    return true;
}

shell::ViewClass FakeViewApp::SwarmViewClass() const
{
    // Copied by value, so the factory does not depend on the app, and a later Handle does not
    // change a factory already handed out.
    const std::vector<unsigned> handled = m_handled;
    return [handled](shell::NativeWindow parent) {
        return std::make_unique<FakeView>(shell::ToQt(parent), handled);
    };
}

FakeView* FakeViewApp::View() const
{
    shell::FrameWnd* frame = GetMainWnd();
    // Null before there is a main frame, and also when the active view is not a FakeView.
    return frame ? dynamic_cast<FakeView*>(frame->GetActiveView()) : nullptr;
}

}  // namespace apptest
