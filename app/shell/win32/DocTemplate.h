#pragma once

#include <functional>
#include <memory>
#include <string>

#include "HostedView.h"

// A single-document template: it binds a document class, a frame class and a view class to
// one resource id, and makes the one document with its frame and view.
namespace shell {

class Application;
class Document;
class FrameWnd;

using DocumentClass = std::function<std::unique_ptr<Document>()>;
using FrameClass = std::function<std::unique_ptr<FrameWnd>()>;

class SingleDocTemplate {
public:
    enum DocStringIndex {
        windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName
    };

    SingleDocTemplate(unsigned resourceId, DocumentClass documentClass, FrameClass frameClass,
                      ViewClass viewClass);
    ~SingleDocTemplate();

    // A new document (path empty) or one opened from the file, with its frame and view,
    // the frame shown. Null after a failure, which has been reported to the user.
    Document* OpenDocumentFile(const std::wstring& path);
    void CloseAllDocuments();

    std::wstring GetDocString(DocStringIndex index) const;
    Document* GetDocument() const { return m_document.get(); }
    FrameWnd* GetFrame() const { return m_frame.get(); }

    void SetApplication(Application* app) { m_app = app; }

private:
    unsigned m_resourceId;
    DocumentClass m_documentClass;
    FrameClass m_frameClass;
    ViewClass m_viewClass;
    Application* m_app = nullptr;
    std::unique_ptr<Document> m_document;
    std::unique_ptr<FrameWnd> m_frame;
};

}  // namespace shell
