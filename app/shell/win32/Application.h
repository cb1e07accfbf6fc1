#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/CommandTarget.h"
#include "FrameWnd.h"
#include "Resources.h"

// The application object on Win32: the program's entry into the shell. It reads the command
// line, makes the document through its template, keeps the settings in the registry and the
// recent-file list, runs the message loop and answers the application's commands (Exit).
namespace shell {

struct CommandLineInfo;
class Document;
class SingleDocTemplate;

class Application : public platform::CommandTarget {
public:
    // Resources are the program's own (its resource section); the root names nothing here.
    explicit Application(const char* resourceRoot);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application() override;

    static Application* Current();

    // The whole life of the program: InitInstance, the message loop, Shutdown. The
    // arguments are read again from the system, in UTF-16. Returns the exit status: non-zero
    // when start-up failed.
    int WinMain(int argc, char** argv);
    bool Startup(const std::vector<std::wstring>& arguments);
    int Shutdown();

    virtual bool InitInstance();
    virtual int ExitInstance();

    void SetAppVersion(const char* version) { m_version = version; }

    // Settings go to HKEY_CURRENT_USER\Software\<organisation>\<program name>.
    void SetRegistryKey(const char* organisation);
    void LoadStdProfileSettings(int maxRecentFiles);
    void SaveStdProfileSettings();

    void AddDocTemplate(std::unique_ptr<SingleDocTemplate> docTemplate);
    SingleDocTemplate* GetDocTemplate() const;
    void ParseCommandLine(CommandLineInfo& info) const;
    bool ProcessShellCommand(const CommandLineInfo& info);

    void AddToRecentFileList(const std::wstring& path);
    const std::vector<std::wstring>& GetRecentFiles() const { return m_recentFiles; }
    int GetPreviewPages() const { return m_previewPages; }

    // The name a document is saved as, asked of the user in the system's Save As dialog;
    // null when cancelled.
    std::optional<std::wstring> DoPromptFileName(const std::wstring& proposed);

    bool OnCmdMsg(unsigned id, platform::CommandState* state) override;
    void OnAppExit();

    FrameWnd* GetMainWnd() const { return m_mainWnd; }
    void SetMainWnd(FrameWnd* frame) { m_mainWnd = frame; }
    // The main window is gone: the message loop ends.
    void OnMainWindowClosed();

    const Resources& GetResources() const { return m_resources; }
    const std::wstring& GetAppName() const { return m_appName; }

private:
    int Run();
    std::wstring ProfileKey() const;

    Resources m_resources;
    std::wstring m_appName;
    std::string m_version;
    std::vector<std::wstring> m_arguments;
    std::wstring m_registryKey;
    int m_maxRecentFiles = 0;
    std::vector<std::wstring> m_recentFiles;
    int m_previewPages = 0;
    std::vector<std::unique_ptr<SingleDocTemplate>> m_templates;
    FrameWnd* m_mainWnd = nullptr;
};

}  // namespace shell
