/*
 * Gives the framework's frame a Qt main window. CreateFrameWindow builds menus and shortcuts from
 * JSON resources, lets OnCreate fill the window, and then starts the timer that keeps the control
 * bars up to date. Menu items, shortcut keys and posted events all end in ExecuteCommand, while a
 * menu asks QueryCommand for its items' states as it opens. Control bars are registered by id, and
 * showing, querying and refreshing them all go through that map.
 */
#include "app/shell/qt/FrameWnd.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include "app/shell/qt/Application.h"
#include "app/shell/qt/QtTypes.h"
#include "app/shell/BarStyles.h"
#include "app/shell/qt/CommandEvent.h"
#include "app/shell/ControlBar.h"
#include "app/shell/Document.h"
#include "app/shell/Ids.h"
#include "app/shell/qt/Resources.h"
#include "app/shell/qt/ToolBar.h"

namespace shell {

// Qt replaces "[*]" in a window title with its modified mark and shows a doubled one literally, so
// a file called "a[*].txt" must be passed as "a[*][*].txt".
QString EscapeWindowTitle(const QString& title)
{
    QString escaped = title;
    escaped.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return escaped;
}

FrameWnd::FrameWnd()
{
    // Created here but started only at the end of CreateFrameWindow, so no tick reaches a
    // half-built frame.
    m_idleTimer = new QTimer(this);
    m_idleTimer->setInterval(kIdleUpdateMs);
    connect(m_idleTimer, &QTimer::timeout, this, [this] { UpdateCmdUI(); });
}

FrameWnd::~FrameWnd()
{
    // Stopped first so that no tick can refresh the bars while the view and frame are being taken
    // apart.
    m_idleTimer->stop();
    // The view's window goes before the view object, and both before the frame.
    m_view.reset();
}

// A missing menu or an OnCreate result of -1 fails the creation; a missing shortcut table or icon
// does not.
bool FrameWnd::CreateFrameWindow(unsigned resourceId, const platform::CreateStruct& cs,
                                 const CreateContext& context)
{
    (void)cs;  // a Qt main window has its frame, caption and system menu anyway
    const Resources& res = GetResources();
    if (!LoadMenu(resourceId))
        return false;
    LoadAccelTable(resourceId);
    const QString iconPath = res.Path(Resources::IconName(resourceId));
    // QIcon accepts the path of a missing file without complaint, so the content is checked before
    // the window's icon is replaced.
    if (!res.Load(Resources::IconName(resourceId)).isEmpty())
        setWindowIcon(QIcon(iconPath));

    // The system's default size for a new top-level window: most of the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The available area leaves out task bars and docks: 1920 by 1040 gives a window of 1440
        // by 780.
        const QSize available = screen->availableGeometry().size();
        resize(available.width() * 3 / 4, available.height() * 3 / 4);
    }

    if (OnCreate(context) == -1)
        return false;
    m_idleTimer->start();
    return true;
}

bool FrameWnd::LoadMenu(unsigned id)
{
    const QJsonDocument doc = QJsonDocument::fromJson(GetResources().Load(Resources::MenuName(id)));
    if (!doc.isArray())
        return false;
    const Resources& res = GetResources();
    for (const QJsonValue& popupValue : doc.array()) {
        const QJsonObject popup = popupValue.toObject();
        QMenu* menu = menuBar()->addMenu(popup.value(QStringLiteral("text")).toString());
        for (const QJsonValue& itemValue : popup.value(QStringLiteral("items")).toArray()) {
            const QJsonObject item = itemValue.toObject();
            if (item.value(QStringLiteral("separator")).toBool()) {
                menu->addSeparator();
                continue;
            }
            const auto command = static_cast<unsigned>(item.value(QStringLiteral("id")).toInt());
            QAction* action = menu->addAction(item.value(QStringLiteral("text")).toString());
            // UpdateMenu reads the command's id back from here.
            action->setData(command);
            action->setStatusTip(res.Field(command, 0));
            connect(action, &QAction::triggered, this, [this, command] { ExecuteCommand(command); });
        }
        // States are fetched only when the menu is about to show; in between, the items keep those
        // of the last opening.
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
    }
    return true;
}

// Without a table the document is null and its array empty, so the loop adds nothing and creation
// goes on.
void FrameWnd::LoadAccelTable(unsigned id)
{
    const QJsonDocument doc =
        QJsonDocument::fromJson(GetResources().Load(Resources::AcceleratorsName(id)));
    for (const QJsonValue& value : doc.array()) {
        const QJsonObject entry = value.toObject();
        const QKeySequence keys(entry.value(QStringLiteral("keys")).toString(),
                                QKeySequence::PortableText);
        if (keys.isEmpty())
            continue;
        const auto command = static_cast<unsigned>(entry.value(QStringLiteral("id")).toInt());
        // The key stays live whatever the command's state: ExecuteCommand turns it away when
        // the command is disabled.
        auto* action = new QAction(this);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setData(command);
        connect(action, &QAction::triggered, this, [this, command] { ExecuteCommand(command); });
        // A shortcut works only once its action belongs to a widget, and this one is in no menu.
        addAction(action);
    }
}

