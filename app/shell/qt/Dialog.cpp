/*
 * Turns a JSON dialog resource into a running modal dialog. RunModal loads the resource,
 * ParseDialogTemplate checks it and yields plain structures, and Build makes the widgets, scaling
 * dialog units to pixels by base units measured from the dialog's font. Build names controls after
 * their ids, and the text and focus methods find them again by those names. Button clicks, Esc and
 * the close box all arrive at OnButtonClicked, and EndDialog ends the modal loop with a result.
 */
#include "app/shell/qt/Dialog.h"

#include <QApplication>
#include <QGroupBox>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/shell/Ids.h"
#include "app/shell/qt/Application.h"
#include "app/shell/qt/QtTypes.h"
#include "app/shell/qt/FrameWnd.h"
#include "app/shell/qt/Resources.h"

namespace shell {

namespace {

// The size the system shows a static icon at.
constexpr int kIconSize = 32;

// A missing or non-numeric member counts as 0. The caller rejects a dialog without a size, but a
// control without one is accepted with an empty rectangle.
QRect RectOf(const QJsonObject& o)
{
    auto v = [&o](const char* key) { return o.value(QLatin1String(key)).toInt(); };
    return QRect(v("x"), v("y"), v("cx"), v("cy"));
}

}  // namespace

std::optional<DialogTemplate> ParseDialogTemplate(const QByteArray& data)
{
    const QJsonDocument doc = QJsonDocument::fromJson(data);
    // Empty or malformed data parses to a null document, which is not an object, so a resource
    // that failed to load ends here too.
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject root = doc.object();
    DialogTemplate result;
    result.caption = root.value(QStringLiteral("caption")).toString();
    result.rect = RectOf(root);
    const QJsonObject font = root.value(QStringLiteral("font")).toObject();
    result.fontFace = font.value(QStringLiteral("face")).toString();
    // A missing size means 8 points, while an explicit zero or negative one fails the check below.
    result.pointSize = font.value(QStringLiteral("points")).toInt(8);
    if (result.rect.width() <= 0 || result.rect.height() <= 0 || result.pointSize <= 0)
        return std::nullopt;

    for (const QJsonValue& value : root.value(QStringLiteral("controls")).toArray()) {
        const QJsonObject c = value.toObject();
        const QString kind = c.value(QStringLiteral("kind")).toString();
        DialogControl control;
        // An unknown kind rejects the whole template, so a dialog is not shown with a control
        // missing.
        if (kind == QLatin1String("icon"))
            control.kind = DialogControl::Kind::Icon;
        else if (kind == QLatin1String("ltext"))
            control.kind = DialogControl::Kind::Text;
        else if (kind == QLatin1String("defpushbutton"))
            control.kind = DialogControl::Kind::DefaultButton;
        else if (kind == QLatin1String("pushbutton"))
            control.kind = DialogControl::Kind::Button;
        else if (kind == QLatin1String("edittext"))
            control.kind = DialogControl::Kind::Edit;
        else if (kind == QLatin1String("groupbox"))
            control.kind = DialogControl::Kind::Group;
        else
            return std::nullopt;
        // -1 stands for "no id": Build leaves such a control unnamed, and Item cannot find it.
        control.id = c.value(QStringLiteral("id")).toInt(-1);
        control.text = c.value(QStringLiteral("text")).toString();
        control.icon = static_cast<unsigned>(c.value(QStringLiteral("icon")).toInt());
        control.rect = RectOf(c);
        control.noPrefix = c.value(QStringLiteral("noprefix")).toBool();
        result.controls.push_back(control);
    }
    return result;
}

// The parent is only remembered here; RunModal attaches it, or the main window when it is null.
Dialog::Dialog(unsigned templateId, QWidget* parent)
    : DialogCore(templateId), m_requestedParent(parent)
{
}

QRect Dialog::MapDialogRect(const QRect& units) const
{
    // A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
    // height; adding half the divisor rounds to the nearest pixel. With a base of 7 by 16, 50
    // units across give (350 + 2) / 4 = 88 and 14 down give (224 + 4) / 8 = 28. Build must have
    // set the base units first.
    auto x = [this](int u) { return (u * m_baseUnits.width() + 2) / 4; };
    auto y = [this](int u) { return (u * m_baseUnits.height() + 4) / 8; };
    return QRect(x(units.x()), y(units.y()), x(units.width()), y(units.height()));
}

bool Dialog::Build(const Resources& res, const DialogTemplate& layout)
{
    QFont font;
    // A face the system lacks gives way to the system's usual one, at the size asked for.
    font.setFamilies({layout.fontFace, QApplication::font().family()});
    font.setPointSize(layout.pointSize);
    // The controls inherit this font, the same one the base units are measured from, so words and
    // rectangles scale together.
    setFont(font);
    const QFontMetrics metrics(font);
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The average letter width, rounded: 52 letters that take 390 pixels give 390 / 26 = 15, then
    // (15 + 1) / 2 = 8.
    m_baseUnits = QSize((metrics.horizontalAdvance(alphabet) / 26 + 1) / 2, metrics.height());

    setWindowTitle(layout.caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // Only the template's size is used; its x and y are ignored.
    setFixedSize(MapDialogRect(QRect(QPoint(0, 0), layout.rect.size())).size());

    // The first control that takes the focus has it, as in the system's dialogs.
    QWidget* focus = nullptr;
    QLabel* lastText = nullptr;
    for (const DialogControl& control : layout.controls) {
        const QRect rect = MapDialogRect(control.rect);
        QWidget* made = nullptr;
        switch (control.kind) {
        case DialogControl::Kind::Icon: {
            auto* label = new QLabel(this);
            const QIcon icon(res.Path(Resources::IconName(control.icon)));
            label->setPixmap(icon.pixmap(kIconSize, kIconSize));
            // The rectangle gives just the position; the icon keeps its fixed size whatever the
            // template says.
            label->setGeometry(QRect(rect.topLeft(), QSize(kIconSize, kIconSize)));
            label->setObjectName(QStringLiteral("icon%1").arg(control.icon));
            made = label;
            break;
        }
        case DialogControl::Kind::Text: {
            auto* label = new QLabel(control.text, this);
            // Left to itself, QLabel guesses the format and would render words that look like HTML
            // as markup.
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setWordWrap(true);
            label->setGeometry(rect);
            made = label;
            break;
        }
        case DialogControl::Kind::Edit: {
            auto* edit = new QLineEdit(this);
            edit->setGeometry(rect);
            // A text's mnemonic takes the focus to the field after it.
            if (lastText)
                lastText->setBuddy(edit);
            if (!focus)
                focus = edit;
            made = edit;
            break;
        }
        case DialogControl::Kind::Group: {
            auto* group = new QGroupBox(control.text, this);
            group->setGeometry(rect);
            // Puts the frame beneath its siblings. A group listed after the controls it surrounds
            // would otherwise lie over them and take their mouse clicks.
            group->lower();
            made = group;
            break;
        }
        case DialogControl::Kind::DefaultButton:
        case DialogControl::Kind::Button: {
            auto* button = new QPushButton(control.text, this);
            button->setGeometry(rect);
            const bool isDefault = control.kind == DialogControl::Kind::DefaultButton;
            button->setDefault(isDefault);
            // Qt makes buttons in a dialog auto-default, so a focused plain button would take
            // Enter over; with this off, Enter stays with the default button.
            button->setAutoDefault(isDefault);
            const int id = control.id;
            connect(button, &QPushButton::clicked, this, [this, id] { OnButtonClicked(id); });
            if (!focus)
                focus = button;
            made = button;
            break;
        }
        }
        if (control.id != -1)
            made->setObjectName(QStringLiteral("item%1").arg(control.id));
        // Only a text directly before a field becomes its buddy: any control in between, or a text
        // marked noPrefix, clears the candidate.
        lastText = control.kind == DialogControl::Kind::Text && !control.noPrefix
                       ? static_cast<QLabel*>(made)
                       : nullptr;
    }
    if (focus)
        focus->setFocus();
    return true;
}

QWidget* Dialog::Item(int id) const
{
    return findChild<QWidget*>(QStringLiteral("item%1").arg(id), Qt::FindDirectChildrenOnly);
}

// A button, a group or an unknown id gives empty text, the same as an empty field.
Text Dialog::GetItemText(int id) const
{
    if (auto* edit = qobject_cast<QLineEdit*>(Item(id)))
        return FromQt(edit->text());
    if (auto* label = qobject_cast<QLabel*>(Item(id)))
        return FromQt(label->text());
    return Text();
}

void Dialog::SetItemText(int id, const Text& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(Item(id)))
        edit->setText(ToQt(text));
    else if (auto* label = qobject_cast<QLabel*>(Item(id)))
        label->setText(ToQt(text));
}

void Dialog::FocusItem(int id)
{
    QWidget* item = Item(id);
    if (!item)
        return;
    item->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(item))
        edit->selectAll();
}

