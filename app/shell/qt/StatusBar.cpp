/*
 * Builds a frame's status bar from a list of string ids and keeps its indicators in step with the
 * frame's commands. Create must come first, since the panes take their texts from the frame's
 * resources. SetIndicators then builds the panes, and each update shows or blanks the indicators
 * by asking the frame about their ids.
 */
#include "app/shell/qt/StatusBar.h"

#include <QLabel>

#include "platform/WindowClass.h"
#include "app/shell/qt/FrameWnd.h"
#include "app/shell/qt/Resources.h"

namespace shell {

namespace {

QLabel* MakePane(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    label->setTextFormat(Qt::PlainText);
    label->setContentsMargins(2, 0, 2, 0);
    return label;
}

}  // namespace

bool StatusBar::Create(FrameWnd* parent, std::uint32_t style, unsigned id)
{
    if (!parent)
        return false;
    m_frame = parent;
    setObjectName(QStringLiteral("StatusBar%1").arg(id));
    setSizeGripEnabled(true);
    // The frame shows status tips (prompts of menu items and buttons) in this bar.
    parent->setStatusBar(this);
    parent->AddControlBar(id, this, this);
    setVisible((style & platform::WS_VISIBLE) != 0);
    return true;
}

bool StatusBar::SetIndicators(const unsigned* ids, int count)
{
    if (!m_frame)
        return false;
    // The old panes go before the new ids are checked, so a failure below leaves the bar with no
    // panes.
    for (Pane& pane : m_panes)
        delete pane.label;
    m_panes.clear();

    const Resources& res = m_frame->GetResources();
    // All texts are looked up before any label is made, so an unknown id returns with no
    // half-built row of widgets.
    std::vector<Pane> panes;
    for (int i = 0; i < count; ++i) {
        if (ids[i] == ID_SEPARATOR) {
            panes.push_back({ids[i], res.String(AFX_IDS_IDLEMESSAGE).value_or(QString()), nullptr});
            continue;
        }
        const std::optional<QString> text = res.String(ids[i]);
        if (!text)
            return false;
        panes.push_back({ids[i], *text, nullptr});
    }

    for (Pane& pane : panes) {
        pane.label = MakePane(this);
        if (pane.id == ID_SEPARATOR) {
            // The message pane: a status tip shown by the frame covers it, and it comes back
            // when the tip goes.
            pane.label->setText(pane.text);
            // The stretch of 1 gives the message pane the room the fixed-width indicators leave.
            addWidget(pane.label, 1);
        } else {
            const int width = pane.label->fontMetrics().horizontalAdvance(pane.text);
            const QMargins m = pane.label->contentsMargins();
            // Sized for the full text, so that blanking an indicator does not shift its
            // neighbours. A text 40 pixels wide, with margins of 2 and 2 and a frame of 1, gives
            // 40 + 4 + 2 + 4 = 50.
            pane.label->setFixedWidth(width + m.left() + m.right() + 2 * pane.label->frameWidth() + 4);
            pane.label->setAlignment(Qt::AlignCenter);
            addPermanentWidget(pane.label);
        }
    }
    m_panes = std::move(panes);
    return true;
}

QString StatusBar::PaneText(int index) const
{
    const Pane& pane = m_panes.at(index);
    // A temporary message covers the label without changing its text, so it has to be asked for
    // separately.
    if (pane.id == ID_SEPARATOR && !currentMessage().isEmpty())
        return currentMessage();
    return pane.label->text();
}

void StatusBar::OnUpdateCmdUI(FrameWnd& frame)
{
    for (Pane& pane : m_panes) {
        if (pane.id == ID_SEPARATOR)
            continue;
        const QString shown = frame.QueryCommand(pane.id).enabled ? pane.text : QString();
        // Setting the text only when it differs spares the label needless work on repeated
        // updates.
        if (pane.label->text() != shown)
            pane.label->setText(shown);
    }
}

}  // namespace shell
