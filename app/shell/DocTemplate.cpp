/*
 * Builds a document, its frame and its view as one unit, and takes ownership only after every step
 * has succeeded. The frame keeps a raw pointer to the document, and the document's title listener
 * keeps one to the frame, so the order of teardown matters.
 */
#include "app/shell/DocTemplate.h"

#include "platform/MessageBox.h"
#include "app/shell/ApplicationCore.h"
#include "app/shell/Document.h"
#include "app/shell/FrameCore.h"
#include "app/shell/FrameworkStrings.h"

namespace shell {

SingleDocTemplate::SingleDocTemplate(unsigned resourceId, DocumentClass documentClass,
                                     FrameClass frameClass, ViewClass viewClass)
    : m_resourceId(resourceId),
      m_documentClass(std::move(documentClass)),
      m_frameClass(std::move(frameClass)),
      m_viewClass(std::move(viewClass))
{
}

SingleDocTemplate::~SingleDocTemplate()
{
    CloseAllDocuments();
}

Text SingleDocTemplate::GetDocString(DocStringIndex index) const
{
    if (!m_app)
        return {};
    return StringField(m_app->ResourceString(m_resourceId).value_or(Text()), index);
}

void SingleDocTemplate::SetDefaultTitle(Document& document) const
{
    const Text name = GetDocString(docName);
    document.SetTitle(IsEmpty(name) ? TextFromUtf8(kUntitled) : name);
}

Document* SingleDocTemplate::OpenDocumentFile(const Text& path)
{
    // One document at a time: this template never holds two.
    if (m_document)
        return nullptr;

    std::unique_ptr<Document> document = m_documentClass ? m_documentClass() : nullptr;
    std::unique_ptr<FrameCore> frame;
    if (document) {
        document->SetApplication(m_app);
        frame = m_frameClass ? m_frameClass() : nullptr;
    }
    // Without a document the frame stays null, so the test stops before LoadFrame could be given a
    // null document.
    if (!frame || !frame->LoadFrame(m_resourceId, m_app, {m_viewClass, document.get()})) {
        frame.reset();
        platform::ShowMessageBox(kFailedToCreateDocument, platform::MessageIcon::Exclamation);
        return nullptr;
    }

    FrameCore* frameWnd = frame.get();
    document->SetTitleListener([frameWnd] { frameWnd->OnUpdateFrameTitle(); });
    // The default title is set before OnNewDocument, which can therefore still replace it.
    const bool ready = IsEmpty(path) ? (SetDefaultTitle(*document), document->OnNewDocument())
                                     : document->OnOpenDocument(path);
    // On this return the locals die in reverse order, the frame before the document it points to.
    if (!ready) {
        // The document has said why; the frame never showed.
        if (m_app && m_app->GetMainWnd() == frameWnd)
            m_app->SetMainWnd(nullptr);
        return nullptr;
    }
    if (!IsEmpty(path))
        document->SetPathName(path);

    m_document = std::move(document);
    m_frame = std::move(frame);
    m_frame->OnUpdateFrameTitle();
    m_frame->ShowWindow();
    return m_document.get();
}

// With the main window cleared first, a frame closing here does not match it in OnFrameClosed and
// so does not end the program. The listener goes before the frame it would call.
void SingleDocTemplate::CloseAllDocuments()
{
    if (m_app && m_frame && m_app->GetMainWnd() == m_frame.get())
        m_app->SetMainWnd(nullptr);
    if (m_document)
        m_document->SetTitleListener({});
    m_frame.reset();
    m_document.reset();
}

}  // namespace shell
