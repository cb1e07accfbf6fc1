#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/NoCopy.h"

// A numbered PNG sequence made as one unit: its frames go into a fresh hidden folder beside
// the one asked for, which takes that folder's place only once the sequence is complete. A
// failure, a full disk or an interruption leaves an earlier sequence as it was, and two runs
// into one folder never mix their frames. An existing folder is replaced only when it holds
// nothing but the frames of an earlier sequence: anything else in it is the user's, and the
// run is refused. The temporary folder goes when the object does, unless it was committed.
class FrameFolder : NoCopy {
public:
    FrameFolder() = default;
    ~FrameFolder() { discard(); }

    // The name of frame `number` (from 1) in the folder: "frame-000001.png".
    static std::string FrameName(std::int64_t number);

    // Checks what `folder` names and makes the temporary folder beside it. False, with the
    // reason as one line, when the folder cannot be made or replaced.
    bool open(const std::string& folder, std::string& error);

    // Writes frame `number`'s PNG bytes into the temporary folder. False, with the reason,
    // when they cannot all be written; the temporary folder is then gone.
    bool add(std::int64_t number, const std::string& png, std::string& error);

    // Flushes the frames to the disk and puts the sequence in place, the earlier one (if
    // any) going as a whole. False, with the reason, when that fails; the temporary folder
    // is then gone and an earlier sequence as it was.
    bool commit(std::string& error);

    // Removes the temporary folder and the frames in it, if they are still there.
    void discard();

private:
    std::string shownFrame(const std::string& name) const;

    std::string m_target;     // as the user named it, for messages
    std::string m_name;       // the folder's name in its parent
    std::string m_temporary;  // the temporary folder's name there
    int m_parentFd = -1;
    int m_fd = -1;            // the temporary folder
    std::vector<std::string> m_frames;
    bool m_replaces = false;
};
