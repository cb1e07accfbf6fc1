/*
 * Carries an application through its life: Startup loads resources, settles the name and runs
 * InitInstance; Shutdown closes the documents and saves the settings through ExitInstance. In
 * between it owns the document templates and the recent-file list, turns the parsed command line
 * into a first document, and handles Exit. Settings are found by registry key and application name
 * together, so both must be set before OpenProfile is called.
 */
#include "app/shell/ApplicationCore.h"

#include "app/shell/DocTemplate.h"
#include "app/shell/Ids.h"
#include "app/shell/CommandLineInfo.h"
#include "app/shell/FrameCore.h"

namespace shell {

namespace {

const platform::CommandEntry<ApplicationCore> kApplicationCommands[] = {
    {ID_APP_EXIT, &ApplicationCore::OnAppExit},
};

ApplicationCore* s_current = nullptr;

}  // namespace

ApplicationCore::ApplicationCore()
{
    s_current = this;
}

ApplicationCore::~ApplicationCore()
{
    // An application destroyed after a newer one was constructed must not clear the newer one's
    // pointer.
    if (s_current == this)
        s_current = nullptr;
}

ApplicationCore* ApplicationCore::Current()
{
    return s_current;
}

bool ApplicationCore::Startup(const TextList& arguments)
{
    LoadResources();
    // The title comes from the resources, so they are loaded first; without one the program's name
    // from the arguments serves. InitInstance runs last, since opening the settings needs the
    // name.
    m_appName = ResourceString(AFX_IDS_APP_TITLE).value_or(ProgramName(arguments));
    m_arguments = arguments;
    OnAppNamed();
    return InitInstance();
}

bool ApplicationCore::InitInstance()
{
    return true;
}

int ApplicationCore::ExitInstance()
{
    SaveStdProfileSettings();
    return 0;
}

int ApplicationCore::Shutdown()
{
    // Documents close before the settings are saved, so a path added to the recent files on the
    // way is still written.
    for (auto& docTemplate : m_templates)
        docTemplate->CloseAllDocuments();
    return ExitInstance();
}

void ApplicationCore::SetRegistryKey(const char* organisation)
{
    m_registryKey = TextFromUtf8(organisation);
}

void ApplicationCore::LoadStdProfileSettings(int maxRecentFiles)
{
    // Made before the settings are opened, so the list works, empty, even when they cannot be
    // read. Without this call there is no list, and SaveStdProfileSettings writes nothing.
    m_recentFiles = std::make_unique<RecentFileList>(TextFromUtf8(kRecentFileSection),
                                                     TextFromUtf8(kRecentFileEntry), maxRecentFiles);
    m_previewPages = 0;
    // Settings that cannot be read count for nothing: the defaults apply.
    const std::unique_ptr<Profile> profile = OpenProfile(ProfileAccess::Read);
    if (!profile)
        return;
    m_recentFiles->ReadList(*profile);
    m_previewPages = profile->GetInt(TextFromUtf8(kSettingsSection), TextFromUtf8(kPreviewPagesEntry)).value_or(0);
}

std::unique_ptr<Profile> ApplicationCore::OpenProfile(ProfileAccess access) const
{
    return OpenSettings(m_registryKey, m_appName, access);
}

void ApplicationCore::SaveStdProfileSettings()
{
    if (!m_recentFiles)
        return;
    // Failures are silent: the settings are simply not kept.
    const std::unique_ptr<Profile> profile = OpenProfile(ProfileAccess::Write);
    if (!profile)
        return;
    m_recentFiles->WriteList(*profile);
    // Zero is what a missing entry reads back as, so it is not written.
    if (m_previewPages != 0)
        profile->WriteInt(TextFromUtf8(kSettingsSection), TextFromUtf8(kPreviewPagesEntry), m_previewPages);
    profile->Flush();
}

void ApplicationCore::AddDocTemplate(std::unique_ptr<SingleDocTemplate> docTemplate)
{
    docTemplate->SetApplication(this);
    m_templates.push_back(std::move(docTemplate));
}

SingleDocTemplate* ApplicationCore::GetDocTemplate() const
{
    // Only the first template added serves the command line; later ones are still owned and closed
    // at shutdown.
    return m_templates.empty() ? nullptr : m_templates.front().get();
}

void ApplicationCore::ParseCommandLine(CommandLineInfo& info) const
{
    // Drops the program's own name: three arguments leave two to parse. The size check keeps an
    // empty list from being stepped past its end.
    info.Parse(m_arguments.size() > 1 ? TextList(m_arguments.begin() + 1, m_arguments.end()) : TextList(),
               SwitchStarts());
}

bool ApplicationCore::ProcessShellCommand(const CommandLineInfo& info)
{
    SingleDocTemplate* docTemplate = GetDocTemplate();
    switch (info.command) {
    case ShellCommand::FileNew:
        // An empty path asks the template for a new document rather than a file.
        return docTemplate && docTemplate->OpenDocumentFile(Text());
    case ShellCommand::FileOpen:
        return docTemplate && docTemplate->OpenDocumentFile(info.fileName);
    case ShellCommand::FilePrint:
    case ShellCommand::FilePrintTo:
        // The document is opened for printing; this framework's programs have no print
        // command, so nothing more happens and the program ends.
        if (docTemplate && !IsEmpty(info.fileName) && docTemplate->OpenDocumentFile(info.fileName)) {
            if (FrameCore* frame = GetMainWnd())
                frame->ExecuteCommand(ID_FILE_PRINT_DIRECT);
        }
        return false;
    case ShellCommand::AppRegister:
    case ShellCommand::AppUnregister:
        // There are no file types or servers to register.
        return false;
    }
    return false;
}

void ApplicationCore::AddToRecentFileList(const Text& path)
{
    if (m_recentFiles)
        m_recentFiles->Add(path);
}

bool ApplicationCore::OnCmdMsg(unsigned id, platform::CommandState* state)
{
    return platform::DispatchCommand(*this, kApplicationCommands, id, state);
}

void ApplicationCore::OnAppExit()
{
    // Exit does not stop the event loop itself: it closes the main window, and the loop ends in
    // OnMainWindowClosed.
    if (FrameCore* frame = GetMainWnd())
        frame->CloseWindow();
}

void ApplicationCore::OnMainWindowClosed()
{
    EndEventLoop();
}

}  // namespace shell
