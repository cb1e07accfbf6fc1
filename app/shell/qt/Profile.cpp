/*
 * Keeps a program's settings in a QSettings store, addressed by section and entry. Opening checks
 * that the store is usable for the access asked for; reads then turn missing or unsuitable values
 * into null, and writes go to QSettings, which holds them until it syncs. Flush forces that sync
 * and makes sure a file exists.
 */
#include "app/shell/qt/Profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "app/shell/qt/QtTypes.h"

namespace shell {

namespace {

// QSettings takes the slash as a group separator, so section "View" and entry "Zoom" give
// "View/Zoom", and removing "View" takes the entry with it.
QString Key(const Text& section, const Text& entry)
{
    return ToQt(section) + QLatin1Char('/') + ToQt(entry);
}

}  // namespace

std::unique_ptr<Profile> SettingsProfile::Open(const Text& organisation, const Text& appName,
                                               ProfileAccess access)
{
    if (organisation.empty() || appName.empty())
        return nullptr;
    auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                ToQt(organisation), ToQt(appName));
    // Settings that cannot be read, or only in part, count for nothing. A store that cannot
    // be read cannot be written either; one that read badly is written afresh.
    const QSettings::Status status = settings->status();
    // A badly formed file is refused for reading but accepted for any other access, where only an
    // access error counts.
    if (access == ProfileAccess::Read ? status != QSettings::NoError : status == QSettings::AccessError)
        return nullptr;
    return std::unique_ptr<Profile>(new SettingsProfile(std::move(settings)));
}

// The reference binds to the owned object, so m_owned must stay declared before m_settings.
SettingsProfile::SettingsProfile(std::unique_ptr<QSettings> owned)
    : m_owned(std::move(owned)), m_settings(*m_owned)
{
}

SettingsProfile::SettingsProfile(QSettings& settings) : m_settings(settings) {}

SettingsProfile::~SettingsProfile() = default;

std::optional<ProfileString> SettingsProfile::GetString(const Text& section, const Text& entry) const
{
    const QVariant value = m_settings.value(Key(section, entry));
    // Only a value held as a string counts: a missing one, or an integer set through WriteInt and
    // still held as an int, gives null.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return ProfileString{FromQt(value.toString())};
}

std::optional<int> SettingsProfile::GetInt(const Text& section, const Text& entry) const
{
    bool ok = false;
    // The conversion also takes text, as an INI file gives back: "12" yields 12, while "12a" or a
    // missing entry yields null.
    const int value = m_settings.value(Key(section, entry)).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

void SettingsProfile::RemoveSection(const Text& section)
{
    m_settings.remove(ToQt(section));
}

void SettingsProfile::WriteString(const Text& section, const Text& entry, const ProfileString& value)
{
    m_settings.setValue(Key(section, entry), ToQt(value.text));
}

void SettingsProfile::WriteInt(const Text& section, const Text& entry, int value)
{
    m_settings.setValue(Key(section, entry), value);
}

void SettingsProfile::Flush()
{
    m_settings.sync();
    // A store with nothing to change is not written, so an empty one is made here.
    const QString file = m_settings.fileName();
    // Opening a file does not create its folder, so the path is made first.
    if (m_settings.status() == QSettings::NoError && !QFileInfo::exists(file) &&
        QDir().mkpath(QFileInfo(file).absolutePath())) {
        QFile empty(file);
        empty.open(QIODevice::WriteOnly);
    }
}

}  // namespace shell
