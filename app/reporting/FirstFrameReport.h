#pragma once

#include <cstdio>

// Set in the environment, this makes the reporting program (app/reporting/) print one line on standard output when its
// view has drawn its first frame: start-up benchmarks wait for it.
inline constexpr const char* kFirstFrameReportVariable = "ZARVEX_REPORT_FIRST_FRAME";
inline constexpr const char* kFirstFrameLine = "first frame drawn";

template <class V>
class FirstFrameReport : public V {
public:
    void OnDraw() override
    {
        V::OnDraw();
        if (!m_reported) {
            m_reported = true;
            std::printf("%s\n", kFirstFrameLine);
            std::fflush(stdout);
        }
    }

private:
    bool m_reported = false;
};
