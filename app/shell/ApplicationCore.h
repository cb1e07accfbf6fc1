#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/CommandTarget.h"
#include "app/shell/RecentFileList.h"
#include "app/shell/Toolkit.h"

// What the application object is on every toolkit: the templates that make the documents,
// the standard command line and what it asks for, the settings and the recent-file list, and
// the application's commands (Exit), the program's name, and the rule that the main
// window's closing ends the program. The toolkit's Application adds the event loop, the
// resources and the dialogs (ApplicationToolkit).
namespace shell {

struct CommandLineInfo;
class SingleDocTemplate;

class ApplicationCore : public platform::CommandTarget, public ApplicationToolkit {
public:
    ApplicationCore();
    ApplicationCore(const ApplicationCore&) = delete;
    ApplicationCore& operator=(const ApplicationCore&) = delete;
    ~ApplicationCore() override;

    // The application object of the process: the one constructed last and still alive.
    static ApplicationCore* Current();

    // Reads the resources, takes the program's name (its title string, or what the system
    // calls it) and arguments, its own name first, and calls InitInstance.
    bool Startup(const TextList& arguments);
    // True to run the event loop; false ends the program at once.
    virtual bool InitInstance();
    // Writes the settings back; returns the exit status.
    virtual int ExitInstance();
    // Closes the documents, their frames and views, then calls ExitInstance.
    int Shutdown();

    // Settings are kept under this organisation name and the program's name.
    void SetRegistryKey(const char* organisation);
    void LoadStdProfileSettings(int maxRecentFiles);
    void SaveStdProfileSettings();
    // The program's settings store, under the organisation's and the program's names; null
    // when it cannot be opened so (the settings then count for nothing, or are not kept).
    std::unique_ptr<Profile> OpenProfile(ProfileAccess access) const;

    void AddDocTemplate(std::unique_ptr<SingleDocTemplate> docTemplate);
    SingleDocTemplate* GetDocTemplate() const;
    void ParseCommandLine(CommandLineInfo& info) const;
    bool ProcessShellCommand(const CommandLineInfo& info);

    void AddToRecentFileList(const Text& path);
    const RecentFileList* GetRecentFileList() const { return m_recentFiles.get(); }
    int GetPreviewPages() const { return m_previewPages; }

    bool OnCmdMsg(unsigned id, platform::CommandState* state) override;
    // Closes the main window, which ends the program.
    void OnAppExit();
    // The main window is gone: the event loop ends.
    void OnMainWindowClosed();

    const Text& GetAppName() const { return m_appName; }
    // The program's arguments, its own name first.
    const TextList& GetArguments() const { return m_arguments; }

private:
    Text m_appName;
    TextList m_arguments;
    Text m_registryKey;
    std::unique_ptr<RecentFileList> m_recentFiles;
    int m_previewPages = 0;
    std::vector<std::unique_ptr<SingleDocTemplate>> m_templates;
};

}  // namespace shell
