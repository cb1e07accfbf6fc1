/*
 * Prepares a process before its libraries run: it fills the standard descriptors, works out how
 * much memory may still be taken, and silences standard error for a while. Muting points
 * descriptor 2 at /dev/null and keeps a copy of the old one, which Say finds through a static
 * member and the destructor puts back.
 */
#include "base/ProcessSetup.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

void KeepStandardDescriptorsTaken()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1)
            continue;
        // Write-only for input and read-only for output: reading standard input or writing
        // the output fails as it would have, but the number is taken.
        const int opened = open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
        // open gives the lowest free number, usually the wanted one; otherwise the descriptor is
        // moved there and the spare closed.
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

namespace {

// Pages of the process: its whole address space, and its data and stack, as statm has them.
bool PagesInUse(std::uint64_t& total, std::uint64_t& data)
{
    FILE* statm = std::fopen("/proc/self/statm", "re");
    if (!statm)
        return false;
    unsigned long long size = 0, resident = 0, shared = 0, text = 0, lib = 0, dataPages = 0;
    const int read = std::fscanf(statm, "%llu %llu %llu %llu %llu %llu", &size, &resident, &shared,
                                 &text, &lib, &dataPages);
    std::fclose(statm);
    total = size;
    data = dataPages;
    return read == 6;
}

}  // namespace

std::uint64_t PhysicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return UINT64_MAX;  // unknown: let the allocator be the judge
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

std::uint64_t MemoryBudget()
{
    std::uint64_t budget = PhysicalMemory();
    std::uint64_t totalPages = 0, dataPages = 0;
    const bool known = PagesInUse(totalPages, dataPages);
    const std::uint64_t page = static_cast<std::uint64_t>(sysconf(_SC_PAGE_SIZE));
    // Each limit is paired with the use it governs: address space with all pages, data segment
    // with data pages.
    const std::pair<int, std::uint64_t> limits[] = {{RLIMIT_AS, totalPages * page},
                                                    {RLIMIT_DATA, dataPages * page}};
    for (const auto& [resource, used] : limits) {
        rlimit limit{};
        if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
            continue;
        const std::uint64_t cap = limit.rlim_cur;
        const std::uint64_t inUse = known ? used : 0;
        // A 4 GiB limit with 1 GiB in use leaves 3 GiB. Use at or above the limit gives 0, where
        // the unsigned subtraction would wrap to a huge number.
        budget = std::min(budget, cap > inUse ? cap - inUse : 0);
    }
    return budget;
}

int LibraryChatterMuted::s_ownErrors = -1;

void LibraryChatterMuted::Say(const std::string& line)
{
    const std::string text = line + "\n";
    std::fflush(stderr);
    const int fd = s_ownErrors >= 0 ? s_ownErrors : STDERR_FILENO;
    [[maybe_unused]] const ssize_t written = write(fd, text.data(), text.size());
}

LibraryChatterMuted::LibraryChatterMuted()
{
    // A nested object keeps m_saved at -1, so its destructor does nothing and the outer one stays
    // in charge.
    if (s_ownErrors >= 0)
        return;  // muted already
    for (const char* talk : {"LIBGL_DEBUG", "MESA_DEBUG", "EGL_LOG_LEVEL"}) {
        if (std::getenv(talk))
            return;
    }
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0)
        return;
    std::fflush(stderr);
    // The copy is numbered 3 or higher, clear of the standard descriptors, and is closed on exec.
    // If it cannot be made, nothing is muted.
    m_saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (m_saved >= 0) {
        dup2(null, STDERR_FILENO);
        s_ownErrors = m_saved;
    }
    close(null);
}

LibraryChatterMuted::~LibraryChatterMuted()
{
    if (m_saved < 0)
        return;
    // Text still buffered is flushed into /dev/null before the old descriptor returns, or it would
    // show up afterwards.
    std::fflush(stderr);
    dup2(m_saved, STDERR_FILENO);
    close(m_saved);
    s_ownErrors = -1;
}
