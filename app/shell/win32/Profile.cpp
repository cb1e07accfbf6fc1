#include "Profile.h"

#include "platform/win32/WinApi.h"

namespace shell {

std::unique_ptr<Profile> Profile::Open(const std::wstring& organisation, const std::wstring& appName,
                                       ProfileAccess access)
{
    if (organisation.empty() || appName.empty())
        return nullptr;
    const std::wstring name = L"Software\\" + organisation + L"\\" + appName;
    HKEY key = nullptr;
    const LONG status =
        access == ProfileAccess::Read
            ? RegOpenKeyExW(HKEY_CURRENT_USER, name.c_str(), 0, KEY_READ, &key)
            : RegCreateKeyExW(HKEY_CURRENT_USER, name.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE,
                              nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS)
        return nullptr;
    return std::unique_ptr<Profile>(new Profile(key));
}

Profile::~Profile()
{
    RegCloseKey(m_key);
}

std::optional<ProfileString> Profile::GetString(const std::wstring& section, const std::wstring& entry) const
{
    // Read as stored: an expandable string unexpanded, so that it goes back as it came.
    constexpr DWORD kStrings = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
    DWORD type = 0;
    DWORD size = 0;
    if (RegGetValueW(m_key, section.c_str(), entry.c_str(), kStrings, &type, nullptr, &size) != ERROR_SUCCESS ||
        size > 1 << 20)
        return std::nullopt;
    std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (RegGetValueW(m_key, section.c_str(), entry.c_str(), kStrings, &type, value.data(), &size) !=
            ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return std::nullopt;
    value.resize(size / sizeof(wchar_t));
    while (!value.empty() && value.back() == L'\0')
        value.pop_back();
    return ProfileString{value, type == REG_EXPAND_SZ};
}

std::optional<int> Profile::GetInt(const std::wstring& section, const std::wstring& entry) const
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (RegGetValueW(m_key, section.c_str(), entry.c_str(), RRF_RT_REG_DWORD, nullptr, &value, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return static_cast<int>(value);
}

void Profile::RemoveSection(const std::wstring& section)
{
    RegDeleteKeyW(m_key, section.c_str());
}

void Profile::Write(const std::wstring& section, const std::wstring& entry, unsigned long type,
                    const void* data, unsigned long size)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(m_key, section.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    RegSetValueExW(key, entry.c_str(), 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

void Profile::WriteString(const std::wstring& section, const std::wstring& entry, const ProfileString& value)
{
    Write(section, entry, value.expandable ? REG_EXPAND_SZ : REG_SZ, value.text.c_str(),
          static_cast<DWORD>((value.text.size() + 1) * sizeof(wchar_t)));
}

void Profile::WriteInt(const std::wstring& section, const std::wstring& entry, int value)
{
    const DWORD dword = static_cast<DWORD>(value);
    Write(section, entry, REG_DWORD, &dword, sizeof(dword));
}

}  // namespace shell
