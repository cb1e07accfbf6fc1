// Window classes are the window system's: platform's registry reads and registers real
// classes of this module, each with the backend's window procedure.
#include "platform/WindowClass.h"

#include "platform/win32/WinApi.h"
#include "platform/win32/WindowProcedure.h"

namespace platform {
namespace {

bool RegisterNative(const WindowClass& windowClass)
{
    WNDCLASSA wc{};
    wc.style = windowClass.style;
    wc.lpfnWndProc = win32::WindowProcedure;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground =
        windowClass.backgroundBrush ? reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1) : nullptr;
    wc.lpszClassName = windowClass.name.c_str();
    return RegisterClassA(&wc) != 0;
}

bool FindNative(const std::string& name, WNDCLASSA* out)
{
    // The standard view class is there from the start, as the framework's own classes are,
    // so a view that names no class always finds one to copy.
    static const bool standardRegistered = RegisterNative(
        WindowClass{kStandardViewClass, CS_HREDRAW | CS_VREDRAW, true});
    (void)standardRegistered;
    WNDCLASSA wc{};
    if (!GetClassInfoA(GetModuleHandleA(nullptr), name.c_str(), &wc))
        return false;
    if (out)
        *out = wc;
    return true;
}

}  // namespace

bool GetClassInfo(const std::string& name, WindowClass* out)
{
    if (name.empty())
        return false;
    WNDCLASSA wc{};
    if (!FindNative(name, &wc))
        return false;
    if (out)
        *out = WindowClass{name, wc.style, wc.hbrBackground != nullptr};
    return true;
}

bool RegisterClass(const WindowClass& windowClass)
{
    if (windowClass.name.empty() || FindNative(windowClass.name, nullptr))
        return false;
    return RegisterNative(windowClass);
}

}  // namespace platform
