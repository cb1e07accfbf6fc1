#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// What the progress line counts: the frames of a film, or the iterations run up to a still.
struct ProgressUnits {
    std::string things = "frames";
    std::string rate = "fps";
};

// The line after `done` of `total` in `seconds`: "zarvex-render: 40/201 frames   19%  53.9 fps
// 0:03 left", with a dot in its numbers whatever the locale.
std::string ProgressLine(const ProgressUnits& units, std::int64_t done, std::int64_t total,
                         double seconds);

// One line on standard error that redraws itself while frames are made: frames done and
// total, percent, frames per second, time left. Shown only on a terminal, cut to its width,
// and cleared when the work ends, so that nothing but errors reaches a file or a pipe.
class Progress {
public:
    Progress(std::int64_t total, bool wanted, ProgressUnits units = {});
    ~Progress() { clear(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // `done` frames are made; redraws at most ten times a second, and always at the last.
    void update(std::int64_t done);
    // A word on what comes after the last frame ("finishing the film"), on the same line.
    void note(const std::string& text);
    void clear();

private:
    void show(std::string line);

    using Clock = std::chrono::steady_clock;
    ProgressUnits m_units;
    std::int64_t m_total;
    bool m_shown;
    Clock::time_point m_start = Clock::now();
    Clock::time_point m_last{};
    std::size_t m_width = 0;  // of the line on screen now
};
