/*
 * Keeps settings as registry values: a section is a subkey of the program's key, and an entry is a
 * named value in it. Open makes the profile object, which owns the key handle until its destructor
 * closes it. The writers hand their bytes to Write, which opens the section again for each value.
 * A failed read gives nullopt, while failed writes and removals are not reported.
 */
#include "Profile.h"

#include "Win32Types.h"

#include "platform/win32/WinApi.h"

namespace shell {

std::unique_ptr<Profile> RegistryProfile::Open(const Text& organisation, const Text& appName,
                                               ProfileAccess access)
{
    if (organisation.empty() || appName.empty())
        return nullptr;
    const std::wstring name = L"Software\\" + ToWide(organisation) + L"\\" + ToWide(appName);
    HKEY key = nullptr;
    // Opening for Read never creates anything, so a missing key gives null; otherwise the missing
    // levels of the path are created.
    const LONG status =
        access == ProfileAccess::Read
            ? RegOpenKeyExW(HKEY_CURRENT_USER, name.c_str(), 0, KEY_READ, &key)
            : RegCreateKeyExW(HKEY_CURRENT_USER, name.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE,
                              nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS)
        return nullptr;
    return std::unique_ptr<Profile>(new RegistryProfile(key));
}

RegistryProfile::~RegistryProfile()
{
    RegCloseKey(m_key);
}

std::optional<ProfileString> RegistryProfile::GetString(const Text& textSection, const Text& textEntry) const
{
    const std::wstring section = ToWide(textSection);
    const std::wstring entry = ToWide(textEntry);
    // Read as stored: an expandable string unexpanded, so that it goes back as it came.
    constexpr DWORD kStrings = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
    DWORD type = 0;
    DWORD size = 0;
    // The first call only asks for the size in bytes. Values over 1048576 bytes are refused.
    if (RegGetValueW(m_key, section.c_str(), entry.c_str(), kStrings, &type, nullptr, &size) != ERROR_SUCCESS ||
        size > 1 << 20)
        return std::nullopt;
    // One spare character is added. For "abc" the size is 8 bytes with its terminator, so the
    // buffer holds 5 characters; the second call reports 8 again, the resize leaves 4, and the
    // loop below strips the terminator to give 3.
    std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (RegGetValueW(m_key, section.c_str(), entry.c_str(), kStrings, &type, value.data(), &size) !=
            ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return std::nullopt;
    value.resize(size / sizeof(wchar_t));
    while (!value.empty() && value.back() == L'\0')
        value.pop_back();
    return ProfileString{FromWide(value), type == REG_EXPAND_SZ};
}

std::optional<int> RegistryProfile::GetInt(const Text& section, const Text& entry) const
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (RegGetValueW(m_key, ToWide(section).c_str(), ToWide(entry).c_str(), RRF_RT_REG_DWORD, nullptr, &value, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return static_cast<int>(value);
}

void RegistryProfile::RemoveSection(const Text& section)
{
    // RegDeleteKeyW removes a key with its values, but not one that has subkeys.
    RegDeleteKeyW(m_key, ToWide(section).c_str());
}

void RegistryProfile::Write(const Text& section, const Text& entry, unsigned long type,
                            const void* data, unsigned long size)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(m_key, ToWide(section).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    RegSetValueExW(key, ToWide(entry).c_str(), 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

void RegistryProfile::WriteString(const Text& section, const Text& entry, const ProfileString& value)
{
    const std::wstring text = ToWide(value.text);
    // The registry wants the size in bytes with the terminator counted: "abc" is written as 8
    // bytes.
    Write(section, entry, value.expandable ? REG_EXPAND_SZ : REG_SZ, text.c_str(),
          static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

void RegistryProfile::WriteInt(const Text& section, const Text& entry, int value)
{
    // A negative number keeps its bit pattern, and GetInt casts it back: -1 is stored as
    // 0xFFFFFFFF.
    const DWORD dword = static_cast<DWORD>(value);
    Write(section, entry, REG_DWORD, &dword, sizeof(dword));
}

}  // namespace shell
