#pragma once

#include "app/shell/Shell.h"

// The organisation the program's settings are kept under, beside its name.
inline constexpr const char* kRegistryKey = "Local AppWizard-Generated Applications";

// The application: it sets the program up (settings, the document template that binds the
// empty document, the main frame and the swarm view, the command line) and answers About.
class CZarvexApp : public shell::Application {
public:
    CZarvexApp();
    ~CZarvexApp() override = default;

    bool InitInstance() override;
    bool OnCmdMsg(unsigned id, platform::CommandState* state) override;

    // Pauses the animation while the About box is open and plays it after, whatever it did
    // before: both commands are posted, so the pause runs once the box's own event loop
    // starts and the play once the main loop is back.
    void OnAbout();

protected:
    // The document template's view class: the swarm view. Tests put a view of their own in
    // its place.
    virtual shell::ViewClass SwarmViewClass() const;
};
