/*
 * Runs the program's main window. The window procedure finds its FrameWnd through a pointer kept
 * in the window's user data and turns system messages into calls on it: layout, commands, menu
 * states, prompts and tooltips. CreateFrameWindow brings the window up, and control bars made
 * inside it are entered in m_controlBars, the map that layout, bar lookup, command updates and
 * prompt text work from. WM_NCDESTROY clears the window handles in the object and in that map,
 * which is why the methods test a handle before using it.
 */
#include "FrameWnd.h"

#include "app/shell/BarStyles.h"
#include "app/shell/Ids.h"
#include "Application.h"
#include "app/shell/Document.h"
#include "Resources.h"
#include "Win32Types.h"
#include "StatusBar.h"
#include "ToolBar.h"
#include "platform/win32/WinApi.h"

#include <commctrl.h>

namespace shell {

namespace {

const wchar_t* const kFrameClass = L"ZarvexFrame";

// The metrics are GetSystemMetrics indexes such as SM_CXICON, not pixels. The icon is loaded
// without LR_SHARED, so the caller owns it and must call DestroyIcon.
HICON LoadIconSized(unsigned id, int metricX, int metricY)
{
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON,
                                         GetSystemMetrics(metricX), GetSystemMetrics(metricY), 0));
}

}  // namespace

// A struct rather than a free function, so that a single friend declaration gives the callback
// access to the frame's private members.
struct FrameMessages {
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Null before WM_NCCREATE and after WM_NCDESTROY; messages that arrive then get the
        // default handling below.
        FrameWnd* frame = reinterpret_cast<FrameWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        // lpCreateParams is the `this` that CreateFrameWindow passes to CreateWindowExW. Setting
        // m_hwnd here, before CreateWindowExW returns, lets code run from WM_CREATE make control
        // bars, since CreateControlBar refuses while m_hwnd is null.
        if (message == WM_NCCREATE) {
            frame = static_cast<FrameWnd*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(frame));
            frame->m_hwnd = hwnd;
        }
        if (!frame)
            return DefWindowProcW(hwnd, message, wParam, lParam);
        switch (message) {
        case WM_CREATE:
            // A result of -1 makes the system destroy the new window and CreateWindowExW return
            // null, which CreateFrameWindow reports as failure.
            return frame->m_creating && frame->OnCreate(*frame->m_creating) == -1 ? -1 : 0;
        case WM_SIZE:
            frame->RecalcLayout();
            return 0;
        case WM_SETFOCUS:
            if (frame->m_view && frame->m_view->Window())
                SetFocus(ToHwnd(frame->m_view->Window()));
            return 0;
        case WM_COMMAND:
            // Menus (0) and accelerators (1) send no window; buttons send their bar.
            if (lParam == 0 || HIWORD(wParam) == BN_CLICKED) {
                frame->ExecuteCommand(LOWORD(wParam));
                return 0;
            }
            break;
        case WM_INITMENUPOPUP: {
            HMENU menu = reinterpret_cast<HMENU>(wParam);
            // States are refreshed each time a popup is about to open, so no menu item has to be
            // updated when a command's state changes.
            for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
                const UINT id = GetMenuItemID(menu, i);
                // GetMenuItemID gives 0 for a separator and -1 for an item that opens a submenu;
                // neither has a command to query.
                if (id == 0 || id == static_cast<UINT>(-1))
                    continue;
                const platform::CommandState state = frame->QueryCommand(id);
                EnableMenuItem(menu, id, MF_BYCOMMAND | (state.enabled ? MF_ENABLED : MF_GRAYED));
                // A command without a checked state counts as unchecked.
                CheckMenuItem(menu, id, MF_BYCOMMAND | (state.checked.value_or(false) ? MF_CHECKED : MF_UNCHECKED));
            }
            return 0;
        }
        // SetMessageText turns an empty text into the idle message, so a submenu or separator
        // sends a single space to leave the pane blank instead.
        case WM_MENUSELECT: {
            const UINT flags = HIWORD(wParam);
            if (flags == 0xFFFF && lParam == 0)
                frame->SetMessageText(std::wstring());  // the menu closed
            else if (!(flags & (MF_POPUP | MF_SEPARATOR)))
                frame->SetMessageText(frame->GetResources().Field(LOWORD(wParam), 0));
            else
                frame->SetMessageText(L" ");
            return 0;
        }
        case WM_EXITMENULOOP:
            frame->SetMessageText(std::wstring());
            return 0;
        case WM_NOTIFY: {
            const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header->code == TTN_GETDISPINFOW) {
                auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
                // For a toolbar's tooltip, idFrom is the command id of the button under the
                // pointer.
                const unsigned id = static_cast<unsigned>(header->idFrom);
                // A command whose string has no second field has no tooltip.
                frame->m_tipText = frame->GetResources().Field(id, 1);
                info->lpszText = frame->m_tipText.data();
                // With a null instance, lpszText is taken as a string and not as a resource to
                // load.
                info->hinst = nullptr;
                return 0;
            }
            if (header->code == TBN_HOTITEMCHANGE) {
                const auto* hot = reinterpret_cast<const NMTBHOTITEM*>(lParam);
                ToolBar* bar = frame->FindToolBar(header->hwndFrom);
                if (bar && (bar->BarStyle() & CBRS_FLYBY)) {
                    if (hot->dwFlags & HICF_LEAVING)
                        frame->SetMessageText(std::wstring());
                    else
                        frame->SetMessageText(
                            frame->GetResources().Field(static_cast<unsigned>(hot->idNew), 0));
                }
                // Zero lets the hot item change; a nonzero result would prevent it.
                return 0;
            }
            break;
        }
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_DESTROY:
            frame->OnFrameClosed();
            return 0;
        // The last message the window gets. The child windows are gone by now, so the bars'
        // handles are dropped, while their entries and ControlBar pointers stay in the map.
        // Clearing m_hwnd also keeps the destructor from destroying the window a second time.
        case WM_NCDESTROY:
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            frame->m_hwnd = nullptr;
            for (auto& [id, bar] : frame->m_controlBars)
                bar.window = nullptr;
            break;
        default:
            break;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
};

