#include "platform/win32/Win32MessageBoxes.h"

#include "platform/MessageBox.h"
#include "platform/win32/WinApi.h"

namespace platform::win32 {

void InstallMessageBoxSink(std::string caption)
{
    SetMessageBoxSink([caption = std::move(caption)](const std::string& text, MessageIcon icon,
                                                     MessageButtons buttons) {
        UINT type = buttons == MessageButtons::YesNo ? MB_YESNO | MB_DEFBUTTON2 : MB_OK;
        switch (icon) {
        case MessageIcon::Exclamation: type |= MB_ICONEXCLAMATION; break;
        case MessageIcon::Error: type |= MB_ICONHAND; break;
        case MessageIcon::Information: type |= MB_ICONASTERISK; break;
        case MessageIcon::Question: type |= MB_ICONQUESTION; break;
        case MessageIcon::None: break;
        }
        // Modal to the active window of this thread, if there is one.
        const int answer = MessageBoxA(GetActiveWindow(), text.c_str(), caption.c_str(), type);
        if (answer == 0)  // no box could be shown: the answer that changes nothing
            return buttons == MessageButtons::YesNo ? IDNO : IDOK;
        // Escape on a Yes/No box counts as No.
        return answer == IDCANCEL && buttons == MessageButtons::YesNo ? IDNO : answer;
    });
}

}  // namespace platform::win32