void FrameWnd::UpdateMenu(QMenu* menu)
{
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const platform::CommandState state = QueryCommand(action->data().toUInt());
        action->setEnabled(state.enabled);
        // Must precede setChecked, which does nothing on an action that is not checkable. Setting
        // the mark emits toggled, not triggered, so it does not run the command.
        action->setCheckable(state.checked.has_value());
        if (state.checked)
            action->setChecked(*state.checked);
    }
}

// The zero-length timer puts the refresh off until control is back in the event loop, after the
// command has unwound.
void FrameWnd::OnCommandDone()
{
    // A command may have changed what the bars show; they need not wait for the next tick.
    QTimer::singleShot(0, this, [this] { UpdateCmdUI(); });
}

// Returns at once; the command runs in event() on a later turn of the loop. Qt's queue takes
// ownership of the event.
void FrameWnd::PostCommand(unsigned id)
{
    QCoreApplication::postEvent(this, new CommandEvent(id));
}

void FrameWnd::UpdateCmdUI()
{
    // Read once per round and before the bars are asked, so that the indicators IsKeyLocked serves
    // agree with each other.
    m_keyLocks = QueryKeyLocks();
    for (auto& [id, entry] : m_controlBars) {
        if (entry.widget)
            entry.bar->OnUpdateCmdUI(*this);
    }
}

// Empty means there is no such bar. isHidden reports the bar's own setting, so a bar still counts
// as shown while the frame itself is not on screen.
std::optional<bool> FrameWnd::IsBarVisible(unsigned id) const
{
    const QWidget* bar = GetControlBar(id);
    return bar ? std::optional<bool>(!bar->isHidden()) : std::nullopt;
}

void FrameWnd::ShowBar(unsigned id, bool show)
{
    ShowControlBar(GetControlBar(id), show);
}

bool FrameWnd::IsKeyLocked(unsigned indicatorId)
{
    // Before the first reading the default KeyLocks answers. Any indicator other than caps or num
    // is taken as scroll.
    const KeyLocks locks = m_keyLocks.value_or(KeyLocks{});
    return indicatorId == ID_INDICATOR_CAPS  ? locks.caps
           : indicatorId == ID_INDICATOR_NUM ? locks.num
                                              : locks.scroll;
}

void FrameWnd::DockControlBar(ToolBar* bar)
{
    if (!bar)
        return;
    // Keeps the sides that both bar and frame allow; a frame value of 0 allows any. The first
    // match in the order below wins, so left and right together give left, and no match gives top.
    const std::uint32_t sides = bar->BarStyle() & CBRS_ALIGN_ANY & (m_dockAlign ? m_dockAlign : CBRS_ALIGN_ANY);
    Qt::ToolBarArea area = Qt::TopToolBarArea;
    if (sides & CBRS_ALIGN_TOP)
        area = Qt::TopToolBarArea;
    else if (sides & CBRS_ALIGN_BOTTOM)
        area = Qt::BottomToolBarArea;
    else if (sides & CBRS_ALIGN_LEFT)
        area = Qt::LeftToolBarArea;
    else if (sides & CBRS_ALIGN_RIGHT)
        area = Qt::RightToolBarArea;
    // Qt hides a widget when its parent changes, which addToolBar may cause, so the bar's state is
    // noted here and put back afterwards.
    const bool visible = !bar->isHidden();
    bar->setAllowedAreas(bar->allowedAreas() & ToolBarAreas(m_dockAlign));
    addToolBar(area, bar);
    bar->setVisible(visible);
}

// Registering an id again replaces the earlier entry.
void FrameWnd::AddControlBar(unsigned id, QWidget* widget, ControlBar* bar)
{
    m_controlBars[id] = Bar{widget, bar};
}

QWidget* FrameWnd::GetControlBar(unsigned id) const
{
    const auto it = m_controlBars.find(id);
    return it == m_controlBars.end() ? nullptr : it->second.widget.data();
}

// Accepts null, so ShowBar with an unknown id does nothing.
void FrameWnd::ShowControlBar(QWidget* bar, bool show)
{
    if (bar)
        bar->setVisible(show);
}

void FrameWnd::SetCaption(const Text& caption)
{
    setWindowTitle(EscapeWindowTitle(ToQt(caption)));
}

NativeWindow FrameWnd::ClientParent()
{
    return FromQt(this);
}

void FrameWnd::SetClient(NativeWindow view)
{
    // QMainWindow takes ownership of the widget it is given.
    setCentralWidget(ToQt(view));
}

const Resources& FrameWnd::GetResources() const
{
    // An empty set that lives as long as the program keeps the returned reference valid when there
    // is no application.
    static const Resources none;
    const Application* app = static_cast<const Application*>(GetApp());
    return app ? app->GetResources() : none;
}

bool FrameWnd::event(QEvent* event)
{
    if (event->type() == CommandEvent::EventType()) {
        // The cast relies on the event type being registered for CommandEvent alone.
        ExecuteCommand(static_cast<CommandEvent*>(event)->Id());
        return true;
    }
    return QMainWindow::event(event);
}

void FrameWnd::closeEvent(QCloseEvent* event)
{
    // The close cannot be refused from here on: it is accepted before OnFrameClosed is told.
    event->accept();
    OnFrameClosed();
}

QMenu* FrameWnd::createPopupMenu()
{
    // The bars are shown and hidden from the View menu only.
    return nullptr;
}

}  // namespace shell
