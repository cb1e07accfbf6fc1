#include "Dialog.h"

#include "Application.h"
#include "Win32Types.h"
#include "platform/win32/WinApi.h"

namespace shell {

struct DialogMessages {
    static INT_PTR CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* dialog = reinterpret_cast<Dialog*>(GetWindowLongPtrW(hwnd, DWLP_USER));
        switch (message) {
        case WM_INITDIALOG: {
            dialog = reinterpret_cast<Dialog*>(lParam);
            SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
            dialog->m_hwnd = hwnd;
            // True lets the system give the focus to the first control that takes it.
            return dialog->OnInitDialog() ? TRUE : FALSE;
        }
        case WM_COMMAND:
            if (!dialog || HIWORD(wParam) != BN_CLICKED)
                return FALSE;  // what a field says of its typing
            // OK and Enter, Cancel, Esc and the close box, and the dialog's own buttons.
            dialog->OnButtonClicked(LOWORD(wParam));
            return TRUE;
        default:
            return FALSE;
        }
    }
};

Text Dialog::GetItemText(int id) const
{
    HWND item = m_hwnd ? GetDlgItem(m_hwnd, id) : nullptr;
    if (!item)
        return Text();
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(item)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(item, text.data(), static_cast<int>(text.size()))));
    return FromWide(text);
}

void Dialog::SetItemText(int id, const Text& text)
{
    if (m_hwnd)
        SetDlgItemTextW(m_hwnd, id, ToWide(text).c_str());
}

void Dialog::FocusItem(int id)
{
    // As the dialog manager moves the focus: an edit field's text is selected too.
    if (HWND item = m_hwnd ? GetDlgItem(m_hwnd, id) : nullptr)
        SendMessageW(m_hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item), TRUE);
}

void Dialog::EndDialog(int result)
{
    if (m_hwnd)
        ::EndDialog(m_hwnd, result);
}

int Dialog::RunModal(unsigned templateId)
{
    HWND owner = nullptr;
    if (Application* app = Application::Current())
        if (FrameWnd* frame = app->GetMainWnd())
            owner = frame->Handle();
    const INT_PTR result =
        DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId), owner,
                        &DialogMessages::Procedure, reinterpret_cast<LPARAM>(this));
    m_hwnd = nullptr;
    return result <= 0 ? -1 : static_cast<int>(result);
}

}  // namespace shell
