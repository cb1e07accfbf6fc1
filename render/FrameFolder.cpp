#include "render/FrameFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/Text.h"
#include "base/OutputFile.h"

namespace {

// "frame-", six digits or more, ".png": what FrameName makes.
bool IsFrameName(const std::string& name)
{
    const std::string prefix = "frame-", suffix = ".png";
    if (name.size() < prefix.size() + 6 + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < name.size() - suffix.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(name[i])) == 0)
            return false;
    }
    return true;
}

// The names in the folder open at `fd` (which stays open), or the errno of why they cannot
// be read; `regular` tells which are regular files.
int ListFolder(int fd, std::vector<std::string>& names, std::vector<bool>& regular)
{
    const int copy = dup(fd);
    DIR* folder = copy < 0 ? nullptr : fdopendir(copy);
    if (folder == nullptr) {
        const int e = errno;
        if (copy >= 0)
            close(copy);
        return e;
    }
    rewinddir(folder);
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat info{};
        names.push_back(name);
        regular.push_back(fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                          S_ISREG(info.st_mode));
    }
    closedir(folder);
    return 0;
}

// Why the folder open at `fd` is not an earlier sequence of ours, or "" when it is one (or
// empty).
std::string NotASequence(int fd, const std::string& shown)
{
    std::vector<std::string> names;
    std::vector<bool> regular;
    if (const int e = ListFolder(fd, names, regular); e != 0)
        return "cannot read the folder " + shown + ": " + std::strerror(e);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!regular[i] || !IsFrameName(names[i]))
            return "will not replace the folder " + shown + ": it holds " + Quoted(names[i]) +
                   ", which is no frame of an earlier sequence";
    }
    return "";
}

// Removes the frames in the folder `name` of `parentFd`, and then the folder, should it hold
// nothing else.
void RemoveSequence(int parentFd, const std::string& name)
{
    const int fd = openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        std::vector<std::string> names;
        std::vector<bool> regular;
        ListFolder(fd, names, regular);
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (regular[i] && IsFrameName(names[i]))
                unlinkat(fd, names[i].c_str(), 0);
        }
        close(fd);
    }
    unlinkat(parentFd, name.c_str(), AT_REMOVEDIR);
}

}  // namespace

std::string FrameFolder::FrameName(std::int64_t number)
{
    char name[40];
    std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(number));
    return name;
}

std::string FrameFolder::shownFrame(const std::string& name) const
{
    return m_target + (m_target.back() == '/' ? "" : "/") + name;
}

bool FrameFolder::open(const std::string& folder, std::string& error)
{
    discard();
    const std::string shown = Quoted(folder);
    // "frames/" names the folder "frames".
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    ResolvedOutput resolved;
    if (!ResolveOutputPath(path, resolved, error))
        return false;
    if (resolved.name.empty() || resolved.name == "." || resolved.name == ".." || resolved.path == "/") {
        error = "cannot make the folder " + shown + ": give the folder by its name";
        return false;
    }
    if (resolved.exists && !S_ISDIR(resolved.info.st_mode)) {
        error = "cannot make the folder " + shown + ": a file has that name";
        return false;
    }
    const std::string parent = resolved.folder.empty() ? "." : resolved.folder;
    const int parentFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0) {
        error = "cannot make the folder " + shown + ": " + std::strerror(errno);
        return false;
    }
    if (resolved.exists) {
        const int existing = openat(parentFd, resolved.name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        error = existing < 0 ? "cannot read the folder " + shown + ": " + std::strerror(errno)
                             : NotASequence(existing, shown);
        if (existing >= 0)
            close(existing);
        if (!error.empty()) {
            close(parentFd);
            return false;
        }
    }

    const std::string name =
        MakeTemporary([&](const char* tried) { return mkdirat(parentFd, tried, 0777) == 0; });
    const int fd = name.empty() ? -1 : openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot write in the folder " + Quoted(parent) + ": " + std::strerror(errno);
        if (!name.empty())
            unlinkat(parentFd, name.c_str(), AT_REMOVEDIR);
        close(parentFd);
        return false;
    }
    // The new sequence's folder has the permissions of the one it replaces.
    if (resolved.exists)
        fchmod(fd, resolved.info.st_mode & 07777);
    m_target = folder;
    m_name = resolved.name;
    m_temporary = name;
    m_parentFd = parentFd;
    m_fd = fd;
    m_replaces = resolved.exists;
    return true;
}

