#pragma once

#include "app/ResourceIds.h"
#include "app/shell/Shell.h"

// The About box: the program's icon, its name, the maker's notice and OK, laid out by
// dialog resource 100.
class CAboutDialog : public shell::Dialog {
public:
    CAboutDialog() : shell::Dialog(IDD_ABOUTBOX) {}
    ~CAboutDialog() override = default;
};
