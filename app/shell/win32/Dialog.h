#pragma once

#include "app/shell/DialogCore.h"

struct HWND__;

// Modal dialogs from the program's dialog resources, shown by the system's dialog manager.
namespace shell {

class Dialog : public DialogCore {
public:
    using DialogCore::DialogCore;

    Text GetItemText(int id) const override;
    void SetItemText(int id, const Text& text) override;
    void FocusItem(int id) override;
    void EndDialog(int result) override;

protected:
    int RunModal(unsigned templateId) override;

private:
    friend struct DialogMessages;
    HWND__* m_hwnd = nullptr;
};

}  // namespace shell
