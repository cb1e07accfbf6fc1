#pragma once

#include <functional>
#include <optional>

#include <QPointer>
#include <QString>
#include <QStringList>

#include "app/shell/ApplicationCore.h"
#include "app/shell/qt/FrameWnd.h"
#include "app/shell/qt/Resources.h"

// The application object on Qt: the program's entry into the framework. It reads the
// resources and runs Qt's event loop; the rest is the core's.
namespace shell {

class Application : public ApplicationCore {
public:
    static Application* Current() { return static_cast<Application*>(ApplicationCore::Current()); }

    // Resources are read from `resourceRoot` when the program starts.
    explicit Application(QString resourceRoot);
    // Another place to read them from; takes effect at the next Startup.
    void SetResourceRoot(QString resourceRoot) { m_resourceRoot = std::move(resourceRoot); }
    // The whole life of the program: the Qt application, Startup, the event loop, Shutdown.
    // Returns the process's exit status: non-zero when start-up failed.
    int WinMain(int argc, char** argv);
    // The version the program reports about itself.
    void SetAppVersion(const char* version);

    std::optional<Text> DoPromptFileName(const Text& proposed) override;
    using FileNamePrompt = std::function<std::optional<QString>(const QString& proposed)>;
    // Replaces the dialog, for runs that no person watches.
    void SetFileNamePrompt(FileNamePrompt prompt) { m_filePrompt = std::move(prompt); }

    FrameWnd* GetMainWnd() const override { return m_mainWnd.data(); }
    void SetMainWnd(FrameCore* frame) override { m_mainWnd = static_cast<FrameWnd*>(frame); }
    std::optional<Text> ResourceString(unsigned id) const override;
    // Only "-": "/" starts a path.
    std::string_view SwitchStarts() const override { return "-"; }
    const Resources& GetResources() const { return m_resources; }

protected:
    void LoadResources() override;
    Text ProgramName(const TextList& arguments) const override;
    void OnAppNamed() override;
    void EndEventLoop() override;
    std::unique_ptr<Profile> OpenSettings(const Text& organisation, const Text& appName,
                                          ProfileAccess access) const override;

private:
    QString m_resourceRoot;
    Resources m_resources;
    QPointer<FrameWnd> m_mainWnd;
    FileNamePrompt m_filePrompt;
};

}  // namespace shell
