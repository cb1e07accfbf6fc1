#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// The programs zarvex-render runs (ffmpeg, ffprobe), each in a process group of its own, so
// that stopping one also stops whatever it started: a wrapper script's child that holds the
// pipe open must not outlive the run.

// The first executable file called `name` in the folders of PATH, or "" when there is none.
std::string FindProgram(const std::string& name);

// What starting a program can go wrong with, told apart: not on PATH at all, or there but
// not startable (a script whose interpreter is missing fails with ENOENT too).
struct SpawnRequest {
    std::string program;             // as FindProgram found it
    std::vector<std::string> args;   // args[0] included
    int input = -1;                  // the child's standard input; /dev/null when -1
    int output = -1;                 // the child's standard output; /dev/null when -1
    int errors = -1;                 // the child's standard error; /dev/null when -1
};

// Starts the program with every signal at its default and none blocked, but those this
// process ignores (nohup) still ignored. Returns the process id, the leader of its new group,
// or -1 with the reason as one line in `error`.
pid_t SpawnInOwnGroup(const SpawnRequest& request, std::string& error);

// Ends the child's whole group and reaps the child.
void KillGroupAndReap(pid_t pid);

// Waits for the child to end, looking at `stop` every few milliseconds; the child stays
// unreaped, so that its group id cannot be taken by another process meanwhile. False when
// `stop` said so first.
bool WaitForEnd(pid_t pid, const std::function<bool()>& stop);

// Ends what is left of the group of a child that has ended (a stray grandchild), then reaps
// the child; returns its wait status, or -1 when it could not be told.
int ReapGroup(pid_t pid);

// Reads what is available from a non-blocking descriptor into `tail`, keeping only its last
// `keep` bytes; false at the end of the input or on an error.
bool ReadTail(int fd, std::string& tail, std::size_t keep);
