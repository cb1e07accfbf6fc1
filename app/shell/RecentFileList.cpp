/*
 * Entries taken by Add are absolute paths, while those from ReadList stay as the store held them.
 * Both share one in-memory list, which WriteList saves under numbers starting at 1. A second list
 * remembers by text which stored entries were expandable, so ReadList must run before WriteList
 * for that form to survive.
 */
#include "app/shell/RecentFileList.h"

#include <algorithm>

namespace shell {

namespace {

template <class List, class Item>
bool Contains(const List& list, const Item& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

RecentFileList::RecentFileList(Text section, Text entryPrefix, int maxSize)
    : m_section(std::move(section)), m_entryPrefix(std::move(entryPrefix)), m_maxSize(maxSize)
{
}

Text RecentFileList::EntryName(int index) const
{
    return m_entryPrefix + TextFromUtf8(std::to_string(index).c_str());
}

void RecentFileList::Add(const Text& path)
{
    if (IsEmpty(path) || m_maxSize <= 0)
        return;
    const Text absolute = AbsolutePath(path);
    // Erasing before inserting keeps a relisted file from pushing another out: with a maximum of
    // 2, adding B to [A, B] gives [B, A].
    m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), absolute), m_entries.end());
    m_entries.insert(m_entries.begin(), absolute);
    while (static_cast<int>(m_entries.size()) > m_maxSize)
        m_entries.pop_back();
}

void RecentFileList::ReadList(const Profile& profile)
{
    m_entries.clear();
    m_expandable.clear();
    // Skipped numbers leave no gap: if only 1 and 3 are usable, they are written back as 1 and 2.
    for (int i = 1; i <= m_maxSize; ++i) {
        const std::optional<ProfileString> value = profile.GetString(m_section, EntryName(i));
        if (!value || IsEmpty(value->text) || Contains(value->text, u'\0') ||
            Contains(m_entries, value->text))
            continue;
        m_entries.push_back(value->text);
        if (value->expandable)
            m_expandable.push_back(value->text);
    }
}

void RecentFileList::WriteList(Profile& profile) const
{
    // Without this, a list that has become shorter would leave its old higher-numbered entries
    // behind.
    profile.RemoveSection(m_section);
    for (std::size_t i = 0; i < static_cast<std::size_t>(m_entries.size()); ++i) {
        const Text& path = m_entries[i];
        profile.WriteString(m_section, EntryName(static_cast<int>(i) + 1),
                            {path, Contains(m_expandable, path)});
    }
}

}  // namespace shell
