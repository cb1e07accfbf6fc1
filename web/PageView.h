#pragma once

#include <cstdint>
#include <vector>

#include "swarm/StepCosts.h"
#include "swarm/Swarm.h"
#include "swarm/SwarmMeasures.h"
#include "swarm/SwarmRules.h"
#include "view/CPSOView.h"

// What the chart shows of one iteration.
struct PageStep {
    StepCosts costs;
    SwarmMeasures measures;
};

// The swarm view as the page shows it: the program's view, plus one iteration at a time on
// request while paused, the costs and measures of every iteration since the last reset for
// the chart, and a count of resets that names the swarm on show. A reset here draws its swarm
// from where the generator stood after the previous reset, whatever the iterations since
// drew, so that the seed and the count of resets (the address's words) give the same swarm
// again: the swarm after N resets is the one N + 1 Reset calls give from the seed.
class PageView : public CPSOView {
public:
    PageView(std::int32_t particleCount, std::int32_t targetCount, float spaceSize,
             std::uint32_t seed, const SwarmRules& rules);

    void OnTimer(unsigned id) override;
    // Stop and Reset count a reset; Reset plays as well, as its prompt says.
    bool OnCmdMsg(unsigned id, platform::CommandState* state) override;

    // Ends the glide under way at once and takes the next iteration, as the clock's wrap
    // does, then shows it.
    void StepOnce();
    // The swarm that `count` more resets give, shown from its start; the clock is left alone.
    void SkipResets(std::int32_t count);
    // One iteration, recorded but not drawn, for going to an iteration the address names.
    void Advance();
    // Trails of `moves` moves from now on, drawn at once when they change; 0 hides them, and
    // what they keep stays for the next length.
    void SetTrails(int moves);

    const std::vector<PageStep>& History() const { return m_history; }
    std::int32_t Resets() const { return m_resets; }

protected:
    void SetupGL() override;

private:
    // The next reset's swarm, from what the last one left; no drawing.
    void ResetFromLast();
    // Keeps the history in step with the swarm: emptied by a reset, one entry per Step.
    void Record();
    void Redraw();

    std::vector<PageStep> m_history;
    std::int32_t m_resets = 0;
    // The swarm as the last reset left it, before any Step drew: a reset keeps the particles'
    // old personal bests, so the next reset starts from all of it, not from the generator alone.
    SwarmState m_afterReset;
};
