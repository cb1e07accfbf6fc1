#pragma once

#include <QByteArray>
#include <QIODevice>

// The file a document is written to or read from. A write that does not go through in full
// (a full disk, a file-size limit) marks the archive failed, and the save is abandoned.
namespace shell {

class Archive {
public:
    Archive(QIODevice& device, bool storing) : m_device(device), m_storing(storing) {}
    bool IsStoring() const { return m_storing; }

    bool Write(const QByteArray& data);
    bool Failed() const { return m_failed; }

private:
    QIODevice& m_device;
    bool m_storing;
    bool m_failed = false;
};

}  // namespace shell
