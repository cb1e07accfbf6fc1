/*
 * Keeps a bounded list of recent file paths in memory and copies it to and from numbered settings
 * entries. Reading replaces the list in memory, and writing replaces the stored section.
 */
#include "app/shell/qt/RecentFileList.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "app/shell/RecentFiles.h"

namespace shell {

RecentFileList::RecentFileList(QString section, QString entryPrefix, int maxSize)
    : m_section(std::move(section)), m_entryPrefix(std::move(entryPrefix)), m_maxSize(maxSize)
{
}

void RecentFileList::Add(const QString& path)
{
    if (path.isEmpty())
        return;
    PushRecentFile(m_entries, QDir::cleanPath(QFileInfo(path).absoluteFilePath()), m_maxSize);
}

void RecentFileList::ReadList(const QSettings& settings)
{
    m_entries.clear();
    // A gap does not end the reading: with only entries 1 and 3 stored, both load, and the next
    // write numbers them 1 and 2.
    for (int i = 1; i <= m_maxSize; ++i) {
        const QVariant value =
            settings.value(m_section + QLatin1Char('/') + m_entryPrefix + QString::number(i));
        if (value.typeId() != QMetaType::QString)
            continue;
        const QString path = value.toString();
        if (AcceptsRecentFile(m_entries, path))
            m_entries.append(path);
    }
}

void RecentFileList::WriteList(QSettings& settings) const
{
    // Without this, a list cut from four entries to two would leave the old 3 and 4 behind.
    settings.remove(m_section);
    for (int i = 0; i < m_entries.size(); ++i)
        settings.setValue(m_section + QLatin1Char('/') + m_entryPrefix + QString::number(i + 1),
                          m_entries[i]);
}

}  // namespace shell
