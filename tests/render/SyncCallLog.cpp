// Preloaded into a tool, records in order each flush to the disk and each rename it makes, as
// lines in the file $ZARVEX_SYNC_LOG: "fsync PATH", "fdatasync PATH", "syncfs PATH",
// "rename FROM TO", the paths as the process saw them at the call. The calls themselves go on
// to the system unchanged. Lets a test see that a file is on the disk before it takes its name.
#include <dlfcn.h>
#include <fcntl.h>
#include <cstdio>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

template <class Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Where `fd` leads, or "?"; AT_FDCWD is the working folder.
void PathOf(int fd, char* path, std::size_t size)
{
    if (fd == AT_FDCWD) {
        if (getcwd(path, size) == nullptr)
            snprintf(path, size, "?");
        return;
    }
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, size - 1);
    path[n > 0 ? n : 0] = '\0';
    if (n <= 0)
        snprintf(path, size, "?");
}

// `name` as seen from the folder `dirfd`.
void PathAt(int dirfd, const char* name, char* path, std::size_t size)
{
    if (name[0] == '/') {
        snprintf(path, size, "%s", name);
        return;
    }
    char folder[4096];
    PathOf(dirfd, folder, sizeof folder);
    snprintf(path, size, "%s/%s", folder, name);
}

// One line, in one write, so that threads and processes sharing the log do not mix lines.
void Log(const char* what, const char* first, const char* second = nullptr)
{
    const char* log = std::getenv("ZARVEX_SYNC_LOG");
    if (log == nullptr)
        return;
    const int saved = errno;
    char line[8400];
    const int n = snprintf(line, sizeof line, second ? "%s %s %s\n" : "%s %s\n", what, first, second);
    const int fd = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0 && n > 0) {
        [[maybe_unused]] const ssize_t written = write(fd, line, static_cast<std::size_t>(n));
        close(fd);
    }
    errno = saved;
}

void LogFd(const char* what, int fd)
{
    char path[4096];
    PathOf(fd, path, sizeof path);
    Log(what, path);
}

void LogRename(int fromDir, const char* from, int toDir, const char* to)
{
    char fromPath[4200], toPath[4200];
    PathAt(fromDir, from, fromPath, sizeof fromPath);
    PathAt(toDir, to, toPath, sizeof toPath);
    Log("rename", fromPath, toPath);
}

}  // namespace

extern "C" {

int fsync(int fd)
{
    LogFd("fsync", fd);
    return Next<int (*)(int)>("fsync")(fd);
}

int fdatasync(int fd)
{
    LogFd("fdatasync", fd);
    return Next<int (*)(int)>("fdatasync")(fd);
}

int syncfs(int fd)
{
    LogFd("syncfs", fd);
    return Next<int (*)(int)>("syncfs")(fd);
}

int rename(const char* from, const char* to)
{
    LogRename(AT_FDCWD, from, AT_FDCWD, to);
    return Next<int (*)(const char*, const char*)>("rename")(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    LogRename(fromDir, from, toDir, to);
    return Next<int (*)(int, const char*, int, const char*)>("renameat")(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags)
{
    LogRename(fromDir, from, toDir, to);
    return Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2")(fromDir, from, toDir,
                                                                                    to, flags);
}

}  // extern "C"
