#include "app/shell/Document.h"
#include "app/shell/Toolkit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/MessageBox.h"
#include "app/shell/FrameworkStrings.h"

namespace shell {

namespace {

// A file without a write permission for anyone is read-only, even to the one user whom the
// system would let write it anyway: a save never replaces it.
bool Writable(const QFileInfo& file)
{
    return file.isWritable() &&
           (file.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
}

// What kind of file the system's mode says it is.
FileKind KindOf(mode_t mode)
{
    return S_ISREG(mode)                    ? FileKind::Regular
           : S_ISDIR(mode)                  ? FileKind::Directory
           : S_ISFIFO(mode)                 ? FileKind::NamedPipe
           : S_ISSOCK(mode)                 ? FileKind::Socket
           : S_ISCHR(mode) || S_ISBLK(mode) ? FileKind::Device
                                            : FileKind::Other;
}

// Opens a regular file for reading. Anything else is refused before it is opened: opening a
// named pipe waits for a writer that may never come, and opening a device can act on it.
// The descriptor is opened without waiting and checked again, in case the name was
// changed in between. False with the reason when refused or failed.
bool OpenRegularFile(QFile& file, const QString& path, QString& reason)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) == 0) {
        if (const char* why = NotADocumentReason(KindOf(info.st_mode))) {
            reason = QString::fromLatin1(why);
            return false;
        }
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const char* refused = NotADocumentReason(::fstat(fd, &info) == 0 ? KindOf(info.st_mode)
                                                                      : FileKind::Unexamined);
    if (refused || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        reason = refused ? QString::fromLatin1(refused) : file.errorString();
        ::close(fd);
        return false;
    }
    // Reading a regular file never waits anyway; the flag goes so that nothing else sees it.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return true;
}

}  // namespace

bool Archive::Write(const QByteArray& data)
{
    if (m_failed)
        return false;
    m_failed = m_device.write(data) != data.size();
    return !m_failed;
}

bool Document::OnOpenDocument(const QString& path)
{
    QFile file;
    QString reason;
    if (!OpenRegularFile(file, path, reason)) {
        platform::ShowMessageBox(FileErrorMessage(DisplayName(path), reason.toStdString(), false),
                                 platform::MessageIcon::Exclamation);
        return false;
    }
    Archive archive(file, false);
    Serialize(archive);
    return true;
}

bool Document::OnSaveDocument(const QString& path)
{
    const QFileInfo existing(path);
    if (existing.exists() && !Writable(existing)) {
        platform::ShowMessageBox(FileErrorMessage(DisplayName(path), std::strerror(EACCES), true),
                                 platform::MessageIcon::Exclamation);
        return false;
    }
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
        platform::ShowMessageBox(FileErrorMessage(DisplayName(path), reason.toStdString(), true),
                                 platform::MessageIcon::Exclamation);
        return false;
    }
    return true;
}

std::optional<std::uint64_t> WritableFileSize(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile() || !Writable(file))
        return std::nullopt;
    return static_cast<std::uint64_t>(file.size());
}

QString AbsolutePath(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString FileTitle(const QString& path)
{
    return QFileInfo(path).fileName();
}

std::string DisplayName(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdString();
}

}  // namespace shell
