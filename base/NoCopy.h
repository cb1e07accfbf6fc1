#pragma once

// What owns something that must not exist twice (a temporary file, a folder being filled, a
// signal handler, a GL context, a child process) derives from this: copying one is refused at
// compile time, and none of them needs to say so again.
class NoCopy {
public:
    NoCopy(const NoCopy&) = delete;
    NoCopy& operator=(const NoCopy&) = delete;

protected:
    NoCopy() = default;
    ~NoCopy() = default;
};
