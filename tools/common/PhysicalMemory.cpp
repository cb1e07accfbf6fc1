#include "tools/common/SwarmShapeOptions.h"

#include <unistd.h>

std::uint64_t PhysicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return UINT64_MAX;  // unknown: let the allocator be the judge
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}
