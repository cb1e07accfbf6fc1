#include "app/CZarvexApp.h"

#include "app/CAboutDialog.h"
#include "app/CMainFrame.h"
#include "app/CZarvexDoc.h"
#include "app/shell/DocTemplate.h"
#include "app/ResourceIds.h"
#include "app/shell/CommandLineInfo.h"
#include "app/shell/Ids.h"
#include "view/CPSOView.h"
#include "view/Commands.h"

namespace {

const platform::CommandEntry<CZarvexApp> kAppCommands[] = {
    {shell::ID_APP_ABOUT, &CZarvexApp::OnAbout},
};

}  // namespace

shell::ViewClass CZarvexApp::SwarmViewClass() const
{
    return shell::PlatformViewClass<CPSOView>();
}

CZarvexApp::CZarvexApp() : shell::Application(kResourceRoot) {}

bool CZarvexApp::InitInstance()
{
    shell::Application::InitInstance();
    SetAppVersion(ZARVEX_VERSION);

    SetRegistryKey(kRegistryKey);
    LoadStdProfileSettings(4);

    AddDocTemplate(std::make_unique<shell::SingleDocTemplate>(
        IDR_MAINFRAME, [] { return std::make_unique<CZarvexDoc>(); },
        [] { return std::make_unique<CMainFrame>(); }, SwarmViewClass()));

    shell::CommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    if (!ProcessShellCommand(cmdInfo))
        return false;

    shell::FrameWnd* mainWnd = GetMainWnd();
    if (!mainWnd)
        return false;
    mainWnd->ShowWindow();
    mainWnd->UpdateWindow();
    return true;
}

bool CZarvexApp::OnCmdMsg(unsigned id, platform::CommandState* state)
{
    return platform::DispatchCommand(*this, kAppCommands, id, state) ||
           shell::Application::OnCmdMsg(id, state);
}

void CZarvexApp::OnAbout()
{
    if (shell::FrameWnd* mainWnd = GetMainWnd())
        mainWnd->PostCommand(ID_PAUSE);
    CAboutDialog aboutDlg;
    aboutDlg.DoModal();
    // Looked up again: the box's event loop ran everything else in the meantime.
    if (shell::FrameWnd* mainWnd = GetMainWnd())
        mainWnd->PostCommand(ID_PLAY);
}
