/*
 * Helps tests judge rendered frames: a flood fill groups matching pixels into regions, and a
 * text-only view draws a reference frame against which the white pixels of a scene can be
 * compared. The view builds its font in set-up and reads its texts, angle and edge anew at each
 * draw, so these may change between frames. Rows count upwards from the bottom throughout.
 */
#include "tests/view/ViewTestSupport.h"

#include <algorithm>

namespace viewtest {

std::vector<Blob> FindBlobs(const Frame& frame, const std::function<bool(const Pixel&)>& match)
{
    std::vector<Blob> blobs;
    std::vector<char> seen(static_cast<std::size_t>(frame.width) * frame.height, 0);
    const auto index = [&](int x, int y) { return static_cast<std::size_t>(y) * frame.width + x; };
    std::vector<std::pair<int, int>> stack;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (seen[index(x, y)] || !match(frame.at(x, y)))
                continue;
            Blob blob{0, 0, 0, x, x, y, y};
            double sumX = 0, sumY = 0;
            // Marked when pushed, not when popped: a pixel with two neighbours in the region could
            // otherwise be pushed twice and counted twice.
            seen[index(x, y)] = 1;
            stack.push_back({x, y});
            while (!stack.empty()) {
                const auto [px, py] = stack.back();
                stack.pop_back();
                ++blob.pixels;
                sumX += px, sumY += py;
                blob.left = std::min(blob.left, px), blob.right = std::max(blob.right, px);
                blob.bottom = std::min(blob.bottom, py), blob.top = std::max(blob.top, py);
                const int next[4][2] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
                for (const auto& n : next) {
                    // Checked before index(), which would turn x = width into the first pixel of
                    // the next row.
                    if (n[0] < 0 || n[1] < 0 || n[0] >= frame.width || n[1] >= frame.height)
                        continue;
                    if (seen[index(n[0], n[1])] || !match(frame.at(n[0], n[1])))
                        continue;
                    seen[index(n[0], n[1])] = 1;
                    stack.push_back({n[0], n[1]});
                }
            }
            // Pixel centres sit half a pixel in from their corners.
            blob.x = sumX / blob.pixels + 0.5;
            blob.y = sumY / blob.pixels + 0.5;
            blobs.push_back(blob);
        }
    }
    return blobs;
}

void TextView::SelectVideoMode(int& colourMode, int& depthMode, int& doubleBuffer)
{
    colourMode = 1;  // as the swarm view asks
    depthMode = 0;
    doubleBuffer = 1;
}

void TextView::SetupGL()
{
    CGLView::SetupGL();
    CreateBitmapFont("Arial", 20, true, false);
}

void TextView::RenderGL()
{
    for (const Text& t : texts) {
        glPushMatrix();
        if (t.sceneFrame) {
            const float h = edge * -0.5f;
            // GL applies the last call first: the point is moved by h, -1 for an edge of 2, which
            // centres the cube, and then turned about the vertical axis.
            glRotatef(angle, 0.0f, 1.0f, 0.0f);
            glTranslatef(h, h, h);
        }
        // Set before the raster position, which captures the current colour for the bitmaps that
        // follow.
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glRasterPos3f(t.x, t.y, t.z);
        DrawBitmapText(t.text);
        glPopMatrix();
    }
}

TextComparison CompareText(const Frame& frame, const Frame& reference,
                           const platform::headless::PixelBox& box)
{
    // Black in both frames counts in neither field, so a box without text yields 0 and 0: no
    // disagreement does not by itself show that text was drawn.
    TextComparison result;
    for (int y = box.bottom; y <= box.top; ++y) {
        for (int x = box.left; x <= box.right; ++x) {
            const Pixel seen = frame.at(x, y);
            const bool white = IsWhite(seen);
            if (!white && !IsBlack(seen))
                continue;  // something of the scene in front of the text
            const bool expected = IsWhite(reference.at(x, y));
            if (white == expected)
                result.agreeingWhite += white ? 1 : 0;
            else
                ++result.disagreeing;
        }
    }
    return result;
}

}  // namespace viewtest
