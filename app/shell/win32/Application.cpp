#include "Application.h"

#include "platform/MessageBox.h"
#include "app/shell/FrameworkStrings.h"
#include "app/shell/Ids.h"
#include "app/shell/RecentFiles.h"
#include "CommandLineInfo.h"
#include "app/shell/DocTemplate.h"
#include "Document.h"
#include "FrameWnd.h"
#include "Text.h"
#include "platform/win32/Win32Fonts.h"
#include "platform/win32/WinApi.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

namespace shell {

namespace {

const platform::CommandEntry<Application> kApplicationCommands[] = {
    {ID_APP_EXIT, &Application::OnAppExit},
};

Application* s_current = nullptr;

// How long the bars may lag behind at most: a key-state indicator follows its key at once to
// the eye.
constexpr ULONGLONG kIdleUpdateMs = 150;

// The animation's ticks and the paints they bring change nothing the bars show: after them the
// bars wait for their next update at most kIdleUpdateMs away, instead of taking a share of
// every frame's time.
bool ChangesNoBar(const MSG& msg)
{
    return msg.message == WM_TIMER || msg.message == WM_PAINT;
}

// The program's message boxes: MessageBoxW, so that any file name shows as it is, owned by
// the main window, with the program's name as caption.
int ShowBox(const std::string& text, platform::MessageIcon icon, platform::MessageButtons buttons)
{
    HWND owner = nullptr;
    std::wstring caption = L"Zarvex";
    if (Application* app = Application::Current()) {
        if (app->GetMainWnd())
            owner = app->GetMainWnd()->Handle();
        if (!app->GetAppName().empty())
            caption = app->GetAppName();
    }
    UINT style = buttons == platform::MessageButtons::YesNo ? MB_YESNO | MB_DEFBUTTON2 : MB_OK;
    switch (icon) {
    case platform::MessageIcon::Exclamation: style |= MB_ICONEXCLAMATION; break;
    case platform::MessageIcon::Error: style |= MB_ICONERROR; break;
    case platform::MessageIcon::Information: style |= MB_ICONINFORMATION; break;
    case platform::MessageIcon::Question: style |= MB_ICONQUESTION; break;
    case platform::MessageIcon::None: break;
    }
    return MessageBoxW(owner, Widen(text).c_str(), caption.c_str(), style);
}

// A registry string value, or null when it is missing, too long or not a string.
std::optional<std::wstring> ReadString(HKEY key, const wchar_t* subKey, const wchar_t* name)
{
    DWORD size = 0;
    if (RegGetValueW(key, subKey, name, RRF_RT_REG_SZ, nullptr, nullptr, &size) != ERROR_SUCCESS ||
        size > 1 << 20)
        return std::nullopt;
    std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (RegGetValueW(key, subKey, name, RRF_RT_REG_SZ, nullptr, value.data(), &size) != ERROR_SUCCESS)
        return std::nullopt;
    value.resize(size / sizeof(wchar_t));
    while (!value.empty() && value.back() == L'\0')
        value.pop_back();
    return value;
}

std::wstring EntryName(int index)
{
    return Widen(kRecentFileEntry) + std::to_wstring(index);
}

}  // namespace

Application::Application(const char* resourceRoot)
{
    (void)resourceRoot;  // the resources are the program's own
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
    (void)argc;
    (void)argv;
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    platform::SetMessageBoxSink(&ShowBox);
    platform::win32::InstallFontFactory();

    // The arguments as the system has them, in UTF-16: main's are in the ANSI code page.
    std::vector<std::wstring> arguments;
    int count = 0;
    if (LPWSTR* list = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i)
            arguments.emplace_back(list[i]);
        LocalFree(list);
    }
    const bool started = Startup(arguments);
    const int status = started ? Run() : 0;
    const int exitStatus = Shutdown();
    return started ? (status ? status : exitStatus) : 1;
}

int Application::Run()
{
    MSG msg{};
    bool changed = true;
    ULONGLONG lastUpdate = 0;
    for (;;) {
        // Once the queue is empty the bars catch up with what the last messages changed; and
        // at least every kIdleUpdateMs, for a queue that is never empty (on a slow machine
        // the next tick is due before a frame is drawn) and for the keys' lock states, which
        // change without a message when another window has the keyboard.
        const ULONGLONG now = GetTickCount64();
        if ((changed && !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) ||
            now - lastUpdate >= kIdleUpdateMs) {
            if (m_mainWnd)
                m_mainWnd->UpdateCmdUI();
            changed = false;
            lastUpdate = now;
        }
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1)
            break;
        HWND main = m_mainWnd ? m_mainWnd->Handle() : nullptr;
        HACCEL keys = m_mainWnd ? m_mainWnd->Accelerators() : nullptr;
        if (!(main && keys && TranslateAcceleratorW(main, keys, &msg))) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        changed = changed || !ChangesNoBar(msg);
    }
    return static_cast<int>(msg.wParam);
}

