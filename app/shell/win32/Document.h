#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/CommandTarget.h"

// The base of a program's documents: a title, the file it was last opened from or saved
// to, and the save commands. What a document writes and reads is its Serialize's business.
namespace shell {

class Application;

// The file a document is written to or read from. A write that does not go through in full
// (a full disk) marks the archive failed, and the save is abandoned.
class Archive {
public:
    Archive(void* file, bool storing) : m_file(file), m_storing(storing) {}
    bool IsStoring() const { return m_storing; }
    bool IsLoading() const { return !m_storing; }

    bool Write(std::string_view data);
    bool Failed() const { return m_failed; }

private:
    void* m_file;  // the system's file handle
    bool m_storing;
    bool m_failed = false;
};

class Document : public platform::CommandTarget {
public:
    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    ~Document() override = default;

    virtual bool OnNewDocument();
    // Reads the document from a regular file; reports anything else (a folder, a pipe, a
    // device, a missing file) and returns false.
    virtual bool OnOpenDocument(const std::wstring& path);
    // Writes a temporary file beside the target and puts it in the target's place only once
    // all of it is written, so that a failed save leaves any earlier file as it was; reports
    // the failure and returns false.
    virtual bool OnSaveDocument(const std::wstring& path);
    virtual void Serialize(Archive& archive);

    bool OnCmdMsg(unsigned id, platform::CommandState* state) override;
    void OnFileSave();
    void OnFileSaveAs();

    bool DoSave(const std::wstring& path, bool replace = true);
    // Saves to the document's file while that file exists and can be written, asking first
    // when the file is not empty; asks for a name otherwise.
    bool DoFileSave();

    const std::wstring& GetTitle() const { return m_title; }
    void SetTitle(const std::wstring& title);
    const std::wstring& GetPathName() const { return m_pathName; }
    void SetPathName(const std::wstring& path, bool addToRecentFiles = true);

    void SetApplication(Application* app) { m_app = app; }
    void SetTitleListener(std::function<void()> listener) { m_titleListener = std::move(listener); }

private:
    Application* m_app = nullptr;
    std::wstring m_title;
    std::wstring m_pathName;
    std::function<void()> m_titleListener;
};

}  // namespace shell
