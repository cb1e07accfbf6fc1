// The application's message box on screen: icon, caption, text, answer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "platform/MessageBox.h"
#include "platform/qt/MessageBoxSink.h"

namespace {

struct IconCase {
    platform::MessageIcon icon;
    QMessageBox::Icon shown;
};

class QtMessageBox : public testing::TestWithParam<IconCase> {};

TEST_P(QtMessageBox, ShowsTheTextUnderTheApplicationsNameWithItsIcon)
{
    QApplication::setApplicationDisplayName("Zarvex");
    platform::qt::InstallMessageBoxSink();

    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool modal = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        modal = box->windowModality() == Qt::ApplicationModal;
        box->button(QMessageBox::Ok)->click();
    });
    answer.start(10);

    EXPECT_EQ(platform::ShowMessageBox("ChoosePixelFormat failed", GetParam().icon), platform::IDOK);
    EXPECT_EQ(title, "Zarvex");
    EXPECT_EQ(text, "ChoosePixelFormat failed");
    EXPECT_EQ(icon, GetParam().shown);
    EXPECT_TRUE(modal);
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
    platform::qt::InstallMessageBoxSink();
    QTimer escape;
    QObject::connect(&escape, &QTimer::timeout, [&] {
        if (QWidget* box = QApplication::activeModalWidget(); box && box->isVisible())
            QTest::keyClick(box, Qt::Key_Escape);
    });
    escape.start(10);
    EXPECT_EQ(platform::ShowMessageBox("text", platform::MessageIcon::Exclamation), platform::IDOK);
}

}  // namespace
