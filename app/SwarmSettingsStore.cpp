#include "app/SwarmSettingsStore.h"

namespace {

// The entries in the order of SwarmSetting.
const char* const kEntries[kSwarmSettingCount] = {"Particles", "Targets",   "Space",  "Seed",
                                                  "Inertia",   "Cognitive", "Social", "MaxSpeed"};

}  // namespace

SwarmSettings LoadSwarmSettings(const shell::Profile* profile, std::uint64_t memoryBudget)
{
    StoredSwarmSettingTexts stored;
    if (profile) {
        const shell::Text section = shell::TextFromUtf8(kSwarmSection);
        for (std::size_t i = 0; i < kSwarmSettingCount; ++i) {
            // A value that is no text (a number put there by hand, say) is as damaged as text
            // that is no number: its default is used.
            if (auto value = profile->GetString(section, shell::TextFromUtf8(kEntries[i])))
                stored[i] = shell::Utf8(value->text);
        }
    }
    return StoredSwarmSettings(stored, memoryBudget);
}

void SaveSwarmSettings(shell::Profile& profile, const SwarmSettings& settings)
{
    const shell::Text section = shell::TextFromUtf8(kSwarmSection);
    const SwarmSettingTexts texts = TextsOf(settings);
    profile.RemoveSection(section);
    for (std::size_t i = 0; i < kSwarmSettingCount; ++i)
        profile.WriteString(section, shell::TextFromUtf8(kEntries[i]),
                            {shell::TextFromUtf8(texts[i].c_str())});
    profile.Flush();
}
