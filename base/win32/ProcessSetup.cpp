// On Windows a process starts with its standard handles whatever its parent gave it, the
// memory it may take is the machine's, and no library the tools link there prints on its own.
#include "base/ProcessSetup.h"

#include <cstdio>

#include <windows.h>

void KeepStandardDescriptorsTaken() {}

std::uint64_t PhysicalMemory()
{
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status) || status.ullTotalPhys == 0)
        return UINT64_MAX;  // unknown: let the allocator be the judge
    return status.ullTotalPhys;
}

std::uint64_t MemoryBudget() { return PhysicalMemory(); }

int LibraryChatterMuted::s_ownErrors = -1;

void LibraryChatterMuted::Say(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stderr);
    std::fflush(stderr);
}

LibraryChatterMuted::LibraryChatterMuted() = default;

LibraryChatterMuted::~LibraryChatterMuted() = default;
