/*
 * Shows the swarm's settings as text in the edit fields and reads them back on OK. m_settings is
 * replaced only once ReadSwarmSettings has accepted the whole set, so after Cancel it still holds
 * what the dialog was opened with.
 */
#include "app/SwarmSettingsDialog.h"

#include "app/ResourceIds.h"
#include "platform/MessageBox.h"

namespace {

// The fields' ids in the order of SwarmSetting.
constexpr int kFieldIds[kSwarmSettingCount] = {IDC_PARTICLES, IDC_TARGETS, IDC_SPACE,     IDC_SEED,
                                               IDC_INERTIA,   IDC_COGNITIVE, IDC_SOCIAL, IDC_MAX_SPEED};

}  // namespace

SwarmSettingsDialog::SwarmSettingsDialog(const SwarmSettings& current, std::uint64_t memoryBudget)
    : shell::Dialog(IDD_SWARM_SETTINGS), m_settings(current), m_memoryBudget(memoryBudget)
{
}

void SwarmSettingsDialog::Show(const SwarmSettings& settings)
{
    const SwarmSettingTexts texts = TextsOf(settings);
    for (std::size_t i = 0; i < kSwarmSettingCount; ++i)
        SetItemText(kFieldIds[i], shell::TextFromUtf8(texts[i].c_str()));
    // Clears a message left by an earlier OK, which would no longer fit the new texts.
    SetItemText(IDC_SETTINGS_PROBLEM, shell::Text());
}

bool SwarmSettingsDialog::OnInitDialog()
{
    Show(m_settings);
    return true;
}

void SwarmSettingsDialog::OnOK()
{
    SwarmSettingTexts texts;
    for (std::size_t i = 0; i < kSwarmSettingCount; ++i)
        texts[i] = shell::Utf8(GetItemText(kFieldIds[i]));
    const auto read = ReadSwarmSettings(texts, m_memoryBudget);
    if (const auto* problem = std::get_if<SwarmSettingsProblem>(&read)) {
        SetItemText(IDC_SETTINGS_PROBLEM, shell::TextFromUtf8(problem->message.c_str()));
        // The setting's number is its index in kFieldIds: a problem with Seed, 3, focuses
        // IDC_SEED.
        FocusItem(kFieldIds[static_cast<std::size_t>(problem->setting)]);
        return;
    }
    m_settings = std::get<SwarmSettings>(read);
    EndDialog(platform::IDOK);
}

// Defaults only refills the fields; nothing is taken over until OK.
void SwarmSettingsDialog::OnButton(int id)
{
    if (id == IDC_DEFAULTS)
        Show(SwarmSettings());
}
