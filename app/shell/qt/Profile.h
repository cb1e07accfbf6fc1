#pragma once

#include <memory>
#include <optional>

#include "app/shell/Toolkit.h"

class QSettings;

// The program's settings on Linux: an INI file under the organisation's and the program's
// names (QSettings' native format).
namespace shell {

class SettingsProfile : public Profile {
public:
    // Null when there is no name to keep the settings under, or when the store cannot be
    // read (for reading: one read only in part counts as unreadable too).
    static std::unique_ptr<Profile> Open(const Text& organisation, const Text& appName,
                                         ProfileAccess access);
    // Over settings kept elsewhere.
    explicit SettingsProfile(QSettings& settings);
    ~SettingsProfile() override;

    std::optional<ProfileString> GetString(const Text& section, const Text& entry) const override;
    std::optional<int> GetInt(const Text& section, const Text& entry) const override;
    void RemoveSection(const Text& section) override;
    void WriteString(const Text& section, const Text& entry, const ProfileString& value) override;
    void WriteInt(const Text& section, const Text& entry, int value) override;
    // An empty store is made too, as the registry key it stands for is.
    void Flush() override;

private:
    explicit SettingsProfile(std::unique_ptr<QSettings> owned);

    std::unique_ptr<QSettings> m_owned;
    QSettings& m_settings;
};

}  // namespace shell
