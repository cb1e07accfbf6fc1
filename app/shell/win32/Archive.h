#pragma once

#include <string_view>

// The file a document is written to or read from. A write that does not go through in full
// (a full disk) marks the archive failed, and the save is abandoned.
namespace shell {

class Archive {
public:
    Archive(void* file, bool storing) : m_file(file), m_storing(storing) {}
    bool IsStoring() const { return m_storing; }

    bool Write(std::string_view data);
    bool Failed() const { return m_failed; }

private:
    void* m_file;  // the system's file handle
    bool m_storing;
    bool m_failed = false;
};

}  // namespace shell
