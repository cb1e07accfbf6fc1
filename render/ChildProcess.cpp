/*
 * Looks a program up on the search path, starts it as the leader of its own process group, and
 * later ends that whole group. The spawn takes a ready path and does no PATH search, so the lookup
 * comes first. The pid it returns doubles as the group id, which lets the later calls kill helpers
 * the child started. Waiting leaves the ended child unreaped; the reaping calls come last, and
 * after them the pid must not be used again.
 */
#include "render/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "base/Text.h"

extern char** environ;

std::string FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    // `<=` lets a trailing empty entry count: for "/bin:" the second round has start 5, equal to
    // the size, and tries ".".
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        // An empty entry is the current folder, as the shell reads it.
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        const std::string candidate = folder + "/" + name;
        struct stat info{};
        // Folders usually carry the execute bit too, so access alone would accept one.
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

pid_t SpawnInOwnGroup(const SpawnRequest& request, std::string& error)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const int fds[] = {request.input, request.output, request.errors};
    for (int target = 0; target < 3; ++target) {
        if (fds[target] >= 0)
            posix_spawn_file_actions_adddup2(&actions, fds[target], target);
        else
            posix_spawn_file_actions_addopen(&actions, target, "/dev/null",
                                             target == 0 ? O_RDONLY : O_WRONLY, 0);
    }

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    // What this process catches goes back to the default in the child by itself; SIGPIPE,
    // which a writer thread blocks, is set back explicitly.
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Group 0 means a new group whose id is the child's own pid; the killpg calls below rely on
    // that.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    std::vector<char*> argv;
    for (const std::string& a : request.args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = -1;
    // The error comes back as the return value, not in errno.
    const int spawned =
        posix_spawn(&pid, request.program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned == 0)
        return pid;
    std::string shown(1, '\'');
    shown += OneLine(request.program);
    shown += '\'';
    if (spawned == ENOENT)
        error = "could not start " + shown +
                ": a program it needs to run (its interpreter or loader) is missing";
    else
        error = "could not start " + shown + ": " + std::strerror(spawned);
    return -1;
}

void KillGroupAndReap(pid_t pid)
{
    // A failed spawn's -1 must stop here: kill(-1) would signal every process this one may signal.
    if (pid <= 0)
        return;
    // The group first, while the child is unreaped and its id cannot be reused.
    killpg(pid, SIGKILL);
    kill(pid, SIGKILL);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

bool WaitForEnd(pid_t pid, const std::function<bool()>& stop)
{
    while (true) {
        siginfo_t info{};
        // WNOWAIT leaves the ended child a zombie, so its pid stays taken until ReapGroup. With
        // WNOHANG, si_pid stays 0 while the child still runs.
        const int done = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
        if (done == 0 && info.si_pid == pid)
            return true;
        if (done < 0 && errno != EINTR)
            return true;  // nothing to wait for: ReapGroup tells
        if (stop && stop())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

int ReapGroup(pid_t pid)
{
    // Ends whatever the child left running; a child that has already ended keeps its own exit
    // status.
    killpg(pid, SIGKILL);
    int status = 0;
    pid_t done;
    while ((done = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    return done == pid ? status : -1;
}

// True means a non-blocking descriptor is empty for now, false that it reached its end or failed.
// The tail may hold up to twice `keep`: with 1000, 2000 bytes stay and 2001 are cut to the last
// 1000.
bool ReadTail(int fd, std::string& tail, std::size_t keep)
{
    char buffer[4096];
    while (true) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) {
            tail.append(buffer, static_cast<std::size_t>(got));
            // Trimmed in halves, so that the cost stays linear in what was read.
            if (tail.size() > 2 * keep)
                tail.erase(0, tail.size() - keep);
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        return false;
    }
}
