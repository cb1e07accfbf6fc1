#pragma once

#include <memory>
#include <optional>

#include <QString>

#include "app/shell/ProfileString.h"

class QSettings;

// The program's settings on Linux: an INI file under the organisation's and the program's
// names (QSettings' native format).
namespace shell {

class Profile {
public:
    // Null when there is no name to keep the settings under, or when the store cannot be
    // read (for reading: one read only in part counts as unreadable too).
    static std::unique_ptr<Profile> Open(const QString& organisation, const QString& appName,
                                         ProfileAccess access);
    // Over settings kept elsewhere.
    explicit Profile(QSettings& settings);
    ~Profile();

    std::optional<ProfileString> GetString(const QString& section, const QString& entry) const;
    std::optional<int> GetInt(const QString& section, const QString& entry) const;
    void RemoveSection(const QString& section);
    void WriteString(const QString& section, const QString& entry, const ProfileString& value);
    void WriteInt(const QString& section, const QString& entry, int value);
    // Writes what has changed; the store exists afterwards even when nothing was put in it,
    // as the registry key it stands for does.
    void Flush();

private:
    explicit Profile(std::unique_ptr<QSettings> owned);

    std::unique_ptr<QSettings> m_owned;
    QSettings& m_settings;
};

}  // namespace shell
