#pragma once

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

protected:
    virtual bool OnInitDialog() { return true; }

private:
    friend struct DialogMessages;
    unsigned m_templateId;
};

}  // namespace shell
