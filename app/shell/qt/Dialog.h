#pragma once

#include <optional>
#include <vector>

#include <QDialog>
#include <QRect>
#include <QString>

// Modal dialogs built from a dialog resource: a caption, a font, and controls placed in
// dialog units, which scale with the dialog's font so the layout keeps its proportions
// whatever font the system substitutes.
namespace shell {

class Resources;

struct DialogControl {
    enum class Kind { Icon, Text, DefaultButton, Button };
    Kind kind = Kind::Text;
    int id = -1;
    QString text;      // a button's or text's words
    unsigned icon = 0; // the icon resource a static icon shows
    QRect rect;        // in dialog units
    bool noPrefix = false;
};

struct DialogTemplate {
    QString caption;
    QString fontFace;
    int pointSize = 8;
    QRect rect;  // in dialog units
    std::vector<DialogControl> controls;
};

// Null when the resource is missing or malformed.
std::optional<DialogTemplate> ParseDialogTemplate(const QByteArray& data);

class Dialog : public QDialog {
public:
    // No parent: the program's main window owns the dialog while it is shown.
    explicit Dialog(unsigned templateId, QWidget* parent = nullptr);

    // Shows the dialog and waits until it is closed. Returns the id of the button that closed
    // it (1 for OK and Enter, 2 for Cancel, Esc and the close box), or -1 at once, with
    // nothing shown, when the dialog cannot be made.
    int DoModal();

    // Dialog units to pixels, for the font in use.
    QRect MapDialogRect(const QRect& units) const;

protected:
    virtual bool OnInitDialog() { return true; }

private:
    bool Build(const Resources& res, const DialogTemplate& layout);

    unsigned m_templateId;
    QWidget* m_requestedParent;
    QSize m_baseUnits;
};

}  // namespace shell