bool Application::Startup(const std::vector<std::wstring>& arguments)
{
    m_arguments = arguments;
    m_appName = m_resources.String(AFX_IDS_APP_TITLE).value_or(L"Zarvex");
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

void Application::SetRegistryKey(const char* organisation)
{
    m_registryKey = Widen(organisation);
}

std::wstring Application::ProfileKey() const
{
    if (m_registryKey.empty() || m_appName.empty())
        return {};
    return L"Software\\" + m_registryKey + L"\\" + m_appName;
}

void Application::LoadStdProfileSettings(int maxRecentFiles)
{
    m_maxRecentFiles = maxRecentFiles;
    m_recentFiles.clear();
    m_previewPages = 0;
    const std::wstring keyName = ProfileKey();
    HKEY key = nullptr;
    // A key that cannot be read counts for nothing: the defaults apply.
    if (keyName.empty() ||
        RegOpenKeyExW(HKEY_CURRENT_USER, keyName.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    const std::wstring section = Widen(kRecentFileSection);
    for (int i = 1; i <= maxRecentFiles; ++i) {
        const std::optional<std::wstring> path = ReadString(key, section.c_str(), EntryName(i).c_str());
        if (path && AcceptsRecentFile(m_recentFiles, *path))
            m_recentFiles.push_back(*path);
    }
    DWORD pages = 0;
    DWORD size = sizeof(pages);
    // A value of another type reads as the default.
    if (RegGetValueW(key, Widen(kSettingsSection).c_str(), Widen(kPreviewPagesEntry).c_str(),
                     RRF_RT_REG_DWORD, nullptr, &pages, &size) == ERROR_SUCCESS)
        m_previewPages = static_cast<int>(pages);
    RegCloseKey(key);
}

void Application::SaveStdProfileSettings()
{
    if (m_maxRecentFiles <= 0)
        return;
    const std::wstring keyName = ProfileKey();
    HKEY key = nullptr;
    // Failures are silent: the list is simply not kept.
    if (keyName.empty() ||
        RegCreateKeyExW(HKEY_CURRENT_USER, keyName.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    const std::wstring section = Widen(kRecentFileSection);
    RegDeleteKeyW(key, section.c_str());
    if (!m_recentFiles.empty()) {
        HKEY list = nullptr;
        if (RegCreateKeyExW(key, section.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &list,
                            nullptr) == ERROR_SUCCESS) {
            for (std::size_t i = 0; i < m_recentFiles.size(); ++i) {
                const std::wstring& path = m_recentFiles[i];
                RegSetValueExW(list, EntryName(static_cast<int>(i) + 1).c_str(), 0, REG_SZ,
                               reinterpret_cast<const BYTE*>(path.c_str()),
                               static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
            }
            RegCloseKey(list);
        }
    }
    if (m_previewPages != 0) {
        HKEY settings = nullptr;
        if (RegCreateKeyExW(key, Widen(kSettingsSection).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                            &settings, nullptr) == ERROR_SUCCESS) {
            const DWORD pages = static_cast<DWORD>(m_previewPages);
            RegSetValueExW(settings, Widen(kPreviewPagesEntry).c_str(), 0, REG_DWORD,
                           reinterpret_cast<const BYTE*>(&pages), sizeof(pages));
            RegCloseKey(settings);
        }
    }
    RegCloseKey(key);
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
    info.Parse(m_arguments.size() > 1
                   ? std::vector<std::wstring>(m_arguments.begin() + 1, m_arguments.end())
                   : std::vector<std::wstring>());
}

bool Application::ProcessShellCommand(const CommandLineInfo& info)
{
    SingleDocTemplate* docTemplate = GetDocTemplate();
    using Command = CommandLineInfo::ShellCommand;
    switch (info.command) {
    case Command::FileNew:
        return docTemplate && docTemplate->OpenDocumentFile(std::wstring());
    case Command::FileOpen:
        return docTemplate && docTemplate->OpenDocumentFile(info.fileName);
    case Command::FilePrint:
    case Command::FilePrintTo:
        // Opened for printing; the program has no print command, so it ends there.
        if (docTemplate && !info.fileName.empty() && docTemplate->OpenDocumentFile(info.fileName)) {
            if (FrameWnd* frame = GetMainWnd())
                frame->ExecuteCommand(ID_FILE_PRINT_DIRECT);
        }
        return false;
    case Command::AppRegister:
    case Command::AppUnregister:
        return false;
    }
    return false;
}

void Application::AddToRecentFileList(const std::wstring& path)
{
    PushRecentFile(m_recentFiles, path, m_maxRecentFiles);
}

std::optional<std::wstring> Application::DoPromptFileName(const std::wstring& proposed)
{
    // Room for the longest name the system takes.
    std::wstring buffer(32768, L'\0');
    proposed.copy(buffer.data(), std::min(proposed.size(), buffer.size() - 1));
    static const wchar_t kFilter[] = L"All Files (*.*)\0*.*\0";
    const std::wstring title = Widen(kSaveAsTitle);
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = m_mainWnd ? m_mainWnd->Handle() : nullptr;
    ofn.lpstrFilter = kFilter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.lpstrTitle = title.c_str();
    ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_EXPLORER |
                OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameW(&ofn))
        return std::nullopt;
    return std::wstring(buffer.c_str());
}

bool Application::OnCmdMsg(unsigned id, platform::CommandState* state)
{
    return platform::DispatchCommand(*this, kApplicationCommands, id, state);
}

void Application::OnAppExit()
{
    if (m_mainWnd && m_mainWnd->Handle())
        SendMessageW(m_mainWnd->Handle(), WM_CLOSE, 0, 0);
}

void Application::OnMainWindowClosed()
{
    PostQuitMessage(0);
}

}  // namespace shell
