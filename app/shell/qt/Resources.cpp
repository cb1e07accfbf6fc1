/*
 * Serves a program's strings from a table read once at construction, and its other resources as
 * bytes read from the root folder at each call.
 */
#include "app/shell/qt/Resources.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "app/shell/qt/QtTypes.h"

namespace shell {

Resources::Resources(QString root) : m_root(std::move(root))
{
    // A missing or malformed file gives an empty object here, and so an empty table rather than an
    // error.
    const QJsonDocument doc = QJsonDocument::fromJson(Load(QStringLiteral("strings.json")));
    const QJsonObject table = doc.object();
    for (auto it = table.begin(); it != table.end(); ++it) {
        bool ok = false;
        const unsigned id = it.key().toUInt(&ok);
        // Keys must be whole unsigned numbers: "12" is taken, "12a" is skipped, as is a value that
        // is not text.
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

QString Resources::Field(unsigned id, int index) const
{
    return ToQt(StringField(FromQt(String(id).value_or(QString())), index));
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

}  // namespace shell
