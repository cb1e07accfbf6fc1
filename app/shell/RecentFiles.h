#pragma once

#include <algorithm>

// The rules of the recent-file list and the names it and the other standard settings are
// kept under, for every toolkit's list: Text is that toolkit's string, List its list of them.
namespace shell {

inline constexpr const char* kRecentFileSection = "Recent File List";
// Entries are "File1", "File2", ...
inline constexpr const char* kRecentFileEntry = "File";
inline constexpr const char* kSettingsSection = "Settings";
inline constexpr const char* kPreviewPagesEntry = "PreviewPages";

// Puts `path` (already absolute) first; a file already listed moves up, and the oldest entry
// drops out when the list is full.
template <class List, class Text>
void PushRecentFile(List& entries, const Text& path, int maxSize)
{
    if ((path.begin() == path.end()) || maxSize <= 0)
        return;
    entries.erase(std::remove(entries.begin(), entries.end(), path), entries.end());
    entries.insert(entries.begin(), path);
    while (static_cast<int>(entries.size()) > maxSize)
        entries.pop_back();
}

// Whether an entry read from the settings belongs in the list: not empty, no NUL inside
// (a damaged store), and not listed already.
template <class List, class Text>
bool AcceptsRecentFile(const List& entries, const Text& path)
{
    using Char = typename Text::value_type;
    return !(path.begin() == path.end()) && std::find(path.begin(), path.end(), Char{}) == path.end() &&
           std::find(entries.begin(), entries.end(), path) == entries.end();
}

}  // namespace shell
