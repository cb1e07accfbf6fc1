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
    enum class Kind { Icon, Text, DefaultButton, Button, Edit, Group };
    Kind kind = Kind::Text;
    int id = -1;
    QString text;      // a button's, text's or group's words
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

    // The control with this id while the dialog is shown (its object name is "item<id>"):
    // the words of an edit field or a text, and putting the focus in a field, its text
    // selected, as the system's dialogs do.
    QString GetItemText(int id) const;
    void SetItemText(int id, const QString& text);
    void FocusItem(int id);
    // Closes the dialog; DoModal returns `result`.
    void EndDialog(int result);

protected:
    virtual bool OnInitDialog() { return true; }
    // OK (and Enter) and Cancel close the dialog with their ids; other buttons do nothing
    // unless a dialog says otherwise. Esc and the close box always cancel.
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnButton(int id) { (void)id; }

private:
    QWidget* Item(int id) const;
    bool Build(const Resources& res, const DialogTemplate& layout);

    unsigned m_templateId;
    QWidget* m_requestedParent;
    QSize m_baseUnits;
};

}  // namespace shell
