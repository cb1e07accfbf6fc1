#include "app/shell/RecentFileList.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace shell {

RecentFileList::RecentFileList(QString section, QString entryPrefix, int maxSize)
    : m_section(std::move(section)), m_entryPrefix(std::move(entryPrefix)), m_maxSize(maxSize)
{
}

void RecentFileList::Add(const QString& path)
{
    if (path.isEmpty() || m_maxSize <= 0)
        return;
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    m_entries.removeAll(absolute);
    m_entries.prepend(absolute);
    while (m_entries.size() > m_maxSize)
        m_entries.removeLast();
}

void RecentFileList::ReadList(const QSettings& settings)
{
    m_entries.clear();
    for (int i = 1; i <= m_maxSize; ++i) {
        const QVariant value =
            settings.value(m_section + QLatin1Char('/') + m_entryPrefix + QString::number(i));
        if (value.typeId() != QMetaType::QString)
            continue;
        const QString path = value.toString();
        if (path.isEmpty() || path.contains(QChar(0)) || m_entries.contains(path))
            continue;
        m_entries.append(path);
    }
}

void RecentFileList::WriteList(QSettings& settings) const
{
    settings.remove(m_section);
    for (int i = 0; i < m_entries.size(); ++i)
        settings.setValue(m_section + QLatin1Char('/') + m_entryPrefix + QString::number(i + 1),
                          m_entries[i]);
}

}  // namespace shell
