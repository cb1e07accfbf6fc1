#pragma once

#include <string>

// A file written under a temporary name beside the one it becomes, and renamed over it only
// once it is complete: a failure, an interruption or a full disk leaves no half-made file, and
// an existing file is replaced only by a whole new one. The temporary goes when the object
// does, unless it was committed.
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile() { discard(); }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Makes the temporary, hidden, in the target's folder: ".NAME.XXXXXX". False, with the
    // reason as one line, when the folder is missing or cannot be written, or when the
    // target is a folder itself.
    bool open(const std::string& target, std::string& error);

    const std::string& target() const { return m_target; }
    const std::string& temporaryPath() const { return m_temporary; }
    // Open for writing, and closed on exec: nothing started meanwhile inherits it.
    int descriptor() const { return m_fd; }

    // Flushes the temporary to the disk (unless told not to), gives it the permissions a new
    // file gets, and renames it to the target. False, with the reason, when any of that
    // fails; the temporary is then gone.
    bool commit(std::string& error, bool syncToDisk = true);
    // Removes the temporary, if it is still there.
    void discard();

private:
    std::string m_target;
    std::string m_temporary;
    int m_fd = -1;
};
