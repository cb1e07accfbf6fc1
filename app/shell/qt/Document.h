#pragma once

#include <functional>

#include <QString>

#include "platform/CommandTarget.h"

class QIODevice;

// The base of a program's documents: a title, the file it was last opened from or saved
// to, and the save commands. What a document writes and reads is its Serialize's business.
namespace shell {

class Application;

// The file a document is written to or read from. A write that does not go through in full
// (a full disk, a file-size limit) marks the archive failed, and the save is abandoned.
class Archive {
public:
    Archive(QIODevice& device, bool storing) : m_device(device), m_storing(storing) {}
    bool IsStoring() const { return m_storing; }
    bool IsLoading() const { return !m_storing; }
    QIODevice& Device() { return m_device; }

    bool Write(const QByteArray& data);
    bool Failed() const { return m_failed; }

private:
    QIODevice& m_device;
    bool m_storing;
    bool m_failed = false;
};

class Document : public platform::CommandTarget {
public:
    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    ~Document() override = default;

    // A fresh document: no file and no title yet (the template gives it the default one).
    virtual bool OnNewDocument();
    // Reads the document from the file; reports a file that cannot be opened and returns false.
    virtual bool OnOpenDocument(const QString& path);
    // Writes the document to the file so that a failed write leaves any earlier file as it
    // was; reports the failure and returns false.
    virtual bool OnSaveDocument(const QString& path);
    virtual void Serialize(Archive& archive);

    // Save and Save As.
    bool OnCmdMsg(unsigned id, platform::CommandState* state) override;
    void OnFileSave();
    void OnFileSaveAs();

    // Saves to path, or to a name the user chooses when path is empty. On success the
    // document takes the file's name when `replace` is set. False when cancelled or failed.
    bool DoSave(const QString& path, bool replace = true);
    // Saves to the document's file while that file exists and can be written, asking first
    // when the file is not empty; asks for a name otherwise.
    bool DoFileSave();

    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title);
    const QString& GetPathName() const { return m_pathName; }
    // Takes the file's absolute path and, as title, its name; optionally lists it among the
    // application's recent files.
    void SetPathName(const QString& path, bool addToRecentFiles = true);

    // Set by the document template.
    void SetApplication(Application* app) { m_app = app; }
    void SetTitleListener(std::function<void()> listener) { m_titleListener = std::move(listener); }

private:
    Application* m_app = nullptr;
    QString m_title;
    QString m_pathName;
    std::function<void()> m_titleListener;
};

}  // namespace shell
