#pragma once

#include <string>
#include <string_view>

#include "app/shell/Toolkit.h"

struct HWND__;

// Where the shell's types and the system's meet: a wchar_t is a UTF-16 code unit on Windows,
// so a text crosses unchanged, code unit for code unit; a NativeWindow is an HWND. Texts
// shared with the rest of the program are UTF-8 and cross through the shell's converter.
namespace shell {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "the system's strings are UTF-16");

inline std::wstring ToWide(std::u16string_view text)
{
    return std::wstring(text.begin(), text.end());
}

inline Text FromWide(std::wstring_view text)
{
    return Text(text.begin(), text.end());
}

inline std::wstring Widen(std::string_view utf8)
{
    return ToWide(TextFromUtf8(utf8));
}

inline std::string Narrow(std::wstring_view wide)
{
    return Utf8(FromWide(wide));
}

inline HWND__* ToHwnd(NativeWindow window)
{
    return static_cast<HWND__*>(window.Handle());
}

inline NativeWindow FromHwnd(HWND__* window)
{
    return NativeWindow(window);
}

}  // namespace shell
