#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QPointer>
#include <QString>
#include <QStringList>

#include "platform/CommandTarget.h"
#include "app/shell/qt/FrameWnd.h"
#include "app/shell/qt/Resources.h"

class QSettings;

// The application object: the program's entry into the framework. It reads the resources
// and the command line, makes the documents through its templates, keeps the settings and
// the recent-file list, and answers the application's commands (Exit).
namespace shell {

struct CommandLineInfo;
class Document;
class RecentFileList;
class SingleDocTemplate;

class Application : public platform::CommandTarget {
public:
    // Resources are read from `resourceRoot` when the program starts.
    explicit Application(QString resourceRoot);
    // Another place to read them from; takes effect at the next Startup.
    void SetResourceRoot(QString resourceRoot) { m_resourceRoot = std::move(resourceRoot); }
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application() override;

    // The application object of the process: the one constructed last and still alive.
    static Application* Current();

    // The whole life of the program: the Qt application, Startup, the event loop, Shutdown.
    // Returns the process's exit status: non-zero when start-up failed.
    int WinMain(int argc, char** argv);
    // Reads the resources (the program's name is string 57344) and calls InitInstance.
    bool Startup(const QStringList& arguments);
    // Closes the documents, their frames and views, then calls ExitInstance.
    int Shutdown();

    // True to run the event loop; false ends the program at once.
    virtual bool InitInstance();
    // Writes the settings back; returns the exit status.
    virtual int ExitInstance();

    // The version the program reports about itself.
    void SetAppVersion(const char* version);

    // Settings are kept under this organisation name and the program's name.
    void SetRegistryKey(const QString& organisation);
    void LoadStdProfileSettings(int maxRecentFiles);
    void SaveStdProfileSettings();
    // Null when no organisation is set; the settings' status says whether they could be read.
    std::unique_ptr<QSettings> OpenProfile() const;

    void AddDocTemplate(std::unique_ptr<SingleDocTemplate> docTemplate);
    SingleDocTemplate* GetDocTemplate() const;
    void ParseCommandLine(CommandLineInfo& info) const;
    bool ProcessShellCommand(const CommandLineInfo& info);

    void AddToRecentFileList(const QString& path);
    const RecentFileList* GetRecentFileList() const { return m_recentFiles.get(); }
    int GetPreviewPages() const { return m_previewPages; }

    // The name a document is saved as, asked of the user; null when cancelled.
    std::optional<QString> DoPromptFileName(const QString& proposed);
    using FileNamePrompt = std::function<std::optional<QString>(const QString& proposed)>;
    // Replaces the dialog, for runs that no person watches.
    void SetFileNamePrompt(FileNamePrompt prompt) { m_filePrompt = std::move(prompt); }

    bool OnCmdMsg(unsigned id, platform::CommandState* state) override;
    void OnAppExit();

    FrameWnd* GetMainWnd() const { return m_mainWnd.data(); }
    void SetMainWnd(FrameWnd* frame);
    void OnMainWindowClosed();

    const Resources& GetResources() const { return m_resources; }
    const QString& GetAppName() const { return m_appName; }
    const QStringList& GetArguments() const { return m_arguments; }

private:
    QString m_resourceRoot;
    Resources m_resources;
    QString m_appName;
    QStringList m_arguments;
    QString m_registryKey;
    std::unique_ptr<RecentFileList> m_recentFiles;
    int m_previewPages = 0;
    std::vector<std::unique_ptr<SingleDocTemplate>> m_templates;
    QPointer<FrameWnd> m_mainWnd;
    FileNamePrompt m_filePrompt;
};

}  // namespace shell
