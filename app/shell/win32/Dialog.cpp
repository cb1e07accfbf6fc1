#include "Dialog.h"

#include "Application.h"
#include "platform/win32/WinApi.h"

namespace shell {

struct DialogMessages {
    static INT_PTR CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message) {
        case WM_INITDIALOG: {
            auto* dialog = reinterpret_cast<Dialog*>(lParam);
            SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
            // True lets the system give the focus to the first control that takes it: OK.
            return dialog->OnInitDialog() ? TRUE : FALSE;
        }
        case WM_COMMAND:
            // OK and Enter, Cancel, Esc and the close box.
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                EndDialog(hwnd, LOWORD(wParam));
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
        }
    }
};

int Dialog::DoModal()
{
    HWND owner = nullptr;
    if (Application* app = Application::Current())
        if (FrameWnd* frame = app->GetMainWnd())
            owner = frame->Handle();
    const INT_PTR result =
        DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(m_templateId), owner,
                        &DialogMessages::Procedure, reinterpret_cast<LPARAM>(this));
    return result <= 0 ? -1 : static_cast<int>(result);
}

}  // namespace shell
