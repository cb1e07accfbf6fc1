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
#include "app/shell/BarStyles.h"
#include "app/shell/qt/CommandEvent.h"
#include "app/shell/CommandRoute.h"
#include "app/shell/ControlBar.h"
#include "app/shell/Document.h"
#include "app/shell/Ids.h"
#include "app/shell/qt/Resources.h"
#include "app/shell/qt/ToolBar.h"

namespace shell {

namespace {

// How often the idle update runs: often enough that a key-state indicator follows its key
// at once to the eye.
constexpr int kIdleUpdateMs = 150;

// What the view's framework base adds to every view: a view that is not split into panes
// has no next or previous pane to go to.
class ViewDefaults : public platform::CommandTarget {
public:
    bool OnCmdMsg(unsigned id, platform::CommandState* state) override
    {
        if (id != ID_NEXT_PANE && id != ID_PREV_PANE)
            return false;
        if (state)
            state->enabled = false;
        return true;
    }
};

// The frame's own handlers, as one stop on the route.
class FrameCommands : public platform::CommandTarget {
public:
    using Handler = std::function<bool(unsigned, platform::CommandState*)>;
    explicit FrameCommands(Handler handler) : m_handler(std::move(handler)) {}
    bool OnCmdMsg(unsigned id, platform::CommandState* state) override
    {
        return m_handler(id, state);
    }

private:
    Handler m_handler;
};

const Resources& NoResources()
{
    static const Resources none;
    return none;
}

}  // namespace

QString EscapeWindowTitle(const QString& title)
{
    QString escaped = title;
    escaped.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return escaped;
}

FrameWnd::FrameWnd()
    : m_ownCommands(std::make_unique<FrameCommands>(
          [this](unsigned id, platform::CommandState* state) { return OnFrameCmdMsg(id, state); }))
{
    m_idleTimer = new QTimer(this);
    m_idleTimer->setInterval(kIdleUpdateMs);
    connect(m_idleTimer, &QTimer::timeout, this, [this] { UpdateCmdUI(); });
}

FrameWnd::~FrameWnd()
{
    m_idleTimer->stop();
    // The view's window goes before the view object, and both before the frame.
    m_view.reset();
}

const Resources& FrameWnd::GetResources() const
{
    return m_app ? m_app->GetResources() : NoResources();
}

bool FrameWnd::LoadFrame(unsigned resourceId, Application* app, const CreateContext& context)
{
    m_app = app;
    m_document = context.document;
    const Resources& res = GetResources();
    m_title = StringField(res.String(resourceId).value_or(QString()), 0);

    platform::CreateStruct cs;
    cs.style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE;
    if (!PreCreateWindow(cs))
        return false;
    if (!LoadMenu(resourceId))
        return false;
    LoadAccelTable(resourceId);
    const QString iconPath = res.Path(Resources::IconName(resourceId));
    if (!res.Load(Resources::IconName(resourceId)).isEmpty())
        setWindowIcon(QIcon(iconPath));

    // The system's default size for a new top-level window: most of the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize available = screen->availableGeometry().size();
        resize(available.width() * 3 / 4, available.height() * 3 / 4);
    }

    if (m_app && !m_app->GetMainWnd())
        m_app->SetMainWnd(this);
    if (OnCreate(context) == -1) {
        if (m_app && m_app->GetMainWnd() == this)
            m_app->SetMainWnd(nullptr);
        return false;
    }
    OnUpdateFrameTitle();
    UpdateCmdUI();
    m_idleTimer->start();
    return true;
}

bool FrameWnd::PreCreateWindow(platform::CreateStruct& cs)
{
    (void)cs;
    return true;
}

int FrameWnd::OnCreate(const CreateContext& context)
{
    if (!context.viewClass)
        return 0;
    m_view = context.viewClass(this);
    if (!m_view || !m_view->Widget())
        return -1;
    setCentralWidget(m_view->Widget());
    return 0;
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
            action->setData(command);
            action->setStatusTip(StringField(res.String(command).value_or(QString()), 0));
            connect(action, &QAction::triggered, this, [this, command] { ExecuteCommand(command); });
        }
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
    }
    return true;
}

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
        action->setCheckable(state.checked.has_value());
        if (state.checked)
            action->setChecked(*state.checked);
    }
}

