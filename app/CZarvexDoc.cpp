#include "app/CZarvexDoc.h"

void CZarvexDoc::Serialize(shell::Archive& archive)
{
    (void)archive;  // the swarm lives in the view; the document has nothing to keep
}
