#pragma once

#include <GL/gl.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "glview/CGLView.h"
#include "platform/headless/Frame.h"
#include "view/CPSOView.h"

// What the swarm-view tests share: a view that lets a test arrange its swarm and clock,
// where the base projection puts a point of the scene, a view that draws only text for
// comparison, and the colours the scene is drawn in.
namespace viewtest {

using platform::headless::Frame;
using platform::headless::Pixel;

// The swarm view, with its state open to the test and its frames counted.
class ViewProbe : public CPSOView {
public:
    using CPSOView::CPSOView;
    using CPSOView::m_angle;
    using CPSOView::m_interp;
    using CPSOView::m_rotate;
    using CPSOView::m_swarm;
    using CPSOView::m_trail;

    // Off: frames are counted and recorded but nothing is drawn, for tests of the clock
    // that need hundreds of ticks and no pixels.
    bool drawScene = true;

    struct DrawnFrame {
        float angle;      // as the frame drew it
        float interp;
        int iteration;
    };
    std::vector<DrawnFrame> drawn;
    int frames() const { return static_cast<int>(drawn.size()); }

    // Empties the scene but for the cube and the counter.
    void ClearSwarmObjects()
    {
        m_swarm.m_targets.clear();
        m_swarm.m_particles.clear();
    }

protected:
    void RenderGL() override
    {
        if (drawScene)
            CPSOView::RenderGL();
        drawn.push_back({m_angle, m_interp, m_swarm.m_iteration});
    }
};

// Window coordinates (y from the bottom) of a point, as the base view's projection shows
// it: a 40-degree perspective with the eye 4 units in front of the origin.
struct WindowPoint {
    double x = 0, y = 0;
};

inline WindowPoint ProjectEye(double x, double y, double z, int width, int height)
{
    const double pi = std::acos(-1.0);
    const double f = 1.0 / std::tan(20.0 * pi / 180.0);
    const double aspect = static_cast<double>(width) / height;
    const double w = -(z - 4.0);
    const double ndcX = f / aspect * x / w;
    const double ndcY = f * y / w;
    return {(ndcX + 1.0) * 0.5 * width, (ndcY + 1.0) * 0.5 * height};
}

// A point in the swarm's coordinates (the cube spans 0 to edge), with the scene turned by
// angleDegrees about its vertical axis, as the swarm view draws it.
inline WindowPoint ProjectScene(double x, double y, double z, double angleDegrees, int width,
                                int height, double edge = 2.0)
{
    const double h = -0.5 * edge;
    x += h, y += h, z += h;
    const double a = angleDegrees * std::acos(-1.0) / 180.0;
    const double rx = std::cos(a) * x + std::sin(a) * z;
    const double rz = -std::sin(a) * x + std::cos(a) * z;
    return ProjectEye(rx, y, rz, width, height);
}

// Colours as the lit scene shows them.
inline bool IsBlack(const Pixel& p) { return p.r < 8 && p.g < 8 && p.b < 8; }
inline bool IsWhite(const Pixel& p) { return p.r >= 250 && p.g >= 250 && p.b >= 250; }
// The cube: violet, about half as much red as blue and no green; where lines meet, the
// additive blend brings red up to blue.
inline bool IsViolet(const Pixel& p)
{
    return p.g < 8 && p.b >= 40 && p.r >= p.b / 4 && p.r <= p.b;
}
// The targets: red alone.
inline bool IsRed(const Pixel& p) { return p.r >= 40 && p.g < 8 && p.b < 8; }
// The particles: light blue, blue ahead of equal red and green.
inline bool IsLightBlue(const Pixel& p)
{
    return p.b >= 40 && p.b > p.r && std::abs(int(p.r) - int(p.g)) <= 8 && p.r >= p.b / 4;
}

// Pixels within radius of (x, y) that match.
inline int CountNear(const Frame& frame, WindowPoint at, int radius,
                     const std::function<bool(const Pixel&)>& match)
{
    int n = 0;
    const int cx = static_cast<int>(std::lround(at.x)), cy = static_cast<int>(std::lround(at.y));
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x)
            n += match(frame.at(x, y)) ? 1 : 0;
    return n;
}

// Connected regions (4-neighbour) of matching pixels, as their pixel lists' centres.
struct Blob {
    double x = 0, y = 0;
    int pixels = 0;
    int left = 0, right = 0, bottom = 0, top = 0;
};
std::vector<Blob> FindBlobs(const Frame& frame, const std::function<bool(const Pixel&)>& match);

// A GL view that draws nothing but white texts, in the swarm view's font, each at a raster
// position in the frame the swarm view would use for it: what a text alone looks like.
class TextView : public CGLView {
public:
    struct Text {
        float x, y, z;
        std::string text;
        bool sceneFrame;  // in the centred, turned frame of the targets; else unmoved
    };
    std::vector<Text> texts;
    float angle = 0.0f;
    float edge = 2.0f;

protected:
    void SelectVideoMode(int& colourMode, int& depthMode, int& doubleBuffer) override;
    void SetupGL() override;
    void RenderGL() override;
};

// Where the white pixels of `frame` and `reference` disagree, within box, leaving out the
// pixels that `frame` shows in some other colour (an object in front of the text).
struct TextComparison {
    int agreeingWhite = 0;
    int disagreeing = 0;
};
TextComparison CompareText(const Frame& frame, const Frame& reference,
                           const platform::headless::PixelBox& box);

}  // namespace viewtest
