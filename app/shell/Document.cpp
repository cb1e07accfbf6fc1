#include "app/shell/Document.h"

#include "platform/MessageBox.h"
#include "app/shell/ApplicationCore.h"
#include "app/shell/FrameworkStrings.h"
#include "app/shell/Ids.h"

namespace shell {

namespace {

const platform::CommandEntry<Document> kDocumentCommands[] = {
    {ID_FILE_SAVE, &Document::OnFileSave},
    {ID_FILE_SAVE_AS, &Document::OnFileSaveAs},
};

}  // namespace

bool Document::OnNewDocument()
{
    m_pathName = Text();
    return true;
}

void Document::Serialize(Archive&) {}

bool Document::OnCmdMsg(unsigned id, platform::CommandState* state)
{
    return platform::DispatchCommand(*this, kDocumentCommands, id, state);
}

void Document::OnFileSave()
{
    DoFileSave();
}

void Document::OnFileSaveAs()
{
    DoSave(Text());
}

bool Document::DoSave(const Text& path, bool replace)
{
    Text name = path;
    if (IsEmpty(name)) {
        if (!m_app)
            return false;
        const std::optional<Text> chosen = m_app->DoPromptFileName(IsEmpty(m_pathName) ? m_title : m_pathName);
        if (!chosen)
            return false;
        name = *chosen;
    }
    if (!OnSaveDocument(name))
        return false;
    if (replace)
        SetPathName(name);
    return true;
}

bool Document::DoFileSave()
{
    const std::optional<std::uint64_t> size = IsEmpty(m_pathName) ? std::nullopt : WritableFileSize(m_pathName);
    if (!size)
        return DoSave(Text());
    // A save replaces whatever the file holds. An empty file loses nothing; anything else
    // (a file named on the command line is never read, and the program's own files are
    // empty) goes only when the user says so.
    if (*size > 0 &&
        platform::ShowMessageBox(ReplaceFileQuestion(DisplayName(m_pathName)),
                                 platform::MessageIcon::Exclamation,
                                 platform::MessageButtons::YesNo) != platform::IDYES)
        return false;
    return DoSave(m_pathName);
}

void Document::SetTitle(const Text& title)
{
    m_title = title;
    if (m_titleListener)
        m_titleListener();
}

void Document::SetPathName(const Text& path, bool addToRecentFiles)
{
    m_pathName = AbsolutePath(path);
    SetTitle(FileTitle(m_pathName));
    if (addToRecentFiles && m_app)
        m_app->AddToRecentFileList(m_pathName);
}

}  // namespace shell
