#pragma once

#include <cstdint>
#include <vector>

#include "tools/zarvex-swarm/StepCosts.h"
#include "view/CPSOView.h"

// The swarm view as the page shows it: the program's view, plus one iteration at a time on
// request while paused, and the costs of every iteration since the last reset, for the chart.
class CPageView : public CPSOView {
public:
    CPageView(std::int32_t particleCount, std::int32_t targetCount, float spaceSize,
              std::uint32_t seed);

    void OnTimer(unsigned id) override;
    bool OnCmdMsg(unsigned id, platform::CommandState* state) override;

    // Ends the glide under way at once and takes the next iteration, as the clock's wrap
    // does, then shows it.
    void StepOnce();

    const std::vector<StepCosts>& History() const { return m_history; }

private:
    // Keeps the history in step with the swarm: emptied by a reset, one entry per Step.
    void Record();

    std::vector<StepCosts> m_history;
};
