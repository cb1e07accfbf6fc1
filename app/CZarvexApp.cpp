/*
 * Takes the program from start to a visible window and answers its own two commands. InitInstance
 * names the settings store, registers the template that makes document, frame and view, lets the
 * command line open the first document, and only then puts the stored swarm into the view.
 * m_swarmSettings records the swarm on show, and ShowSwarm changes it together with the view.
 */
#include "app/CZarvexApp.h"

#include "app/CAboutDialog.h"
#include "app/CMainFrame.h"
#include "app/CZarvexDoc.h"
#include "app/SwarmSettingsDialog.h"
#include "app/SwarmSettingsStore.h"
#include "base/ProcessSetup.h"
#include "platform/MessageBox.h"
#include "app/shell/DocTemplate.h"
#include "app/ResourceIds.h"
#include "app/shell/CommandLineInfo.h"
#include "app/shell/Ids.h"
#include "view/CPSOView.h"
#include "view/Commands.h"

namespace {

const platform::CommandEntry<CZarvexApp> kAppCommands[] = {
    {shell::ID_APP_ABOUT, &CZarvexApp::OnAbout},
    {ID_SWARM_SETTINGS, &CZarvexApp::OnSwarmSettings},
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

    // The key comes first: LoadStdProfileSettings opens the settings under it, to read a
    // recent-file list of at most 4 entries.
    SetRegistryKey(kRegistryKey);
    LoadStdProfileSettings(4);

    AddDocTemplate(std::make_unique<shell::SingleDocTemplate>(
        IDR_MAINFRAME, [] { return std::make_unique<CZarvexDoc>(); },
        [] { return std::make_unique<CMainFrame>(); }, SwarmViewClass()));

    shell::CommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    // False for a print or register command too, not just for a failed open: the program then ends
    // without showing its window.
    if (!ProcessShellCommand(cmdInfo))
        return false;

    shell::FrameWnd* mainWnd = GetMainWnd();
    if (!mainWnd)
        return false;
    // The swarm chosen last time, before the first frame; without one, the program's own
    // swarm as the view made it.
    const SwarmSettings chosen =
        LoadSwarmSettings(OpenProfile(shell::ProfileAccess::Read).get(), MemoryBudget());
    // m_swarmSettings still holds the defaults here, so an equal choice is already on show and
    // needs no restart.
    if (!(chosen == m_swarmSettings))
        ShowSwarm(chosen);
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

CPSOView* CZarvexApp::SwarmView() const
{
    shell::FrameWnd* mainWnd = GetMainWnd();
    shell::HostedView* view = mainWnd ? mainWnd->GetActiveView() : nullptr;
    return view ? dynamic_cast<CPSOView*>(&view->Target()) : nullptr;
}

void CZarvexApp::ShowSwarm(const SwarmSettings& settings)
{
    // Recorded even when there is no view, so the next settings dialog starts from it.
    m_swarmSettings = settings;
    if (CPSOView* view = SwarmView())
        view->Restart(settings.shape, settings.rules);
}

void CZarvexApp::OnSwarmSettings()
{
    SwarmSettingsDialog dialog(m_swarmSettings, MemoryBudget());
    if (dialog.DoModal() != platform::IDOK)
        return;
    // Kept at once, not at exit: the choice is the user's whether or not the program ends well.
    if (const std::unique_ptr<shell::Profile> profile = OpenProfile(shell::ProfileAccess::Write))
        SaveSwarmSettings(*profile, dialog.Settings());
    // Not compared with the old settings: OK on unchanged values restarts the swarm as well. If
    // the store could not be opened, the choice still holds for this run.
    ShowSwarm(dialog.Settings());
}
