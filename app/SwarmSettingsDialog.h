#pragma once

#include <cstdint>

#include "app/SwarmSettings.h"
#include "app/shell/Shell.h"

// Swarm > Settings: an edit field for each value of the swarm's shape and rules, Defaults,
// OK and Cancel, laid out by dialog resource 101. OK takes the values only when every one
// can be used; otherwise the line under the fields names the first that cannot, the focus
// goes to its field, and the dialog stays open.
class SwarmSettingsDialog : public shell::Dialog {
public:
    SwarmSettingsDialog(const SwarmSettings& current, std::uint64_t memoryBudget);
    ~SwarmSettingsDialog() override = default;

    // The settings shown first, and after OK those the user chose.
    const SwarmSettings& Settings() const { return m_settings; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnButton(int id) override;

private:
    void Show(const SwarmSettings& settings);

    SwarmSettings m_settings;
    std::uint64_t m_memoryBudget;
};
