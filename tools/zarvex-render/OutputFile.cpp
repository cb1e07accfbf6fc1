/*
 * Builds a file under a temporary name and moves it into place with a rename. open makes the
 * temporary, the caller writes through the descriptor, and commit or discard ends the attempt. An
 * open descriptor and a non-empty temporary path mark what is still to be closed or removed, so
 * each is reset as soon as that is done.
 */
#include "tools/zarvex-render/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "tools/common/OptionValues.h"

namespace {

std::string Reason(const std::string& what, const std::string& path, int error)
{
    return what + " '" + OneLine(path) + "': " + std::strerror(error);
}

// The permissions of a file made with open's 0666, under the process's umask.
mode_t NewFileMode()
{
    // The mask can only be read by setting it, so the second call puts it back. A mask of 022
    // gives 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool OutputFile::open(const std::string& target, std::string& error)
{
    discard();
    struct stat info{};
    if (stat(target.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        error = "cannot write '" + OneLine(target) + "': it is a folder";
        return false;
    }
    const std::size_t slash = target.rfind('/');
    // "out/a.png" splits into "out/" and "a.png". Staying in the target's folder keeps both names
    // on one file system, which rename needs.
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string pattern = folder + "." + name + ".XXXXXX";
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    const int fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        const std::string shown = folder.empty() ? "." : folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder;
        error = Reason("cannot write in the folder", shown, e);
        return false;
    }
    m_target = target;
    m_temporary = path.data();
    m_fd = fd;
    return true;
}

bool OutputFile::commit(std::string& error, bool syncToDisk)
{
    if (m_fd < 0) {
        error = "nothing to commit";
        return false;
    }
    int e = 0;
    // mkostemp makes the file readable and writable by its owner alone, so the usual permissions
    // are set here.
    if ((syncToDisk && fsync(m_fd) != 0) || fchmod(m_fd, NewFileMode()) != 0)
        e = errno;
    if (close(m_fd) != 0 && e == 0)
        e = errno;
    // Reset even when close failed, so that discard does not close the number a second time.
    m_fd = -1;
    if (e == 0 && rename(m_temporary.c_str(), m_target.c_str()) != 0)
        e = errno;
    if (e != 0) {
        error = Reason("could not write", m_target, e);
        discard();
        return false;
    }
    // The name is gone after the rename; emptying it leaves discard nothing to unlink.
    m_temporary.clear();
    return true;
}

void OutputFile::discard()
{
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}
