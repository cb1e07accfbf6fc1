#include "Application.h"

#include "platform/MessageBox.h"
#include "app/shell/FrameworkStrings.h"
#include "app/shell/Document.h"
#include "app/shell/Ids.h"
#include "Profile.h"
#include "Win32Types.h"
#include "platform/win32/Win32Fonts.h"
#include "platform/win32/WinApi.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

namespace shell {

namespace {

// The animation's ticks and the paints they bring change nothing the bars show: after them the
// bars wait for their next update at most kIdleUpdateMs away, instead of taking a share of
// every frame's time.
bool ChangesNoBar(const MSG& msg)
{
    return msg.message == WM_TIMER || msg.message == WM_PAINT;
}

// The name the system knows the program by: its file's, without folder and extension.
std::wstring ModuleName()
{
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    const std::wstring name = ToWide(FileTitle(FromWide(path)));
    return name.substr(0, name.find_last_of(L'.'));
}

// The program's message boxes: MessageBoxW, so that any file name shows as it is, owned by
// the main window, with the program's name as caption.
int ShowBox(const std::string& text, platform::MessageIcon icon, platform::MessageButtons buttons)
{
    HWND owner = nullptr;
    std::wstring caption;
    if (Application* app = Application::Current()) {
        if (app->GetMainWnd())
            owner = app->GetMainWnd()->Handle();
        caption = ToWide(app->GetAppName());
    }
    if (caption.empty())
        caption = ModuleName();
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

}  // namespace

Application::Application(const char* resourceRoot)
{
    (void)resourceRoot;  // the resources are the program's own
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
    TextList arguments;
    int count = 0;
    if (LPWSTR* list = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i)
            arguments.push_back(FromWide(list[i]));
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
            now - lastUpdate >= static_cast<ULONGLONG>(kIdleUpdateMs)) {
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

std::optional<Text> Application::ResourceString(unsigned id) const
{
    const std::optional<std::wstring> text = m_resources.String(id);
    return text ? std::optional<Text>(FromWide(*text)) : std::nullopt;
}

Text Application::ProgramName(const TextList& arguments) const
{
    (void)arguments;  // the system's own record is the one to trust
    return FromWide(ModuleName());
}

std::unique_ptr<Profile> Application::OpenSettings(const Text& organisation, const Text& appName,
                                                   ProfileAccess access) const
{
    return RegistryProfile::Open(organisation, appName, access);
}

std::optional<Text> Application::DoPromptFileName(const Text& proposed)
{
    // Room for the longest name the system takes.
    std::wstring buffer(32768, L'\0');
    const std::wstring wide = ToWide(proposed);
    wide.copy(buffer.data(), std::min(wide.size(), buffer.size() - 1));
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
    return FromWide(buffer.c_str());
}

void Application::EndEventLoop()
{
    PostQuitMessage(0);
}

}  // namespace shell
