/*
 * Sorts button clicks by id: OK and Cancel reach overridable handlers that call EndDialog, others
 * reach OnButton.
 */
#include "app/shell/DialogCore.h"

#include "app/shell/Ids.h"

namespace shell {

void DialogCore::OnOK()
{
    EndDialog(IDOK);
}

void DialogCore::OnCancel()
{
    EndDialog(IDCANCEL);
}

void DialogCore::OnButtonClicked(int id)
{
    if (id == IDOK)
        OnOK();
    else if (id == IDCANCEL)
        OnCancel();
    else
        OnButton(id);
}

}  // namespace shell
