#include "app/shell/qt/Application.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

#include "platform/MessageBox.h"
#include "platform/qt/MessageBoxSink.h"
#include "platform/qt/fonts/QtFonts.h"
#include "app/shell/qt/CommandLineInfo.h"
#include "app/shell/DocTemplate.h"
#include "app/shell/qt/Document.h"
#include "app/shell/qt/FrameWnd.h"
#include "app/shell/FrameworkStrings.h"
#include "app/shell/Ids.h"
#include "app/shell/qt/RecentFileList.h"
#include "app/shell/RecentFiles.h"

namespace shell {

namespace {

const platform::CommandEntry<Application> kApplicationCommands[] = {
    {ID_APP_EXIT, &Application::OnAppExit},
};

const QString kPreviewPagesKey =
    QString::fromLatin1(kSettingsSection) + QLatin1Char('/') + QString::fromLatin1(kPreviewPagesEntry);

}  // namespace

static Application* s_current = nullptr;

Application::Application(QString resourceRoot) : m_resourceRoot(std::move(resourceRoot))
{
    s_current = this;
}

Application::~Application()
{
    if (s_current == this)
        s_current = nullptr;
}

Application* Application::Current()
{
    return s_current;
}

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

bool Application::Startup(const QStringList& arguments)
{
    m_arguments = arguments;
    m_resources = Resources(m_resourceRoot);
    m_appName = m_resources.String(AFX_IDS_APP_TITLE)
                    .value_or(QFileInfo(arguments.value(0)).completeBaseName());
    // Message boxes take it as their caption.
    QCoreApplication::setApplicationName(m_appName);
    // The main window's closing ends the program, not the last window's: a floating
    // toolbar is a window too.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    return InitInstance();
}

int Application::Shutdown()
{
    for (auto& docTemplate : m_templates)
        docTemplate->CloseAllDocuments();
    return ExitInstance();
}

bool Application::InitInstance()
{
    return true;
}

int Application::ExitInstance()
{
    SaveStdProfileSettings();
    return 0;
}

void Application::SetAppVersion(const char* version)
{
    QCoreApplication::setApplicationVersion(QString::fromUtf8(version));
}

void Application::SetRegistryKey(const QString& organisation)
{
    m_registryKey = organisation;
}

std::unique_ptr<QSettings> Application::OpenProfile() const
{
    if (m_registryKey.isEmpty() || m_appName.isEmpty())
        return nullptr;
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       m_registryKey, m_appName);
}

void Application::LoadStdProfileSettings(int maxRecentFiles)
{
    m_recentFiles = std::make_unique<RecentFileList>(QString::fromLatin1(kRecentFileSection),
                                                     QString::fromLatin1(kRecentFileEntry),
                                                     maxRecentFiles);
    m_previewPages = 0;
    const std::unique_ptr<QSettings> profile = OpenProfile();
    // Settings that cannot be read, or only in part, count for nothing: the defaults apply.
    if (!profile || profile->status() != QSettings::NoError)
        return;
    m_recentFiles->ReadList(*profile);
    bool ok = false;
    const int pages = profile->value(kPreviewPagesKey).toInt(&ok);
    m_previewPages = ok ? pages : 0;
}

void Application::SaveStdProfileSettings()
{
    if (!m_recentFiles)
        return;
    const std::unique_ptr<QSettings> profile = OpenProfile();
    // A settings file that cannot be read cannot be written either; one that read badly is
    // written afresh.
    if (!profile || profile->status() == QSettings::AccessError)
        return;
    m_recentFiles->WriteList(*profile);
    if (m_previewPages != 0)
        profile->setValue(kPreviewPagesKey, m_previewPages);
    profile->sync();
    // The settings store exists after every normal exit, as the registry key it stands for
    // does, even when there was nothing to put in it; a store with nothing to change is not
    // written, so an empty one is made here.
    const QString file = profile->fileName();
    if (profile->status() == QSettings::NoError && !QFileInfo::exists(file) &&
        QDir().mkpath(QFileInfo(file).absolutePath())) {
        QFile empty(file);
        empty.open(QIODevice::WriteOnly);
    }
}

void Application::AddDocTemplate(std::unique_ptr<SingleDocTemplate> docTemplate)
{
    docTemplate->SetApplication(this);
    m_templates.push_back(std::move(docTemplate));
}

SingleDocTemplate* Application::GetDocTemplate() const
{
    return m_templates.empty() ? nullptr : m_templates.front().get();
}

void Application::ParseCommandLine(CommandLineInfo& info) const
{
    info.Parse(m_arguments.mid(1));
}

bool Application::ProcessShellCommand(const CommandLineInfo& info)
{
    SingleDocTemplate* docTemplate = GetDocTemplate();
    using Command = CommandLineInfo::ShellCommand;
    switch (info.command) {
    case Command::FileNew:
        return docTemplate && docTemplate->OpenDocumentFile(QString());
    case Command::FileOpen:
        return docTemplate && docTemplate->OpenDocumentFile(info.fileName);
    case Command::FilePrint:
    case Command::FilePrintTo:
        // The document is opened for printing; this framework's programs have no print
        // command, so nothing more happens and the program ends.
        if (docTemplate && !info.fileName.isEmpty() && docTemplate->OpenDocumentFile(info.fileName)) {
            if (FrameWnd* frame = GetMainWnd())
                frame->ExecuteCommand(ID_FILE_PRINT_DIRECT);
        }
        return false;
    case Command::AppRegister:
    case Command::AppUnregister:
        // There are no file types or servers to register.
        return false;
    }
    return false;
}

void Application::AddToRecentFileList(const QString& path)
{
    if (m_recentFiles)
        m_recentFiles->Add(path);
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

bool Application::OnCmdMsg(unsigned id, platform::CommandState* state)
{
    return platform::DispatchCommand(*this, kApplicationCommands, id, state);
}

void Application::OnAppExit()
{
    if (FrameWnd* frame = GetMainWnd())
        frame->close();
}

void Application::SetMainWnd(FrameWnd* frame)
{
    m_mainWnd = frame;
}

void Application::OnMainWindowClosed()
{
    QCoreApplication::quit();
}

}  // namespace shell
