#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/CommandTarget.h"
#include "app/shell/Toolkit.h"

// The base of a program's documents: a title, the file it was last opened from or saved
// to, and the save commands. What a document writes and reads is its Serialize's business;
// how a file is opened, replaced and named is the toolkit's (its DocumentFiles.cpp).
namespace shell {

class ApplicationCore;

class Document : public platform::CommandTarget {
public:
    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    ~Document() override = default;

    // A fresh document: no file and no title yet (the template gives it the default one).
    virtual bool OnNewDocument();
    // Reads the document from a regular file; reports anything else (a folder, a pipe, a
    // device, a missing file) and returns false.
    virtual bool OnOpenDocument(const Text& path);
    // Writes a temporary file beside the target and puts it in the target's place only once
    // all of it is written, so that a failed save leaves any earlier file as it was. A
    // read-only target is refused and kept. Reports the failure and returns false.
    virtual bool OnSaveDocument(const Text& path);
    virtual void Serialize(Archive& archive);

    // Save and Save As.
    bool OnCmdMsg(unsigned id, platform::CommandState* state) override;
    void OnFileSave();
    void OnFileSaveAs();

    // Saves to path, or to a name the user chooses when path is empty. On success the
    // document takes the file's name when `replace` is set. False when cancelled or failed.
    bool DoSave(const Text& path, bool replace = true);
    // Saves to the document's file while that file exists and can be written, asking first
    // when the file is not empty; asks for a name otherwise.
    bool DoFileSave();

    const Text& GetTitle() const { return m_title; }
    void SetTitle(const Text& title);
    const Text& GetPathName() const { return m_pathName; }
    // Takes the file's absolute path and, as title, its name; optionally lists it among the
    // application's recent files.
    void SetPathName(const Text& path, bool addToRecentFiles = true);

    // Set by the document template.
    void SetApplication(ApplicationCore* app) { m_app = app; }
    void SetTitleListener(std::function<void()> listener) { m_titleListener = std::move(listener); }

private:
    ApplicationCore* m_app = nullptr;
    Text m_title;
    Text m_pathName;
    std::function<void()> m_titleListener;
};

}  // namespace shell
