#include "app/shell/qt/Profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace shell {

namespace {

QString Key(const QString& section, const QString& entry)
{
    return section + QLatin1Char('/') + entry;
}

}  // namespace

std::unique_ptr<Profile> Profile::Open(const QString& organisation, const QString& appName,
                                       ProfileAccess access)
{
    if (organisation.isEmpty() || appName.isEmpty())
        return nullptr;
    auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                organisation, appName);
    // Settings that cannot be read, or only in part, count for nothing. A store that cannot
    // be read cannot be written either; one that read badly is written afresh.
    const QSettings::Status status = settings->status();
    if (access == ProfileAccess::Read ? status != QSettings::NoError : status == QSettings::AccessError)
        return nullptr;
    return std::unique_ptr<Profile>(new Profile(std::move(settings)));
}

Profile::Profile(std::unique_ptr<QSettings> owned) : m_owned(std::move(owned)), m_settings(*m_owned) {}

Profile::Profile(QSettings& settings) : m_settings(settings) {}

Profile::~Profile() = default;

std::optional<ProfileString> Profile::GetString(const QString& section, const QString& entry) const
{
    const QVariant value = m_settings.value(Key(section, entry));
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return ProfileString{value.toString()};
}

std::optional<int> Profile::GetInt(const QString& section, const QString& entry) const
{
    bool ok = false;
    const int value = m_settings.value(Key(section, entry)).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

void Profile::RemoveSection(const QString& section)
{
    m_settings.remove(section);
}

void Profile::WriteString(const QString& section, const QString& entry, const ProfileString& value)
{
    m_settings.setValue(Key(section, entry), value.text);
}

void Profile::WriteInt(const QString& section, const QString& entry, int value)
{
    m_settings.setValue(Key(section, entry), value);
}

void Profile::Flush()
{
    m_settings.sync();
    // A store with nothing to change is not written, so an empty one is made here.
    const QString file = m_settings.fileName();
    if (m_settings.status() == QSettings::NoError && !QFileInfo::exists(file) &&
        QDir().mkpath(QFileInfo(file).absolutePath())) {
        QFile empty(file);
        empty.open(QIODevice::WriteOnly);
    }
}

}  // namespace shell
