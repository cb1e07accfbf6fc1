#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "glview/CGLView.h"

// What a probe view is on every backend: a GL view that records the hooks that reach it, each
// as a Call holding what that backend can tell of the moment, and shows the members a test
// checks.
template <typename Call>
class GLViewProbe : public CGLView {
public:
    std::vector<Call> calls;

    int count(const std::string& hook) const
    {
        int n = 0;
        for (const Call& c : calls)
            n += c.hook == hook ? 1 : 0;
        return n;
    }

    double aspect() const { return m_aspect; }
    std::uint32_t glError() const { return m_glError; }
    std::uint32_t fontBase() const { return m_fontBase; }
    const platform::Palette* palette() const { return m_palette.get(); }
    platform::GLContext* context() const { return m_context; }

    void createFont(const std::string& face, int height, bool bold, bool italic)
    {
        CreateBitmapFont(face, height, bold, italic);
    }
    void drawText(const std::string& text) { DrawBitmapText(text); }

    static void ResetDrawGuard() { s_drawGuard = false; }
    static bool DrawGuard() { return s_drawGuard; }
};
