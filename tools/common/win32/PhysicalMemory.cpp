#include "tools/common/SwarmShapeOptions.h"

#include <windows.h>

std::uint64_t PhysicalMemory()
{
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status) || status.ullTotalPhys == 0)
        return UINT64_MAX;  // unknown: let the allocator be the judge
    return status.ullTotalPhys;
}
