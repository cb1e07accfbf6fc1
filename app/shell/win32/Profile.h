#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/shell/ProfileString.h"

struct HKEY__;

// The program's settings on Windows: the registry key
// HKEY_CURRENT_USER\Software\<organisation>\<program name>.
namespace shell {

class Profile {
public:
    // Null when there is no name to keep the settings under, or when the key cannot be
    // opened for reading (Read) or made (Write).
    static std::unique_ptr<Profile> Open(const std::wstring& organisation,
                                         const std::wstring& appName, ProfileAccess access);
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;
    ~Profile();

    // Null for a value that is missing, too long, or not a string (a number, say).
    std::optional<ProfileString> GetString(const std::wstring& section, const std::wstring& entry) const;
    // Null for a value that is missing or not a DWORD.
    std::optional<int> GetInt(const std::wstring& section, const std::wstring& entry) const;
    void RemoveSection(const std::wstring& section);
    // Failures are silent: the value is simply not kept.
    void WriteString(const std::wstring& section, const std::wstring& entry, const ProfileString& value);
    void WriteInt(const std::wstring& section, const std::wstring& entry, int value);
    void Flush() {}

private:
    explicit Profile(HKEY__* key) : m_key(key) {}
    void Write(const std::wstring& section, const std::wstring& entry, unsigned long type,
               const void* data, unsigned long size);

    HKEY__* m_key;
};

}  // namespace shell
