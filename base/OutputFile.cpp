/*
 * Builds a file under a temporary name in its final folder and renames it into place once it is
 * whole. Opening follows the target's links, opens the folder and makes the temporary through that
 * descriptor; writing adds to it; committing checks it, sets owner and mode and renames it. A
 * failed write, or a commit that fails partway, discards the temporary. The file descriptor and
 * the temporary's name are set by a successful open and cleared by commit or discard, so both
 * writing and committing need an open before them.
 */
#include "base/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <vector>

#include "base/Text.h"

namespace {

std::string Reason(const std::string& what, const std::string& path, int error)
{
    return what + " " + Quoted(path) + ": " + std::strerror(error);
}

// The permissions of a file made with open's 0666, under the process's umask.
mode_t NewFileMode()
{
    // The umask can only be read by setting it, so it is put back at once. A umask of 022 gives
    // 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

std::string FolderShown(const std::string& folder) { return folder.empty() ? "." : folder; }

}  // namespace

void CloseDescriptor(int& fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

std::string TemporaryName()
{
    static std::mt19937_64 random{std::random_device{}()};
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name = ".zarvex-";
    // sizeof counts the closing null, so one is taken off: 62 characters to draw from, about 57
    // billion names.
    for (int i = 0; i < 6; ++i)
        name += kLetters[random() % (sizeof kLetters - 1)];
    return name;
}

std::string MakeTemporary(const std::function<bool(const char* name)>& make)
{
    constexpr int kTries = 100;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        std::string name = TemporaryName();
        if (make(name.c_str()))
            return name;
        // Only a taken name is worth another draw. errno stays as make left it, for the caller to
        // report.
        if (errno != EEXIST)
            break;
    }
    return "";
}

std::string FileKind(mode_t mode)
{
    switch (mode & S_IFMT) {
    case S_IFREG: return "a regular file";
    case S_IFDIR: return "a folder";
    case S_IFCHR: return "a character device";
    case S_IFBLK: return "a block device";
    case S_IFIFO: return "a FIFO";
    case S_IFSOCK: return "a socket";
    case S_IFLNK: return "a symbolic link";
    default: return "not a regular file";
    }
}

bool ResolveOutputPath(const std::string& target, ResolvedOutput& resolved, std::string& error)
{
    // As the system counts links in one path (its ELOOP).
    constexpr int kMostLinks = 40;
    std::string path = target;
    for (int links = 0;; ++links) {
        struct stat info{};
        // lstat looks at the link itself, so that the loop can follow it by hand and learn the
        // final name. ENOENT is no failure here: the file is yet to be made, and a missing folder
        // comes to light when OpenTargetFolder opens it.
        if (lstat(path.c_str(), &info) != 0) {
            const int e = errno;
            if (e != ENOENT) {
                error = Reason("cannot write", target, e);
                return false;
            }
            resolved.exists = false;
            break;
        }
        if (!S_ISLNK(info.st_mode)) {
            resolved.exists = true;
            resolved.info = info;
            break;
        }
        // Forty links are followed and a forty-first is refused, which also ends a loop of links.
        if (links == kMostLinks) {
            error = Reason("cannot write", target, ELOOP);
            return false;
        }
        // Some links, as under /proc, report size 0, hence the 255. readlink does not say when it
        // cuts a text short, so the buffer has room to spare and a length that fills it counts as
        // too long.
        std::vector<char> link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 2);
        const ssize_t length = readlink(path.c_str(), link.data(), link.size());
        if (length < 0 || static_cast<std::size_t>(length) >= link.size()) {
            error = Reason("cannot write", target, length < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        const std::string next(link.data(), static_cast<std::size_t>(length));
        const std::size_t slash = path.rfind('/');
        // A relative link counts from the folder that holds it: out/a.png pointing to b.png
        // becomes out/b.png, while /tmp/b.png is taken whole.
        path = next.front() == '/' || slash == std::string::npos ? next
                                                                  : path.substr(0, slash + 1) + next;
    }
    // Trailing slashes name the folder itself, which the checks below refuse as one.
    const std::size_t slash = path.rfind('/');
    resolved.path = path;
    // For a/b.png the folder is "a", for /b.png it is "/", and for b.png it is empty.
    resolved.folder = slash == std::string::npos ? "" : slash == 0 ? "/" : path.substr(0, slash);
    resolved.name = slash == std::string::npos ? path : path.substr(slash + 1);
    return true;
}

namespace {

// The target resolved, refused unless it is a regular file or nothing, and its folder open.
// -1 with the reason when not.
int OpenTargetFolder(const std::string& target, ResolvedOutput& resolved, std::string& error)
{
    if (!ResolveOutputPath(target, resolved, error))
        return -1;
    const std::string linked = resolved.path == target ? "" : "it links to " + Quoted(resolved.path) + ", ";
    if (resolved.exists && S_ISDIR(resolved.info.st_mode)) {
        error = "cannot write " + Quoted(target) + ": " + linked + "it is a folder";
        return -1;
    }
    if (resolved.exists && !S_ISREG(resolved.info.st_mode)) {
        error = "cannot write " + Quoted(target) + ": " + (linked.empty() ? "it is " : linked) +
                FileKind(resolved.info.st_mode) + ", not a regular file";
        return -1;
    }
    const std::string folder = FolderShown(resolved.folder);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        error = Reason("cannot write in the folder", folder, errno);
    return fd;
}

}  // namespace

bool OutputFile::Check(const std::string& target, std::string& error)
{
    // Only making a file in the folder tells for sure: permissions do not stop root, and
    // some folders (/proc, say) look writable and take no new files.
    OutputFile probe;
    return probe.open(target, error);
}

bool OutputFile::open(const std::string& target, std::string& error)
{
    discard();
    ResolvedOutput resolved;
    const int folder = OpenTargetFolder(target, resolved, error);
    if (folder < 0)
        return false;

    int fd = -1;
    const std::string name = MakeTemporary([&](const char* tried) {
        // O_EXCL fails with EEXIST on a name already there, which is what makes MakeTemporary try
        // another. Mode 0600 keeps the unfinished file to its owner until commit sets the final
        // mode.
        fd = openat(folder, tried, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        return fd >= 0;
    });
    if (fd < 0) {
        // The message is made before the folder is closed, since close may change errno.
        error = Reason("cannot write in the folder", FolderShown(resolved.folder), errno);
        close(folder);
        return false;
    }
    m_target = target;
    m_name = resolved.name;
    m_folder = resolved.folder;
    m_temporary = name;
    m_folderFd = folder;
    m_fd = fd;
    m_replaces = resolved.exists;
    // Only the nine permission bits carry over from the old file, not its set-user-ID,
    // set-group-ID or sticky bit.
    m_mode = resolved.exists ? (resolved.info.st_mode & 0777) : NewFileMode();
    m_owner = resolved.info.st_uid;
    m_group = resolved.info.st_gid;
    return true;
}

std::string OutputFile::temporaryPath() const
{
    if (m_temporary.empty())
        return "";
    if (m_folder.empty())
        return m_temporary;
    return m_folder + (m_folder.back() == '/' ? "" : "/") + m_temporary;
}

int WriteAll(int fd, const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    for (std::size_t done = 0; done < size;) {
        const ssize_t written = ::write(fd, bytes + done, size - done);
        if (written < 0 && errno == EINTR)
            continue;
        // A write that takes nothing without an error is a disk with no room.
        if (written <= 0)
            return written < 0 ? errno : ENOSPC;
        // A short write goes round again: 4096 bytes taken of 10000 leave 5904 for the next call,
        // which goes on or gives the reason.
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

bool OutputFile::write(const void* data, std::size_t size, std::string& error)
{
    if (const int failed = WriteAll(m_fd, data, size)) {
        error = Reason("could not write", m_target, failed);
        discard();
        return false;
    }
    return true;
}

bool OutputFile::commit(std::string& error, bool syncToDisk)
{
    // Reached without an open, after a failed write, or on a second commit.
    if (m_fd < 0) {
        error = "could not write " + Quoted(m_target) + ": nothing to put in place";
        return false;
    }
    struct stat info{};
    if (fstat(m_fd, &info) != 0) {
        error = Reason("could not write", m_target, errno);
        discard();
        return false;
    }
    if (info.st_size == 0) {
        // A program writing the file may have met a full disk and not said so.
        struct statvfs disk{};
        const bool full = fstatvfs(m_fd, &disk) == 0 && disk.f_bavail == 0;
        error = full ? Reason("could not write", m_target, ENOSPC)
                     : "could not write " + Quoted(m_target) + ": nothing was written to it";
        discard();
        return false;
    }
    int e = 0;
    if (syncToDisk && fsync(m_fd) != 0)
        e = errno;
    // Replacing another's file as root keeps it theirs, as an editor would; failing that
    // (a user cannot give files away) it is ours, which is no error.
    if (e == 0 && m_replaces && (info.st_uid != m_owner || info.st_gid != m_group)) {
        const int ignored = fchown(m_fd, m_owner, m_group);
        static_cast<void>(ignored);
    }
    // The mode is widened from 0600 only after the owner and group have been dealt with.
    if (e == 0 && fchmod(m_fd, m_mode) != 0)
        e = errno;
    // Closed even after an earlier error, whose reason is kept; close itself may report a write
    // that failed late.
    if (close(m_fd) != 0 && e == 0)
        e = errno;
    // The number is given up whatever close returned, so that discard does not close it again.
    m_fd = -1;
    if (e == 0 && renameat(m_folderFd, m_temporary.c_str(), m_folderFd, m_name.c_str()) != 0)
        e = errno;
    if (e != 0) {
        error = Reason("could not write", m_target, e);
        discard();
        return false;
    }
    // The temporary's name is gone after the rename; forgetting it keeps a later discard from
    // unlinking anything.
    m_temporary.clear();
    // The new name is on the disk only once the folder is.
    if (syncToDisk)
        fsync(m_folderFd);
    CloseDescriptor(m_folderFd);
    return true;
}

void OutputFile::discard()
{
    CloseDescriptor(m_fd);
    if (!m_temporary.empty()) {
        // The name is relative to the folder's descriptor, so this comes before that is closed.
        unlinkat(m_folderFd, m_temporary.c_str(), 0);
        m_temporary.clear();
    }
    CloseDescriptor(m_folderFd);
}
