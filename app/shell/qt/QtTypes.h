#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include "app/shell/Toolkit.h"

// Where the shell's types and Qt's meet: both strings are UTF-16, so a text crosses unchanged;
// a NativeWindow is a QWidget.
namespace shell {

inline QString ToQt(const Text& text)
{
    return QString::fromStdU16String(text);
}

inline Text FromQt(const QString& text)
{
    return text.toStdU16String();
}

inline QStringList ToQt(const TextList& list)
{
    QStringList out;
    out.reserve(static_cast<qsizetype>(list.size()));
    for (const Text& text : list)
        out.push_back(ToQt(text));
    return out;
}

inline TextList FromQt(const QStringList& list)
{
    TextList out;
    out.reserve(static_cast<std::size_t>(list.size()));
    for (const QString& text : list)
        out.push_back(FromQt(text));
    return out;
}

inline QWidget* ToQt(NativeWindow window)
{
    return static_cast<QWidget*>(window.Handle());
}

inline NativeWindow FromQt(QWidget* widget)
{
    return NativeWindow(widget);
}

}  // namespace shell
