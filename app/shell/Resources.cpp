/*
 * Serves files from below one root folder and strings by number. The constructor reads the string
 * table once through Load, which needs m_root already set; String then answers from memory. A file
 * that cannot be opened loads as empty bytes, so a missing table simply leaves no strings.
 */
#include "app/shell/Resources.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace shell {

Resources::Resources(QString root) : m_root(std::move(root))
{
    const QJsonDocument doc = QJsonDocument::fromJson(Load(QStringLiteral("strings.json")));
    const QJsonObject table = doc.object();
    for (auto it = table.begin(); it != table.end(); ++it) {
        bool ok = false;
        // A key must be a whole decimal number: "12" is kept, "x12" and "-1" are skipped.
        const unsigned id = it.key().toUInt(&ok);
        if (ok && it.value().isString())
            m_strings[id] = it.value().toString();
    }
}

std::optional<QString> Resources::String(unsigned id) const
{
    const auto it = m_strings.find(id);
    if (it == m_strings.end())
        return std::nullopt;
    return it->second;
}

QString Resources::Path(const QString& name) const
{
    return m_root + QLatin1Char('/') + name;
}

QByteArray Resources::Load(const QString& name) const
{
    if (m_root.isEmpty())
        return {};
    QFile file(Path(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString StringField(const QString& text, int index)
{
    const QStringList fields = text.split(QLatin1Char('\n'));
    // For "a\nb", index 1 gives "b" and index 2 an empty string.
    return index >= 0 && index < fields.size() ? fields[index] : QString();
}

}  // namespace shell
