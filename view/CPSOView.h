#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "glview/CGLView.h"
#include "swarm/Swarm.h"
#include "swarm/SwarmShape.h"
#include "swarm/SwarmTrail.h"

class ViewCube;

// The program's one view: it owns a swarm and shows it in three dimensions (a wire cube, the
// targets as translucent spheres labelled with their weight, the particles gliding from their
// previous to their current positions, an iteration counter), and runs the animation clock
// that steps the swarm. The toolbar's play, pause, stop, reset and rotate commands land here.
class CPSOView : public CGLView {
public:
    // The animation plays exactly while this timer of the view's window exists.
    static constexpr unsigned kAnimationTimer = 1;
    static constexpr unsigned kAnimationPeriodMs = 50;
    // The program's trails, and the page's when its key turns them on.
    static constexpr int kDefaultTrailMoves = 10;

    CPSOView();
    // A swarm of another size, seed or rules than the program's, for the companion tools;
    // the program starts with the default swarm and restarts it with the user's.
    CPSOView(std::int32_t particleCount, std::int32_t targetCount, float spaceSize,
             std::uint32_t seed = 1, const SwarmRules& rules = SwarmRules());
    ~CPSOView() override;

    // Shows a new swarm of this shape, seed and rules from its first reset, as a view made
    // with them shows it once its window is set up; the rest stands as a reset leaves it (the
    // clock playing or paused, the rotation and its angle, the trails' length and whether they
    // show, with no trail yet). Check the values first
    // (SwarmShapeProblem, SwarmRulesProblem, SwarmMemoryProblem): they are taken as given.
    void Restart(const SwarmShape& shape, const SwarmRules& rules);

    // The five animation commands, then whatever the base handles.
    bool OnCmdMsg(unsigned id, platform::CommandState* state) override;
    // Every timer message is a tick, whatever its id.
    void OnTimer(unsigned id) override;

    // Paints now the frame the window shows at `tick` (0 or later) of its clock, the clock
    // having been run to it by OnTimer. The scene's angle is the tick's: with rotation turned
    // on after the first frame, as a user presses the button, the window turns one degree per
    // frame it draws, so a caller that skipped drawing the frames between still shows the
    // angle the window would.
    void ShowTick(std::int64_t tick);

    void OnPlay();
    void OnPause();
    void OnStop();
    void OnReset();
    void OnRotate();
    // Shows or hides the trails; the menu item is checked while they show.
    void OnTrails();

    // How many moves back a particle's trail reaches (0 to SwarmTrail::kMostMoves); the view
    // keeps that many ends whether the trails show or not, so turning them on shows the whole
    // trail at once. A shorter length keeps the newest ends, a longer one fills as the swarm
    // moves on.
    void SetTrailMoves(int moves) { m_trail.SetMoves(moves); }
    int TrailMoves() const { return m_trail.Moves(); }
    void ShowTrails(bool shown) { m_showTrails = shown; }
    bool TrailsShown() const { return m_showTrails; }
    const SwarmTrail& Trail() const { return m_trail; }

    // What the view shows, for the shell, tools and tests; only the view changes it.
    const CSwarm& Swarm() const { return m_swarm; }
    float Interp() const { return m_interp; }
    float Angle() const { return m_angle; }
    bool IsRotating() const { return m_rotate; }

protected:
    void SetupGL() override;
    void RenderGL() override;
    void SelectVideoMode(int& colourMode, int& depthMode, int& doubleBuffer) override;

    // Each records one display list, sized for the cube the camera frames (ViewCube).
    void CreateTargetList();
    void CreateParticleList();
    void CreateBoxList();

    // The swarm's Step and Reset as the view takes them: its trail follows.
    void StepSwarm();
    void ResetSwarm();
    // Where a particle shows now, in the view's cube: on its way from its previous position to
    // its position, m_interp of the way along. Nothing when it has no place to show (too few
    // coordinates, or a swarm diverged so far that a coordinate is no finite number).
    std::optional<std::array<float, 3>> DrawnPoint(const Particle& particle, const ViewCube& toView) const;
    // The trails, drawn in the rotated scene before the particles.
    void DrawTrails(const ViewCube& toView) const;
    // White text at a point of the scene, in whatever frame is current.
    void DrawLabel(float x, float y, float z, const std::string& text);

    CSwarm m_swarm;
    SwarmTrail m_trail{kDefaultTrailMoves};
    bool m_showTrails = false;
    float m_interp = 0.0f;        // 0: particles at previousPosition, 1: at position
    float m_interpStep = 0.005f;  // added per tick; the wrap comes on the 201st
    float m_angle = 0.0f;         // degrees about the vertical axis, 0 <= angle < 360
    bool m_rotate = false;
    std::uint32_t m_targetList = 0;
    std::uint32_t m_particleList = 0;
    std::uint32_t m_boxList = 0;
};