FrameWnd::FrameWnd() = default;

FrameWnd::~FrameWnd()
{
    // The view's window goes before the view object, and both before the frame's window.
    m_view.reset();
    // DestroyWindow delivers WM_DESTROY and WM_NCDESTROY before it returns, so the procedure still
    // uses this object here. The icons are freed only afterwards, when no window shows them.
    if (m_hwnd)
        DestroyWindow(m_hwnd);
    if (m_icon)
        DestroyIcon(static_cast<HICON>(m_icon));
    if (m_smallIcon)
        DestroyIcon(static_cast<HICON>(m_smallIcon));
}

// One resource id names the menu, the accelerators and the icons. Only a missing menu is an error;
// the others may stay null.
bool FrameWnd::CreateFrameWindow(unsigned resourceId, const platform::CreateStruct& cs,
                                 const CreateContext& context)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HMENU menu = LoadMenuW(instance, MAKEINTRESOURCEW(resourceId));
    if (!menu)
        return false;
    m_accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(resourceId));
    m_icon = LoadIconSized(resourceId, SM_CXICON, SM_CYICON);
    m_smallIcon = LoadIconSized(resourceId, SM_CXSMICON, SM_CYSMICON);

    // The class is registered on the first call, and the result is kept for the life of the
    // process: a failure is not tried again.
    static const bool registered = [instance] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &FrameMessages::Procedure;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
        // A system colour is given as a class brush by its index plus one.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kFrameClass;
        return RegisterClassExW(&wc) != 0;
    }();
    if (!registered) {
        DestroyMenu(menu);
        return false;
    }

    // WM_CREATE arrives inside CreateWindowExW and reads the context through this pointer. It is
    // cleared right after, because the context belongs to the caller.
    m_creating = &context;
    // FWS_ADDTOTITLE is a framework flag, so it is masked out before the system sees the style.
    HWND hwnd = CreateWindowExW(0, kFrameClass, ToWide(GetTitle()).c_str(), cs.style & ~FWS_ADDTOTITLE,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                nullptr, menu, instance, this);
    m_creating = nullptr;
    if (!hwnd) {
        // If creation failed after the window had taken the menu, the menu was destroyed with it;
        // IsMenu tells whether the handle is still ours to free.
        if (IsMenu(menu))
            DestroyMenu(menu);
        return false;
    }
    if (m_icon)
        SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_icon));
    if (m_smallIcon)
        SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_smallIcon));
    RecalcLayout();
    return true;
}