bool FrameFolder::add(std::int64_t number, const std::string& png, std::string& error)
{
    const std::string name = FrameName(number);
    const auto failed = [&](int e) {
        error = "could not write " + Quoted(shownFrame(name)) + ": " + std::strerror(e);
        discard();
        return false;
    };
    const int fd = openat(m_fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return failed(errno);
    m_frames.push_back(name);
    if (const int e = WriteAll(fd, png.data(), png.size())) {
        close(fd);
        return failed(e);
    }
    if (close(fd) != 0)
        return failed(errno);
    return true;
}

bool FrameFolder::commit(std::string& error)
{
    const std::string shown = Quoted(m_target);
    const auto failed = [&](const std::string& reason) {
        error = reason;
        discard();
        return false;
    };
    // One flush of the file system rather than one per frame: hundreds of those would cost
    // more than drawing the frames, and a disk that was full after all says so here.
    if (syncfs(m_fd) != 0 || fsync(m_fd) != 0)
        return failed("could not write the frames to " + shown + ": " + std::strerror(errno));
    if (m_replaces) {
        // What is there now is what goes: look again, just before.
        const int existing = openat(m_parentFd, m_name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int e = existing < 0 ? errno : 0;
        // Something else in the folder's place (a file, a link) would be swapped out of
        // sight under the temporary's name: it is the user's, as at the start.
        if (e == ENOTDIR || e == ELOOP)
            return failed("cannot make the folder " + shown + ": a file has that name");
        if (e != 0 && e != ENOENT)
            return failed("cannot read the folder " + shown + ": " + std::strerror(e));
        if (existing >= 0) {
            const std::string problem = NotASequence(existing, shown);
            close(existing);
            if (!problem.empty())
                return failed(problem);
        }
    }
    // The new folder takes the name in one step: with an earlier sequence, the two change
    // places, and the earlier one then goes under the temporary's name.
    const unsigned flags = m_replaces ? RENAME_EXCHANGE : RENAME_NOREPLACE;
    int e = 0;
    if (renameat2(m_parentFd, m_temporary.c_str(), m_parentFd, m_name.c_str(), flags) != 0) {
        e = errno;
        if (e == EINVAL && !m_replaces) {
            // A file system without the flags: the rename refuses a folder that is not empty.
            e = renameat(m_parentFd, m_temporary.c_str(), m_parentFd, m_name.c_str()) != 0 ? errno : 0;
        } else if (e == EINVAL || (m_replaces && e == ENOENT)) {
            // Without the exchange, or with the earlier sequence gone meanwhile: move the
            // earlier one aside first, then put the new one in its place.
            const std::string aside = TemporaryName();
            const bool moved = renameat(m_parentFd, m_name.c_str(), m_parentFd, aside.c_str()) == 0;
            e = renameat(m_parentFd, m_temporary.c_str(), m_parentFd, m_name.c_str()) != 0 ? errno : 0;
            if (moved && e != 0)
                renameat(m_parentFd, aside.c_str(), m_parentFd, m_name.c_str());
            else if (moved)
                RemoveSequence(m_parentFd, aside);
            m_replaces = false;
        }
    }
    if (e != 0)
        return failed("could not put the frames in place as " + shown + ": " + std::strerror(e));
    CloseDescriptor(m_fd);
    m_frames.clear();
    if (m_replaces)
        RemoveSequence(m_parentFd, m_temporary);
    m_temporary.clear();
    fsync(m_parentFd);
    CloseDescriptor(m_parentFd);
    return true;
}

void FrameFolder::discard()
{
    // Through the folders' descriptors: should they have been moved meanwhile, nothing of
    // this run is left in them.
    if (m_fd >= 0) {
        for (const std::string& name : m_frames)
            unlinkat(m_fd, name.c_str(), 0);
        CloseDescriptor(m_fd);
    }
    m_frames.clear();
    if (m_parentFd >= 0) {
        if (!m_temporary.empty())
            unlinkat(m_parentFd, m_temporary.c_str(), AT_REMOVEDIR);
        CloseDescriptor(m_parentFd);
    }
    m_temporary.clear();
}
