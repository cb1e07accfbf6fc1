#include "app/shell/qt/Application.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "platform/MessageBox.h"
#include "platform/qt/MessageBoxSink.h"
#include "platform/qt/fonts/QtFonts.h"
#include "app/shell/FrameworkStrings.h"

namespace shell {

Application::Application(QString resourceRoot) : m_resourceRoot(std::move(resourceRoot)) {}

int Application::WinMain(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    // Message boxes on screen, and fonts from the system, for everything below.
    platform::qt::InstallMessageBoxSink();
    platform::qt::InstallFontFactory();
    const bool started = Startup(QApplication::arguments());
    if (started)
        QApplication::exec();
    const int status = Shutdown();
    return started ? status : 1;
}

void Application::LoadResources()
{
    m_resources = Resources(m_resourceRoot);
}

QString Application::ProgramName(const QStringList& arguments) const
{
    return QFileInfo(arguments.value(0)).completeBaseName();
}

void Application::OnAppNamed()
{
    // Message boxes take it as their caption.
    QCoreApplication::setApplicationName(GetAppName());
    // The main window's closing ends the program, not the last window's: a floating
    // toolbar is a window too.
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

void Application::SetAppVersion(const char* version)
{
    QCoreApplication::setApplicationVersion(QString::fromUtf8(version));
}

std::optional<QString> Application::DoPromptFileName(const QString& proposed)
{
    if (m_filePrompt)
        return m_filePrompt(proposed);

    QFileDialog dialog(GetMainWnd(), QString::fromLatin1(kSaveAsTitle));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QString::fromLatin1(kAllFilesFilter));
    dialog.selectFile(proposed);
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        const QString chosen = dialog.selectedFiles().constFirst();
        const QFileInfo folder(QFileInfo(chosen).absolutePath());
        if (folder.isDir())
            return chosen;
        // The file goes into a folder that exists or nowhere.
        platform::ShowMessageBox(
            MissingFolderMessage(QDir::toNativeSeparators(folder.absoluteFilePath()).toStdString()),
            platform::MessageIcon::Exclamation);
    }
}

void Application::EndEventLoop()
{
    QCoreApplication::quit();
}

}  // namespace shell
