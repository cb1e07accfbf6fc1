#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/SwarmSettings.h"

// Set in the environment, this makes the reporting program (app/reporting/) print one line on standard output for each
// frame its view draws: the frame's number, its size and a digest of its pixels, read back
// from the buffer just drawn. A test that drives the program from outside sees by it whether the
// picture moves, where screenshots cannot see a GL window (a GL child window under Wine). Before
// the first frame, and before the first frame of another swarm, a line "swarm" gives the
// swarm's shape, seed and rules as the settings dialog writes them ("-": no speed limit), and
// before the first frame with the trails shown or hidden anew, "trails shown" or "trails hidden".
inline constexpr const char* kFrameDigestReportVariable = "ZARVEX_REPORT_FRAME_DIGESTS";

template <class V>
class FrameDigestReport : public V {
protected:
    void RenderGL() override
    {
        ReportSwarm();
        V::RenderGL();
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        if (viewport[2] <= 0 || viewport[3] <= 0)
            return;
        m_pixels.resize(static_cast<std::size_t>(viewport[2]) * viewport[3] * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(viewport[0], viewport[1], viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE,
                     m_pixels.data());
        std::uint64_t digest = 0xcbf29ce484222325ull;  // FNV-1a
        for (unsigned char byte : m_pixels)
            digest = (digest ^ byte) * 0x100000001b3ull;
        std::printf("frame %lu %dx%d %016llx\n", ++m_frames, viewport[2], viewport[3],
                    static_cast<unsigned long long>(digest));
        std::fflush(stdout);
    }

private:
    void ReportSwarm()
    {
        const CSwarm& swarm = V::Swarm();
        SwarmSettings shown;
        shown.shape = {swarm.m_particleCount, swarm.m_targetCount, swarm.m_spaceSize, swarm.Seed()};
        shown.rules = swarm.Rules();
        std::string line = "swarm";
        for (const std::string& text : TextsOf(shown))
            line += " " + (text.empty() ? std::string("-") : text);
        if (line != m_swarmLine) {
            m_swarmLine = line;
            std::printf("%s\n", line.c_str());
        }
        const int trails = V::TrailsShown() ? 1 : 0;
        if (trails != m_trails) {
            m_trails = trails;
            std::printf("trails %s\n", trails ? "shown" : "hidden");
        }
    }

    std::string m_swarmLine;
    int m_trails = -1;
    std::vector<unsigned char> m_pixels;
    unsigned long m_frames = 0;
};
