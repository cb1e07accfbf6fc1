#include "app/shell/Document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/MessageBox.h"
#include "app/shell/Application.h"
#include "app/shell/FrameworkStrings.h"
#include "app/shell/Ids.h"

namespace shell {

namespace {

const platform::CommandEntry<Document> kDocumentCommands[] = {
    {ID_FILE_SAVE, &Document::OnFileSave},
    {ID_FILE_SAVE_AS, &Document::OnFileSaveAs},
};

const char* const kIncompleteWrite = "Not all of the document could be written";

}  // namespace

bool Archive::Write(const QByteArray& data)
{
    if (m_failed)
        return false;
    m_failed = m_device.write(data) != data.size();
    return !m_failed;
}

bool Document::OnNewDocument()
{
    m_pathName.clear();
    return true;
}

bool Document::OnOpenDocument(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        platform::ShowMessageBox(FileErrorMessage(path, file.errorString(), false).toStdString(),
                                 platform::MessageIcon::Exclamation);
        return false;
    }
    Archive archive(file, false);
    Serialize(archive);
    return true;
}

bool Document::OnSaveDocument(const QString& path)
{
    // QSaveFile writes a temporary file beside the target and renames it over the target
    // only once everything is written. Unbuffered, so that a write that falls short shows at
    // once: QSaveFile itself lets a short write through and would commit a truncated file.
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    QString reason;
    if (ok) {
        Archive archive(file, true);
        Serialize(archive);
        if (archive.Failed()) {
            reason = QString::fromLatin1(kIncompleteWrite);
            file.cancelWriting();
        }
        ok = file.commit();
    }
    if (!ok) {
        if (reason.isEmpty())
            reason = file.errorString();
        platform::ShowMessageBox(FileErrorMessage(path, reason, true).toStdString(),
                                 platform::MessageIcon::Exclamation);
        return false;
    }
    return true;
}

void Document::Serialize(Archive&) {}

bool Document::OnCmdMsg(unsigned id, platform::CommandState* state)
{
    return platform::DispatchCommand(*this, kDocumentCommands, id, state);
}

void Document::OnFileSave()
{
    DoFileSave();
}

void Document::OnFileSaveAs()
{
    DoSave(QString());
}

bool Document::DoSave(const QString& path, bool replace)
{
    QString name = path;
    if (name.isEmpty()) {
        if (!m_app)
            return false;
        const QString proposed = m_pathName.isEmpty() ? m_title : m_pathName;
        const std::optional<QString> chosen = m_app->DoPromptFileName(proposed);
        if (!chosen)
            return false;
        name = *chosen;
    }
    if (!OnSaveDocument(name))
        return false;
    if (replace)
        SetPathName(name);
    return true;
}

bool Document::DoFileSave()
{
    const QFileInfo file(m_pathName);
    if (m_pathName.isEmpty() || !file.isFile() || !file.isWritable())
        return DoSave(QString());
    return DoSave(m_pathName);
}

void Document::SetTitle(const QString& title)
{
    m_title = title;
    if (m_titleListener)
        m_titleListener();
}

void Document::SetPathName(const QString& path, bool addToRecentFiles)
{
    m_pathName = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    SetTitle(QFileInfo(m_pathName).fileName());
    if (addToRecentFiles && m_app)
        m_app->AddToRecentFileList(m_pathName);
}

}  // namespace shell
