/*
 * Runs the program's life on Qt. WinMain builds the QApplication, then goes through start-up, the
 * event loop and shutdown in that order, and turns the outcome into the exit status. The other
 * methods answer the core's hooks with Qt's means, converting between the core's Text and QString
 * at the boundary. LoadResources fills the resource set that ResourceString later reads.
 */
#include "app/shell/qt/Application.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "platform/MessageBox.h"
#include "platform/qt/MessageBoxSink.h"
#include "platform/qt/fonts/QtFonts.h"
#include "app/shell/FrameworkStrings.h"
#include "app/shell/qt/Profile.h"
#include "app/shell/qt/QtTypes.h"

namespace shell {

Application::Application(QString resourceRoot) : m_resourceRoot(std::move(resourceRoot)) {}

int Application::WinMain(int argc, char** argv)
{
    // Declared first so that it outlives everything below: Shutdown still runs with Qt's
    // application object in place.
    QApplication qapp(argc, argv);
    // Message boxes on screen, and fonts from the system, for everything below.
    platform::qt::InstallMessageBoxSink();
    platform::qt::InstallFontFactory();
    const bool started = Startup(FromQt(QApplication::arguments()));
    if (started)
        QApplication::exec();
    // Shutdown runs after a failed Startup too, but its status is then dropped in favour of 1.
    const int status = Shutdown();
    return started ? status : 1;
}

void Application::LoadResources()
{
    m_resources = Resources(m_resourceRoot);
}

std::optional<Text> Application::ResourceString(unsigned id) const
{
    const std::optional<QString> text = m_resources.String(id);
    return text ? std::optional<Text>(FromQt(*text)) : std::nullopt;
}

Text Application::ProgramName(const TextList& arguments) const
{
    // Only the last suffix goes: "/opt/tool.v2.bin" gives "tool.v2". An empty list gives an empty
    // name.
    return FromQt(QFileInfo(arguments.empty() ? QString() : ToQt(arguments.front())).completeBaseName());
}

std::unique_ptr<Profile> Application::OpenSettings(const Text& organisation, const Text& appName,
                                                   ProfileAccess access) const
{
    return SettingsProfile::Open(organisation, appName, access);
}

void Application::OnAppNamed()
{
    // Message boxes take it as their caption.
    QCoreApplication::setApplicationName(ToQt(GetAppName()));
    // The main window's closing ends the program, not the last window's: a floating
    // toolbar is a window too.
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

void Application::SetAppVersion(const char* version)
{
    QCoreApplication::setApplicationVersion(QString::fromUtf8(version));
}

std::optional<Text> Application::DoPromptFileName(const Text& proposed)
{
    // A replacement prompt's answer is returned as it is, without the folder check below.
    if (m_filePrompt) {
        const std::optional<QString> chosen = m_filePrompt(ToQt(proposed));
        return chosen ? std::optional<Text>(FromQt(*chosen)) : std::nullopt;
    }

    QFileDialog dialog(GetMainWnd(), QString::fromLatin1(kSaveAsTitle));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QString::fromLatin1(kAllFilesFilter));
    dialog.selectFile(ToQt(proposed));
    // A missing folder brings the same dialog up again; only cancelling or a name in an existing
    // folder ends the loop.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        const QString chosen = dialog.selectedFiles().constFirst();
        const QFileInfo folder(QFileInfo(chosen).absolutePath());
        if (folder.isDir())
            return FromQt(chosen);
        // The file goes into a folder that exists or nowhere.
        platform::ShowMessageBox(
            MissingFolderMessage(QDir::toNativeSeparators(folder.absoluteFilePath()).toStdString()),
            platform::MessageIcon::Exclamation);
    }
}

void Application::EndEventLoop()
{
    // Makes exec return in WinMain, which then goes on to Shutdown.
    QCoreApplication::quit();
}

}  // namespace shell
