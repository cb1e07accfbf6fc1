#include "app/shell/FrameworkStrings.h"

#include <QDir>

namespace shell {

QString FileErrorMessage(const QString& path, const QString& detail, bool saving)
{
    const QString name = QDir::toNativeSeparators(path);
    QString text = saving ? QStringLiteral("Cannot save %1.").arg(name)
                          : QStringLiteral("Cannot open %1.").arg(name);
    QString reason = detail.trimmed();
    if (reason.isEmpty())
        reason = QStringLiteral("An unexpected error occurred");
    reason[0] = reason[0].toUpper();
    if (!reason.endsWith(QLatin1Char('.')))
        reason += QLatin1Char('.');
    return text + QLatin1Char('\n') + reason;
}

QString ReplaceFileQuestion(const QString& path)
{
    return QStringLiteral("%1 already exists and is not empty.\nDo you want to replace it?")
        .arg(QDir::toNativeSeparators(path));
}

}  // namespace shell
