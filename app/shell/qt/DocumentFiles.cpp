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
#include "app/shell/qt/QtTypes.h"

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

// A document's file as Qt has it open.
class DeviceArchive : public Archive {
public:
    DeviceArchive(QIODevice& device, bool storing) : Archive(storing), m_device(device) {}

protected:
    bool WriteAll(std::string_view bytes) override
    {
        return m_device.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
               static_cast<qint64>(bytes.size());
    }

private:
    QIODevice& m_device;
};

}  // namespace

bool Document::OnOpenDocument(const Text& path)
{
    QFile file;
    QString reason;
    if (!OpenRegularFile(file, ToQt(path), reason)) {
        platform::ShowMessageBox(FileErrorMessage(DisplayName(path), reason.toStdString(), false),
                                 platform::MessageIcon::Exclamation);
        return false;
    }
    DeviceArchive archive(file, false);
    Serialize(archive);
    return true;
}

bool Document::OnSaveDocument(const Text& path)
{
    const QFileInfo existing(ToQt(path));
    if (existing.exists() && !Writable(existing)) {
        platform::ShowMessageBox(FileErrorMessage(DisplayName(path), std::strerror(EACCES), true),
                                 platform::MessageIcon::Exclamation);
        return false;
    }
    // QSaveFile writes a temporary file beside the target and renames it over the target
    // only once everything is written. Unbuffered, so that a write that falls short shows at
    // once: QSaveFile itself lets a short write through and would commit a truncated file.
    QSaveFile file(ToQt(path));
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    QString reason;
    if (ok) {
        DeviceArchive archive(file, true);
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

std::optional<std::uint64_t> WritableFileSize(const Text& path)
{
    const QFileInfo file(ToQt(path));
    if (!file.isFile() || !Writable(file))
        return std::nullopt;
    return static_cast<std::uint64_t>(file.size());
}

Text AbsolutePath(const Text& path)
{
    return FromQt(QDir::cleanPath(QFileInfo(ToQt(path)).absoluteFilePath()));
}

Text FileTitle(const Text& path)
{
    return FromQt(QFileInfo(ToQt(path)).fileName());
}

std::string DisplayName(const Text& path)
{
    return QDir::toNativeSeparators(ToQt(path)).toStdString();
}

}  // namespace shell
