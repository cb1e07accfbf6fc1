#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/shell/Toolkit.h"

struct HKEY__;

// The program's settings on Windows: the registry key
// HKEY_CURRENT_USER\Software\<organisation>\<program name>.
namespace shell {

class RegistryProfile : public Profile {
public:
    // Null when there is no name to keep the settings under, or when the key cannot be
    // opened for reading (Read) or made (Write).
    static std::unique_ptr<Profile> Open(const Text& organisation, const Text& appName,
                                         ProfileAccess access);
    RegistryProfile(const RegistryProfile&) = delete;
    RegistryProfile& operator=(const RegistryProfile&) = delete;
    ~RegistryProfile() override;

    // Null for a value that is missing, too long, or not a string (a number, say).
    std::optional<ProfileString> GetString(const Text& section, const Text& entry) const override;
    // Null for a value that is missing or not a DWORD.
    std::optional<int> GetInt(const Text& section, const Text& entry) const override;
    void RemoveSection(const Text& section) override;
    void WriteString(const Text& section, const Text& entry, const ProfileString& value) override;
    void WriteInt(const Text& section, const Text& entry, int value) override;
    // The registry keeps each value as it is written.
    void Flush() override {}

private:
    explicit RegistryProfile(HKEY__* key) : m_key(key) {}
    void Write(const Text& section, const Text& entry, unsigned long type, const void* data,
               unsigned long size);

    HKEY__* m_key;
};

}  // namespace shell
