#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/shell/ApplicationCore.h"
#include "FrameWnd.h"
#include "Resources.h"

// The application object on Win32: the program's entry into the shell. It reads the
// arguments from the system and runs the message loop; the rest is the core's.
namespace shell {

class Application : public ApplicationCore {
public:
    static Application* Current() { return static_cast<Application*>(ApplicationCore::Current()); }

    // Resources are the program's own (its resource section); the root names nothing here.
    explicit Application(const char* resourceRoot);

    // The whole life of the program: InitInstance, the message loop, Shutdown. The
    // arguments are read again from the system, in UTF-16. Returns the exit status: non-zero
    // when start-up failed.
    int WinMain(int argc, char** argv);

    void SetAppVersion(const char* version) { m_version = version; }

    // Asked in the system's Save As dialog.
    std::optional<Text> DoPromptFileName(const Text& proposed) override;

    FrameWnd* GetMainWnd() const override { return m_mainWnd; }
    void SetMainWnd(FrameCore* frame) override { m_mainWnd = static_cast<FrameWnd*>(frame); }
    std::optional<Text> ResourceString(unsigned id) const override;
    // "/" or "-", as the system's programs take them.
    std::string_view SwitchStarts() const override { return "-/"; }

protected:
    Text ProgramName(const TextList& arguments) const override;
    void EndEventLoop() override;
    std::unique_ptr<Profile> OpenSettings(const Text& organisation, const Text& appName,
                                          ProfileAccess access) const override;

private:
    int Run();

    Resources m_resources;
    std::string m_version;
    FrameWnd* m_mainWnd = nullptr;
};

}  // namespace shell
