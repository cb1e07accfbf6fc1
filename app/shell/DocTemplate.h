#pragma once

#include <functional>
#include <memory>

#include "app/shell/Toolkit.h"
#include "app/shell/HostedView.h"

// A single-document template: it binds a document class, a frame class and a view class to
// one resource id, and makes the one document with its frame and view.
namespace shell {

class ApplicationCore;
class Document;
class FrameCore;

using DocumentClass = std::function<std::unique_ptr<Document>()>;
using FrameClass = std::function<std::unique_ptr<FrameCore>()>;

class SingleDocTemplate {
public:
    // The fields of the resource's string, separated by "\n".
    enum DocStringIndex {
        windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName
    };

    SingleDocTemplate(unsigned resourceId, DocumentClass documentClass, FrameClass frameClass,
                      ViewClass viewClass);
    ~SingleDocTemplate();

    // A new document (path empty) or one opened from the file, with its frame and view,
    // the frame shown. Null after a failure, which has been reported to the user.
    Document* OpenDocumentFile(const Text& path);
    void CloseAllDocuments();

    Text GetDocString(DocStringIndex index) const;

    // Set when the application adds the template.
    void SetApplication(ApplicationCore* app) { m_app = app; }

private:
    void SetDefaultTitle(Document& document) const;

    unsigned m_resourceId;
    DocumentClass m_documentClass;
    FrameClass m_frameClass;
    ViewClass m_viewClass;
    ApplicationCore* m_app = nullptr;
    // The frame goes before the document it shows.
    std::unique_ptr<Document> m_document;
    std::unique_ptr<FrameCore> m_frame;
};

}  // namespace shell
