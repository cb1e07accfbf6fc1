#pragma once

#include <cstdint>
#include <string>

#include "base/NoCopy.h"

// What each companion tool does first, before any library can open a file or print.

// Descriptors 0, 1 and 2 that are closed are taken by /dev/null, opened so that using them
// fails as on a closed one: without it the first file the tool or a library opens (the
// still being written, say) would become standard error and take in every warning.
void KeepStandardDescriptorsTaken();

// The machine's physical memory, or the largest value when it cannot be told.
std::uint64_t PhysicalMemory();

// The memory the process may still take: the machine's physical memory, or less when a
// limit on the address space or the data segment (ulimit -v, ulimit -d) leaves less.
std::uint64_t MemoryBudget();

// While one lives, what libraries print on standard error (Mesa's driver and cache notes,
// fontconfig's) goes to /dev/null: the tool's own errors are one line each, said after. Not
// when the user asks the libraries to talk (LIBGL_DEBUG, MESA_DEBUG, EGL_LOG_LEVEL).
class LibraryChatterMuted : NoCopy {
public:
    LibraryChatterMuted();
    ~LibraryChatterMuted();

    // Writes a line of the tool's own on standard error, muted or not.
    static void Say(const std::string& line);

private:
    int m_saved = -1;
    static int s_ownErrors;  // where the tool's own lines go while one lives, or -1
};
