// The application's message box on screen: icon, caption, text, buttons, answer.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/MessageBox.h"
#include "platform/qt/MessageBoxSink.h"

namespace {

// The boxes go on screen for the test's length, under the program's name; the process gets
// back its own sink and name afterwards.
class OnScreen {
public:
    // The name is saved in the initializer list, before the body replaces it. It must be set
    // before a box opens, because the box takes its title from it.
    OnScreen() : m_name(QGuiApplication::applicationDisplayName())
    {
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Zarvex"));
    }
    ~OnScreen() { QGuiApplication::setApplicationDisplayName(m_name); }

private:
    QString m_name;
    platform::ScopedMessageBoxSink m_sink{platform::qt::ScreenMessageBoxSink()};
};

// Runs `action` on the box once it is on screen.
class WhenBoxShown {
public:
    // ShowMessageBox does not return until the box is answered, so the answer has to come from a
    // timer that fires inside the box's own event loop. Create this object before the call.
    explicit WhenBoxShown(std::function<void(QMessageBox*)> action)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, action] {
            // Null while no modal widget is up, and the cast also gives null for one that is not a
            // message box; in both cases the next tick tries again.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            // Stopped before the action, so that a later tick cannot run it a second time on the
            // same box.
            m_timer.stop();
            action(box);
        });
        m_timer.start(10);
    }

private:
    QTimer m_timer;
};

struct IconCase {
    platform::MessageIcon icon;
    QMessageBox::Icon shown;
};

class QtMessageBox : public testing::TestWithParam<IconCase> {};

TEST_P(QtMessageBox, ShowsTheTextUnderTheApplicationsNameWithItsIcon)
{
    OnScreen screen;
    QString title, text;
    // The None case expects this same starting value, so there it is the title, text and modality
    // that prove the box was read.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool modal = false;
    // The buttons belong to the box, so after the call returns only their number is used.
    QList<QAbstractButton*> buttons;
    WhenBoxShown answer([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        modal = box->windowModality() == Qt::ApplicationModal;
        buttons = box->buttons();
        // Without this click the box would stay open and the test would hang.
        box->button(QMessageBox::Ok)->click();
    });

    EXPECT_EQ(platform::ShowMessageBox("ChoosePixelFormat failed", GetParam().icon), platform::IDOK);
    EXPECT_EQ(title, "Zarvex");
    EXPECT_EQ(text, "ChoosePixelFormat failed");
    EXPECT_EQ(icon, GetParam().shown);
    EXPECT_TRUE(modal);
    EXPECT_EQ(buttons.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Icons, QtMessageBox,
    testing::Values(IconCase{platform::MessageIcon::None, QMessageBox::NoIcon},
                    IconCase{platform::MessageIcon::Exclamation, QMessageBox::Warning},
                    IconCase{platform::MessageIcon::Error, QMessageBox::Critical},
                    IconCase{platform::MessageIcon::Information, QMessageBox::Information},
                    IconCase{platform::MessageIcon::Question, QMessageBox::Question}));

TEST(QtMessageBoxKeys, EscapeClosesTheBoxWithItsOnlyButton)
{
    OnScreen screen;
    // QMessageBox treats a lone button as its escape button, so the key gives the same answer as
    // clicking OK.
    WhenBoxShown escape([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(platform::ShowMessageBox("text", platform::MessageIcon::Exclamation), platform::IDOK);
}

TEST(QtMessageBoxQuestion, OffersYesAndNoAndOnlyYesSaysYes)
{
    OnScreen screen;
    // Enter presses the default button, which is No, and Escape also answers No, so neither key
    // can confirm by accident.
    const struct {
        const char* what;
        std::function<void(QMessageBox*)> answer;
        int expected;
    } cases[] = {
        {"Yes clicked", [](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); }, platform::IDYES},
        {"No clicked", [](QMessageBox* box) { box->button(QMessageBox::No)->click(); }, platform::IDNO},
        {"Enter", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, platform::IDNO},
        {"Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, platform::IDNO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QMessageBox::StandardButtons offered;
        QAbstractButton* preset = nullptr;
        // Made anew for each case, since its timer stops after the first box it handles.
        WhenBoxShown answer([&](QMessageBox* box) {
            offered = box->standardButtons();
            preset = box->defaultButton();
            // Compared here, while the box is open; afterwards the saved pointer is only tested
            // for null, which shows that this action ran.
            EXPECT_EQ(preset, box->button(QMessageBox::No));
            c.answer(box);
        });
        EXPECT_EQ(platform::ShowMessageBox("Replace it?", platform::MessageIcon::Exclamation,
                                           platform::MessageButtons::YesNo),
                  c.expected);
        EXPECT_EQ(offered, QMessageBox::Yes | QMessageBox::No);
        EXPECT_NE(preset, nullptr);
    }
}

}  // namespace
