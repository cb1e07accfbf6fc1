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

int ShowBox(const std::string& text, MessageIcon icon)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return IDOK;
    }
    QMessageBox box(BoxIcon(icon), QGuiApplication::applicationDisplayName(),
                    QString::fromStdString(text), QMessageBox::Ok, QApplication::activeWindow());
    // Modal to the whole application, as the box that stands for it always was.
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec() == QMessageBox::Ok ? IDOK : IDCANCEL;
}

}  // namespace

void InstallMessageBoxSink() { SetMessageBoxSink(ShowBox); }

}  // namespace platform::qt
