#pragma once

// The toolkit's settings store (Profile): the settings file or the registry key.
#include "app/shell/Toolkit.h"

// The files a program has most recently opened or saved, newest first, kept in the
// program's settings between runs, and the names the standard settings are kept under.
namespace shell {

inline constexpr const char* kRecentFileSection = "Recent File List";
// Entries are "File1", "File2", ...
inline constexpr const char* kRecentFileEntry = "File";
inline constexpr const char* kSettingsSection = "Settings";
inline constexpr const char* kPreviewPagesEntry = "PreviewPages";

class RecentFileList {
public:
    // Entries are stored in `section` as "<prefix>1", "<prefix>2", ...
    RecentFileList(Text section, Text entryPrefix, int maxSize);

    // Puts the file first, by its absolute path; a file already listed moves up, and the
    // oldest entry drops out when the list is full.
    void Add(const Text& path);
    const TextList& Entries() const { return m_entries; }

    // Entries that are not text (a number where a name belongs), empty, damaged (a NUL
    // inside) or listed twice are read as absent.
    void ReadList(const Profile& profile);
    // Replaces the whole section, each entry stored as it was found; an empty list leaves
    // no section at all.
    void WriteList(Profile& profile) const;

private:
    Text EntryName(int index) const;

    Text m_section;
    Text m_entryPrefix;
    int m_maxSize;
    TextList m_entries;
    // Entries read in the store's expandable form.
    TextList m_expandable;
};

}  // namespace shell
