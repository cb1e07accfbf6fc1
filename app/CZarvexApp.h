#pragma once

#include "app/SwarmSettings.h"
#include "app/shell/Shell.h"

class CPSOView;

// The organisation the program's settings are kept under, beside its name.
inline constexpr const char* kRegistryKey = "Local AppWizard-Generated Applications";

// The application: it sets the program up (settings, the document template that binds the
// empty document, the main frame and the swarm view, the command line, the swarm the user
// chose last) and answers About and Swarm > Settings.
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
    // Swarm > Settings: the settings dialog over the swarm on show. OK keeps the choice in
    // the program's settings and starts the swarm anew with it; Cancel changes nothing, and
    // the animation goes on as it was meanwhile.
    void OnSwarmSettings();

    // The swarm the program shows, as last chosen (or the program's own).
    const SwarmSettings& GetSwarmSettings() const { return m_swarmSettings; }

protected:
    // The document template's view class: the swarm view. Tests put a view of their own in
    // its place.
    virtual shell::ViewClass SwarmViewClass() const;

private:
    // The main window's swarm view; null before there is one, or with a view of another kind.
    CPSOView* SwarmView() const;
    void ShowSwarm(const SwarmSettings& settings);

    SwarmSettings m_swarmSettings;
};
