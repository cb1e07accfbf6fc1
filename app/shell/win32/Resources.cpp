#include "Resources.h"

#include "Win32Types.h"
#include "platform/win32/WinApi.h"

namespace shell {

std::optional<std::wstring> Resources::String(unsigned id) const
{
    // With no buffer, LoadStringW hands out the string in the resource section itself.
    const wchar_t* text = nullptr;
    const int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0 || !text)
        return std::nullopt;
    return std::wstring(text, static_cast<std::size_t>(length));
}

std::wstring Resources::Field(unsigned id, int index) const
{
    return ToWide(StringField(FromWide(String(id).value_or(std::wstring())), index));
}

}  // namespace shell
