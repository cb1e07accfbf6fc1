#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

#include "base/NoCopy.h"

// What a path to write names, once its symbolic links are followed to the end: the path
// reached, its folder ("" for the current one) and its name there, and whether something of
// that name exists (and then what).
struct ResolvedOutput {
    std::string path;
    std::string folder;
    std::string name;
    bool exists = false;
    struct stat info{};
};

// Follows `target` through its links, as opening it would; a link to nothing names the file
// it would make. False, with the reason as one line, when that cannot be told (a loop of
// links, a folder that cannot be read).
bool ResolveOutputPath(const std::string& target, ResolvedOutput& resolved, std::string& error);

// Writes all `size` bytes to `fd`, again after an interrupted call: 0, or the reason (errno;
// ENOSPC for a write that takes nothing, as a full disk does).
int WriteAll(int fd, const void* data, std::size_t size);

// Closes `fd` if it is open and marks it closed, so that no later close can reach a
// descriptor the number has been given to since.
void CloseDescriptor(int& fd);

// A fresh hidden name of fixed length for a temporary: ".zarvex-" and six random letters.
std::string TemporaryName();

// Makes a temporary through `make`, which is given a TemporaryName and returns whether it made
// something of that name; another name is tried while the one given is taken (EEXIST). The
// name made, or "" with errno telling why.
std::string MakeTemporary(const std::function<bool(const char* name)>& make);

// What a file's type is, in words: "a folder", "a FIFO", "a character device", ...
std::string FileKind(mode_t mode);

// A file written under a temporary name beside the one it becomes, and renamed over it only
// once it is complete: a failure, an interruption or a full disk leaves no half-made file, and
// an existing file is replaced only by a whole new one. The temporary goes when the object
// does, unless it was committed.
//
// Where the target is a symbolic link, the file it points to is replaced, in that file's
// folder, as editors and cp do: the link stays a link. A target that exists and is not a
// regular file (a folder, a device, a FIFO, a socket) is refused: renaming over it would
// destroy it, and writing into it is not writing a file.
//
// The folder is held open from the start and the temporary is named, renamed and removed
// through it: should the folder be renamed meanwhile, nothing is left behind in it.
class OutputFile : NoCopy {
public:
    OutputFile() = default;
    ~OutputFile() { discard(); }

    // Whether `target` can become the file, told by making the temporary and removing it at
    // once: what it names is a regular file or nothing, and its folder takes new files.
    // False, with the reason as one line, when not.
    static bool Check(const std::string& target, std::string& error);

    // Makes the temporary, hidden, in the folder of the file the target names: a short name
    // of fixed length (".zarvex-XXXXXX"), so that any name the folder takes for the target
    // it takes for the temporary too. False, with the reason as one line, as for Check, or
    // when the temporary cannot be made.
    bool open(const std::string& target, std::string& error);

    const std::string& target() const { return m_target; }
    // The temporary's path, for a program that writes the file itself.
    std::string temporaryPath() const;
    // Open for writing, and closed on exec: nothing started meanwhile inherits it.
    int descriptor() const { return m_fd; }

    // Writes all of `size` bytes, or says why it could not: a write the system cuts short
    // (a full disk, a file size limit) is an error too. On failure the temporary is gone.
    bool write(const void* data, std::size_t size, std::string& error);

    // Puts the file in place: it must not be empty, and it is flushed to the disk (unless
    // told not to: a failed flush is how some full disks show); it gets the permissions of
    // the file it replaces, or those a new file gets; then it is renamed to the target.
    // False, with the reason, when any of that fails; the temporary is then gone and the
    // target as it was. Whatever wrote the file through temporaryPath() must have finished.
    bool commit(std::string& error, bool syncToDisk = true);
    // Removes the temporary, if it is still there.
    void discard();

private:
    std::string m_target;     // as the user named it, for messages
    std::string m_name;       // the name the file gets in its folder
    std::string m_folder;     // that folder's path as found when opened, for temporaryPath
    std::string m_temporary;  // the temporary's name in that folder
    int m_folderFd = -1;
    int m_fd = -1;
    bool m_replaces = false;  // an existing file, whose permissions and owner the new one takes
    mode_t m_mode = 0;
    uid_t m_owner = 0;
    gid_t m_group = 0;
};