CommandRoute FrameWnd::Route()
{
    static ViewDefaults viewDefaults;
    return CommandRoute{m_view ? &m_view->Target() : nullptr, m_view ? &viewDefaults : nullptr,
                        m_document, m_ownCommands.get(), m_app};
}

bool FrameWnd::OnCmdMsg(unsigned id, platform::CommandState* state)
{
    return Route().Offer(id, state);
}

platform::CommandState FrameWnd::QueryCommand(unsigned id)
{
    return Route().Query(id);
}

bool FrameWnd::ExecuteCommand(unsigned id)
{
    const bool ran = Route().Execute(id);
    // A command may have changed what the bars show; they need not wait for the next tick.
    QTimer::singleShot(0, this, [this] { UpdateCmdUI(); });
    return ran;
}

void FrameWnd::PostCommand(unsigned id)
{
    QCoreApplication::postEvent(this, new CommandEvent(id));
}

void FrameWnd::UpdateCmdUI()
{
    m_keyLocks = QueryKeyLocks();
    for (auto& [id, entry] : m_controlBars) {
        if (entry.widget)
            entry.bar->OnUpdateCmdUI(*this);
    }
}

bool FrameWnd::OnFrameCmdMsg(unsigned id, platform::CommandState* state)
{
    switch (id) {
    case ID_VIEW_TOOLBAR:
    case ID_VIEW_STATUS_BAR: {
        QWidget* bar = GetControlBar(id);
        if (!bar)
            return false;
        if (state)
            state->checked = !bar->isHidden();
        else
            ShowControlBar(bar, bar->isHidden());
        return true;
    }
    case ID_INDICATOR_CAPS:
    case ID_INDICATOR_NUM:
    case ID_INDICATOR_SCRL:
        if (state) {
            const KeyLocks locks = m_keyLocks.value_or(KeyLocks{});
            state->enabled = id == ID_INDICATOR_CAPS  ? locks.caps
                             : id == ID_INDICATOR_NUM ? locks.num
                                                      : locks.scroll;
        }
        return true;
    default:
        return false;
    }
}

void FrameWnd::EnableDocking(std::uint32_t align)
{
    m_dockAlign = align & CBRS_ALIGN_ANY;
}

void FrameWnd::DockControlBar(ToolBar* bar)
{
    if (!bar)
        return;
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
    const bool visible = !bar->isHidden();
    bar->setAllowedAreas(bar->allowedAreas() & ToolBarAreas(m_dockAlign));
    addToolBar(area, bar);
    bar->setVisible(visible);
}

void FrameWnd::AddControlBar(unsigned id, QWidget* widget, ControlBar* bar)
{
    m_controlBars[id] = Bar{widget, bar};
}

QWidget* FrameWnd::GetControlBar(unsigned id) const
{
    const auto it = m_controlBars.find(id);
    return it == m_controlBars.end() ? nullptr : it->second.widget.data();
}

void FrameWnd::ShowControlBar(QWidget* bar, bool show)
{
    if (bar)
        bar->setVisible(show);
}

void FrameWnd::OnUpdateFrameTitle()
{
    QString title = m_title;
    if (m_document)
        title += QStringLiteral(" - ") + m_document->GetTitle();
    setWindowTitle(EscapeWindowTitle(title));
}

bool FrameWnd::event(QEvent* event)
{
    if (event->type() == CommandEvent::EventType()) {
        ExecuteCommand(static_cast<CommandEvent*>(event)->Id());
        return true;
    }
    return QMainWindow::event(event);
}

void FrameWnd::closeEvent(QCloseEvent* event)
{
    // The document is never left modified, so there is nothing to ask.
    event->accept();
    if (m_app && m_app->GetMainWnd() == this)
        m_app->OnMainWindowClosed();
}

QMenu* FrameWnd::createPopupMenu()
{
    // The bars are shown and hidden from the View menu only.
    return nullptr;
}

}  // namespace shell
