#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// One line on standard error that redraws itself while frames are made: frames done and
// total, percent, frames per second, time left. Shown only on a terminal, and cleared when
// the work ends, so that nothing but errors reaches a file or a pipe.
class Progress {
public:
    Progress(std::int64_t total, bool wanted);
    ~Progress() { clear(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // `done` frames are made; redraws at most ten times a second, and always at the last.
    void update(std::int64_t done);
    // A word on what comes after the last frame ("finishing the film"), on the same line.
    void note(const std::string& text);
    void clear();

private:
    void show(const std::string& line);

    using Clock = std::chrono::steady_clock;
    std::int64_t m_total;
    bool m_shown;
    Clock::time_point m_start = Clock::now();
    Clock::time_point m_last{};
    std::size_t m_width = 0;  // of the line on screen now
};
