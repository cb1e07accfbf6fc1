#include "app/shell/qt/ToolBar.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QToolButton>

#include "app/shell/BarStyles.h"
#include "app/shell/qt/FrameWnd.h"
#include "app/shell/qt/PixelIcon.h"
#include "app/shell/qt/Resources.h"
#include "app/shell/qt/ToolBarResource.h"

namespace shell {

namespace {

// The frame adds this much to each image to make a button.
constexpr int kButtonMargin = 7;

const char* const kTooltipProperty = "zarvexTooltip";

}  // namespace

Qt::ToolBarAreas ToolBarAreas(std::uint32_t align)
{
    Qt::ToolBarAreas areas;
    if (align & CBRS_ALIGN_LEFT)
        areas |= Qt::LeftToolBarArea;
    if (align & CBRS_ALIGN_TOP)
        areas |= Qt::TopToolBarArea;
    if (align & CBRS_ALIGN_RIGHT)
        areas |= Qt::RightToolBarArea;
    if (align & CBRS_ALIGN_BOTTOM)
        areas |= Qt::BottomToolBarArea;
    return areas;
}

ToolBar::ToolBar()
{
    // Until the frame allows docking, the bar stays where it is put.
    setAllowedAreas(Qt::NoToolBarArea);
    setFloatable(false);
    setMovable(false);
}

bool ToolBar::CreateEx(FrameWnd* parent, std::uint32_t ctrlStyle, std::uint32_t style,
                       unsigned id)
{
    if (!parent)
        return false;
    (void)ctrlStyle;  // buttons in a Qt toolbar are flat already
    m_frame = parent;
    m_style = style;
    setParent(parent);
    setObjectName(QStringLiteral("ToolBar%1").arg(id));
    setMovable((style & CBRS_GRIPPER) != 0);
    setVisible((style & WS_VISIBLE) != 0);
    parent->AddControlBar(id, this, this);
    return true;
}

bool ToolBar::LoadToolBar(unsigned resourceId)
{
    if (!m_frame)
        return false;
    const Resources& res = m_frame->GetResources();
    const std::optional<ToolBarTemplate> layout =
        ParseToolBarResource(res.Load(Resources::ToolBarName(resourceId)));
    if (!layout)
        return false;
    const std::optional<std::vector<QImage>> images =
        LoadButtonImages(res.Load(Resources::BitmapName(resourceId)), layout->imageWidth,
                         layout->imageHeight, layout->ButtonCount(), palette());
    if (!images)
        return false;

    clear();
    m_buttons.clear();
    setIconSize(QSize(layout->imageWidth, layout->imageHeight));
    std::size_t image = 0;
    for (unsigned id : layout->items) {
        if (id == 0) {
            addSeparator();
            continue;
        }
        const QString prompt = res.Field(id, 0);
        const QString tooltip = res.Field(id, 1);
        auto* action = addAction(PixelIcon((*images)[image++]),
                                 tooltip.isEmpty() ? prompt : tooltip);
        action->setData(id);
        action->setProperty(kTooltipProperty, tooltip);
        if (m_style & CBRS_FLYBY)
            action->setStatusTip(prompt);
        connect(action, &QAction::triggered, this, [this, id] { m_frame->ExecuteCommand(id); });
        if (QWidget* button = widgetForAction(action)) {
            button->setFixedSize(layout->imageWidth + kButtonMargin,
                                 layout->imageHeight + kButtonMargin);
            button->installEventFilter(this);
        }
        m_buttons.push_back(action);
    }
    return true;
}

void ToolBar::EnableDocking(std::uint32_t align)
{
    setAllowedAreas(ToolBarAreas(align));
    setFloatable(align != 0);
    setMovable(align != 0 && (m_style & CBRS_GRIPPER) != 0);
}

void ToolBar::OnUpdateCmdUI(FrameWnd& frame)
{
    for (QAction* action : m_buttons)
        action->setEnabled(frame.QueryCommand(action->data().toUInt()).enabled);
}

bool ToolBar::event(QEvent* event)
{
    // A floating bar is a window of its own, where Qt stops a button's prompt on its way up;
    // the frame's status bar shows it all the same.
    if (event->type() == QEvent::StatusTip && isWindow() && m_frame)
        return QCoreApplication::sendEvent(m_frame, event);
    return QToolBar::event(event);
}

bool ToolBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        // A button shows a tooltip only where its command's string has one; Qt would
        // otherwise fall back on the action's text.
        auto* button = qobject_cast<QToolButton*>(watched);
        QAction* action = button ? button->defaultAction() : nullptr;
        if (!(m_style & CBRS_TOOLTIPS) || !action ||
            action->property(kTooltipProperty).toString().isEmpty())
            return true;
    }
    return QToolBar::eventFilter(watched, event);
}

}  // namespace shell
