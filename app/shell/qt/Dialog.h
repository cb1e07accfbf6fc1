#pragma once

#include <optional>
#include <vector>

#include <QDialog>
#include <QRect>
#include <QString>

#include "app/shell/DialogCore.h"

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

class Dialog : public QDialog, public DialogCore {
public:
    // `parent` owns the dialog while it is shown in place of the program's main window.
    explicit Dialog(unsigned templateId, QWidget* parent = nullptr);

    // Dialog units to pixels, for the font in use.
    QRect MapDialogRect(const QRect& units) const;

    // A control's object name is "item<id>".
    Text GetItemText(int id) const override;
    void SetItemText(int id, const Text& text) override;
    void FocusItem(int id) override;
    void EndDialog(int result) override;

protected:
    int RunModal(unsigned templateId) override;
    // Esc and the close box: as on Windows, a click of Cancel.
    void reject() override;

private:
    QWidget* Item(int id) const;
    bool Build(const Resources& res, const DialogTemplate& layout);

    QWidget* m_requestedParent;
    QSize m_baseUnits;
};

}  // namespace shell
