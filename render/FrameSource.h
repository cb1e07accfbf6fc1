#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/NoCopy.h"
#include "platform/headless/Frame.h"
#include "swarm/SwarmRules.h"
#include "swarm/SwarmShape.h"
#include "swarm/SwarmState.h"
#include "swarm/SwarmTrail.h"

namespace platform::headless {
class ViewHarness;
}

// The largest side of a frame EGL offers for the headless window (the smallest of its
// formats' largest pbuffer width and height); 0 when there is no EGL display.
int LargestFrameSide();

// The program's own view, CPSOView, on a headless window of the size asked for, drawn at any
// tick of its animation clock. Tick 0 is the first frame the window shows; each tick is one
// expiry of the view's timer, so tick 201 is the wrap that runs the first Step. The ticks
// before a wanted frame run the view's clock (and the swarm's Steps) as the window's timer
// would, but paint nothing: a still of iteration 40 draws the first frame and its own, not
// 8,041.
//
// With rotation the rotate command is given after the first frame and before the first tick,
// as a user would press the button; the window then turns the scene one degree per drawn
// frame, so the frame of tick n shows the angle n mod 360, and that is the angle a skipped
// run of frames lands on.
class FrameSource : NoCopy {
public:
    // With `trails` above 0 the view shows each particle's trail that many moves back, as
    // the window does with its trails on from the start.
    FrameSource(int width, int height, const SwarmShape& shape, bool rotate,
                const SwarmRules& rules = SwarmRules(), int trails = 0);
    ~FrameSource();

    // Why frames cannot be drawn (no EGL display, no pixel format or context, a GL error in
    // a frame), as one line; empty while they can.
    const std::string& problem() const { return m_problem; }

    // Runs the clock on to `tick` and paints the window's frame of that tick. Ticks only go
    // forward. False, with nothing painted, when `stop` (asked once an iteration on the way)
    // says so or when the frame could not be drawn (see problem()). `reached` hears of each
    // iteration's first tick on the way, for a progress line.
    bool drawAt(std::int64_t tick, const std::function<bool()>& stop = {},
                const std::function<void(std::int64_t)>& reached = {});

    // Paints the frame that shows a swarm in `state`, `tick` ticks (0 to 200) into its
    // iteration: the window's frame at tick 201 * iteration + tick of the run that led there.
    // The source must have been made for a swarm of the same shape and rules; drawAt is not
    // used after, and the first frame (tick 0 of iteration 0) only by a source that has drawn
    // nothing. `trail` holds the ends of the moves that led to `state`, as the view would have
    // recorded them on the way (the source's own trail length decides what is drawn of it).
    bool drawSwarm(const SwarmState& state, std::int64_t tick, const SwarmTrail& trail = SwarmTrail());
    bool drawnAny() const { return m_firstPainted; }

    // The frame drawAt painted last: RGBA, bottom row first, as GL reads it back.
    platform::headless::Frame frame() const;

private:
    class View;
    bool paint(std::int64_t tick);

    std::unique_ptr<View> m_view;  // before the harness, which must go first
    std::unique_ptr<platform::headless::ViewHarness> m_harness;
    std::int64_t m_tick = 0;
    bool m_firstPainted = false;
    std::string m_problem;
};