void Dialog::EndDialog(int result)
{
    // Calling reject here instead would lead back into OnButtonClicked.
    done(result);
}

// The base class's reject is not called, so the dialog stays open unless the Cancel handling ends
// it.
void Dialog::reject()
{
    OnButtonClicked(IDCANCEL);
}

int Dialog::RunModal(unsigned templateId)
{
    Application* app = Application::Current();
    if (!app)
        return -1;
    const std::optional<DialogTemplate> layout =
        ParseDialogTemplate(app->GetResources().Load(Resources::DialogName(templateId)));
    if (!layout)
        return -1;
    QWidget* owner = m_requestedParent ? m_requestedParent : app->GetMainWnd();
    // The flags are passed along because setParent without them would make the dialog an embedded
    // child of its owner.
    setParent(owner, windowFlags());
    // Build comes first so that OnInitDialog finds the controls in place. If either fails, nothing
    // is shown and the result is -1.
    if (!Build(app->GetResources(), *layout) || !OnInitDialog())
        return -1;
    // Esc and the close box end as Cancel does, through reject.
    static_assert(IDOK == QDialog::Accepted);
    const int result = exec();
    // Qt's Rejected is 0, so EndDialog(0) is reported as IDCANCEL as well.
    return result == QDialog::Rejected ? IDCANCEL : result;
}

}  // namespace shell
