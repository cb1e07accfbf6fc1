#pragma once

#include <map>
#include <optional>

#include <QByteArray>
#include <QString>

// A program's resources: its string table and the named files that hold its menus,
// accelerators, toolbars, bitmaps, icons and dialogs, all under one folder (a Qt resource
// folder in the program, any folder in a test).
namespace shell {

class Resources {
public:
    Resources() = default;
    // Reads the string table, strings.json, at once: an object of "id": "text" pairs.
    explicit Resources(QString root);

    std::optional<QString> String(unsigned id) const;
    // Field `index` of string `id` (StringField); empty when there is no such string.
    QString Field(unsigned id, int index) const;
    // The file's bytes; empty when it is missing or cannot be read.
    QByteArray Load(const QString& name) const;
    QString Path(const QString& name) const;

    // The conventional file names of the numbered resources.
    static QString MenuName(unsigned id) { return QStringLiteral("menu%1.json").arg(id); }
    static QString AcceleratorsName(unsigned id) { return QStringLiteral("accel%1.json").arg(id); }
    static QString ToolBarName(unsigned id) { return QStringLiteral("toolbar%1.bin").arg(id); }
    static QString BitmapName(unsigned id) { return QStringLiteral("bitmap%1.bmp").arg(id); }
    static QString IconName(unsigned id) { return QStringLiteral("icon%1.ico").arg(id); }
    static QString DialogName(unsigned id) { return QStringLiteral("dialog%1.json").arg(id); }

private:
    QString m_root;
    std::map<unsigned, QString> m_strings;
};

}  // namespace shell
