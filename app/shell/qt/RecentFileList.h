#pragma once

#include <QString>
#include <QStringList>

class QSettings;

// The files a program has most recently opened or saved, newest first, kept in the
// program's settings between runs.
namespace shell {

class RecentFileList {
public:
    // Entries are stored in `section` as "<prefix>1", "<prefix>2", ...
    RecentFileList(QString section, QString entryPrefix, int maxSize);

    // Puts the file first, by its absolute path; a file already listed moves up, and the
    // oldest entry drops out when the list is full.
    void Add(const QString& path);
    const QStringList& Entries() const { return m_entries; }
    int MaxSize() const { return m_maxSize; }

    // Entries that are not text, empty, or listed twice are skipped.
    void ReadList(const QSettings& settings);
    // Replaces the whole section; an empty list leaves no section at all.
    void WriteList(QSettings& settings) const;

private:
    QString m_section;
    QString m_entryPrefix;
    int m_maxSize;
    QStringList m_entries;
};

}  // namespace shell
