#pragma once

#include "ShellText.h"

struct HWND__;

// Modal dialogs from the program's dialog resources, shown by the system's dialog manager.
namespace shell {

class Dialog {
public:
    // No parent: the program's main window owns the dialog while it is shown.
    explicit Dialog(unsigned templateId) : m_templateId(templateId) {}
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;
    virtual ~Dialog() = default;

    // Shows the dialog and waits until it is closed. Returns the id of the button that closed
    // it (1 for OK and Enter, 2 for Cancel, Esc and the close box), or -1 at once, with
    // nothing shown, when the dialog cannot be made.
    int DoModal();

    // The control with this id while the dialog is shown: the words of an edit field or a
    // text, and putting the focus in a field, its text selected, as the dialog manager does.
    Text GetItemText(int id) const;
    void SetItemText(int id, const Text& text);
    void FocusItem(int id);
    // Closes the dialog; DoModal returns `result`.
    void EndDialog(int result);

protected:
    virtual bool OnInitDialog() { return true; }
    // OK (and Enter) and Cancel (and Esc and the close box) close the dialog with their ids;
    // other buttons do nothing unless a dialog says otherwise.
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnButton(int id) { (void)id; }

private:
    friend struct DialogMessages;
    unsigned m_templateId;
    HWND__* m_hwnd = nullptr;
};

}  // namespace shell
