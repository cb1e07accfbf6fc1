/*
 * Shows a message box request as an application-modal QMessageBox and turns the button pressed
 * into an ID result. Both functions outside the anonymous namespace hand out the same ShowBox, one
 * by returning it and the other by installing it as the sink.
 */
#include "platform/qt/MessageBoxSink.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

#include "platform/MessageBox.h"

namespace platform::qt {
namespace {

QMessageBox::Icon BoxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

int ShowBox(const std::string& text, MessageIcon icon, MessageButtons buttons)
{
    // Any button set other than YesNo gets a single Ok button.
    const bool question = buttons == MessageButtons::YesNo;
    // The cast also fails for a plain QCoreApplication or QGuiApplication, under which widgets
    // cannot be shown; a question is then answered No.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return question ? IDNO : IDOK;
    }
    QMessageBox box(BoxIcon(icon), QGuiApplication::applicationDisplayName(),
                    QString::fromStdString(text),
                    question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                    QApplication::activeWindow());
    // Modal to the whole application, as the box that stands for it always was.
    box.setWindowModality(Qt::ApplicationModal);
    if (question) {
        // Enter and Escape both give No, so Yes has to be chosen deliberately.
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? IDYES : IDNO;
    }
    return box.exec() == QMessageBox::Ok ? IDOK : IDCANCEL;
}

}  // namespace

MessageBoxSink ScreenMessageBoxSink() { return ShowBox; }

void InstallMessageBoxSink() { SetMessageBoxSink(ShowBox); }

}  // namespace platform::qt