void FrameWnd::PostCommand(unsigned id)
{
    // Posted, so this returns before the command runs. The zero high word and zero lParam make it
    // look like a menu command to WM_COMMAND.
    if (m_hwnd)
        PostMessageW(m_hwnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

void FrameWnd::UpdateCmdUI()
{
    for (auto& [id, entry] : m_controlBars) {
        if (entry.window)
            entry.bar->OnUpdateCmdUI(*this);
    }
}

void FrameWnd::ShowWindow()
{
    if (m_hwnd) {
        ::ShowWindow(m_hwnd, SW_SHOW);
        RecalcLayout();
    }
}

void FrameWnd::UpdateWindow()
{
    if (m_hwnd)
        ::UpdateWindow(m_hwnd);
}

// Gives nullopt when there is no such bar. It reads the bar's own WS_VISIBLE bit, so a bar counts
// as visible even while the frame itself is hidden.
std::optional<bool> FrameWnd::IsBarVisible(unsigned id) const
{
    HWND bar = GetControlBar(id);
    return bar ? std::optional<bool>((GetWindowLongW(bar, GWL_STYLE) & WS_VISIBLE) != 0) : std::nullopt;
}

void FrameWnd::ShowBar(unsigned id, bool show)
{
    ShowControlBar(GetControlBar(id), show);
}

bool FrameWnd::IsKeyLocked(unsigned indicatorId)
{
    // Any id other than the caps and num indicators reads the scroll lock.
    const int key = indicatorId == ID_INDICATOR_CAPS  ? VK_CAPITAL
                    : indicatorId == ID_INDICATOR_NUM ? VK_NUMLOCK
                                                       : VK_SCROLL;
    // The low bit of GetKeyState is the toggle state; the high bit would tell whether the key is
    // held down.
    return (GetKeyState(key) & 1) != 0;
}

void FrameWnd::DockControlBar(ToolBar* bar)
{
    // The system's toolbar control docks at the top of the frame only.
    if (bar)
        RecalcLayout();
}

HWND__* FrameWnd::CreateControlBar(unsigned id, const wchar_t* className, unsigned long style,
                                   ControlBar* bar)
{
    if (!m_hwnd)
        return nullptr;
    // The bar starts with no size and gets one from RecalcLayout. For a child window the menu
    // argument carries its id.
    const HWND window = CreateWindowExW(0, className, nullptr, style, 0, 0, 0, 0, m_hwnd,
                                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                                        GetModuleHandleW(nullptr), nullptr);
    // The map refers to the bar without owning it, and a second bar under the same id replaces the
    // first entry.
    if (window)
        m_controlBars[id] = Bar{window, bar};
    return window;
}

HWND__* FrameWnd::GetControlBar(unsigned id) const
{
    const auto it = m_controlBars.find(id);
    return it == m_controlBars.end() ? nullptr : it->second.window;
}

ToolBar* FrameWnd::FindToolBar(HWND__* window) const
{
    // Gives null for a window that is not in the map and, through the cast, for a bar that is not
    // a toolbar.
    for (const auto& [id, entry] : m_controlBars) {
        if (entry.window == window)
            return dynamic_cast<ToolBar*>(entry.bar);
    }
    return nullptr;
}

void FrameWnd::ShowControlBar(HWND__* bar, bool show)
{
    if (!bar)
        return;
    ::ShowWindow(bar, show ? SW_SHOW : SW_HIDE);
    RecalcLayout();
}

// Each visible bar takes its strip off the client area, and the view gets the rest. With a client
// area of 800 by 600, a toolbar 28 high and a status bar 22 high, top becomes 28 and bottom 578,
// so the view is placed at y 28 with a height of 550.
void FrameWnd::RecalcLayout()
{
    if (!m_hwnd)
        return;
    RECT client{};
    GetClientRect(m_hwnd, &client);
    int top = client.top;
    int bottom = client.bottom;
    for (auto& [id, entry] : m_controlBars) {
        if (!entry.window || !(GetWindowLongW(entry.window, GWL_STYLE) & WS_VISIBLE))
            continue;
        if (dynamic_cast<ToolBar*>(entry.bar)) {
            // The control puts itself at the top of the client area, as wide as it.
            SendMessageW(entry.window, TB_AUTOSIZE, 0, 0);
            RECT r{};
            GetWindowRect(entry.window, &r);
            top += r.bottom - r.top;
        } else if (auto* statusBar = dynamic_cast<StatusBar*>(entry.bar)) {
            // The status bar control moves itself to the bottom edge on WM_SIZE, whatever the
            // values sent. Layout must follow, because it computes the panes from the new width.
            SendMessageW(entry.window, WM_SIZE, 0, 0);
            statusBar->Layout();
            RECT r{};
            GetWindowRect(entry.window, &r);
            bottom -= r.bottom - r.top;
        }
    }
    // When the bars leave no room, the height is held at 0 instead of going negative.
    if (m_view && m_view->Window())
        SetWindowPos(ToHwnd(m_view->Window()), nullptr, 0, top, client.right, bottom > top ? bottom - top : 0,
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

void FrameWnd::SetMessageText(const std::wstring& text)
{
    // The status bar is looked up by its standard id, so one created under another id gets no
    // prompts.
    const auto it = m_controlBars.find(AFX_IDW_STATUS_BAR);
    if (it == m_controlBars.end() || !it->second.window)
        return;
    if (auto* statusBar = dynamic_cast<StatusBar*>(it->second.bar))
        statusBar->SetPaneText(0, text.empty()
                                      ? GetResources().String(AFX_IDS_IDLEMESSAGE).value_or(std::wstring())
                                      : text);
}

void FrameWnd::SetCaption(const Text& caption)
{
    if (m_hwnd)
        SetWindowTextW(m_hwnd, ToWide(caption).c_str());
}

const Resources& FrameWnd::GetResources() const
{
    static const Resources resources;
    return resources;
}

void FrameWnd::CloseWindow()
{
    // Sent, not posted: the WM_CLOSE handler has destroyed the window by the time this returns.
    if (m_hwnd)
        SendMessageW(m_hwnd, WM_CLOSE, 0, 0);
}

}  // namespace shell
