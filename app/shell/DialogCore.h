#pragma once

#include "app/shell/Toolkit.h"

// What a modal dialog is on every toolkit: made from its resource id, shown until it is
// closed, and what its buttons do: OK and Cancel close it with their ids, the dialog's own
// buttons do what the dialog says. The toolkit's Dialog adds the window, its controls and
// its modal loop (DialogToolkit).
namespace shell {

class DialogCore : public DialogToolkit {
public:
    // No parent: the program's main window owns the dialog while it is shown.
    explicit DialogCore(unsigned templateId) : m_templateId(templateId) {}
    DialogCore(const DialogCore&) = delete;
    DialogCore& operator=(const DialogCore&) = delete;
    ~DialogCore() override = default;

    // Shows the dialog and waits until it is closed. Returns the id of the button that closed
    // it (1 for OK and Enter, 2 for Cancel, Esc and the close box), or -1 at once, with
    // nothing shown, when the dialog cannot be made.
    int DoModal() { return RunModal(m_templateId); }

protected:
    virtual bool OnInitDialog() { return true; }
    // OK (and Enter) and Cancel close the dialog with their ids; other buttons do nothing
    // unless a dialog says otherwise. Esc and the close box come as a click of Cancel, on
    // every toolkit.
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnButton(int id) { (void)id; }

    // A button with this id was clicked (or Enter pressed for the default one): the toolkit
    // tells the dialog here.
    void OnButtonClicked(int id);

private:
    unsigned m_templateId;
};

}  // namespace shell
